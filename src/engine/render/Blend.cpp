/*
 * Fills, copies and tints rows of 32-bit pixels, with SSE2 where it is built in and plain loops
 * for the rest. Span hands its work to SpanFrom with the row as its own source, and SpanFrom turns
 * full weight into Fill. The vector and scalar paths must agree bit for bit, since one span can be
 * drawn by both.
 */
#include "engine/render/Blend.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
namespace eng::render {

void Blend::Fill(std::uint32_t* row, int count, std::uint32_t pixel) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels a store: a plain loop stores one a cycle, too slow for a whole 4K frame.
    while (i < count && (reinterpret_cast<std::uintptr_t>(row + i) & 15) != 0)
        row[i++] = pixel;
    const __m128i four = _mm_set1_epi32(int(pixel));
    for (; i + 8 <= count; i += 8) {
        _mm_store_si128(reinterpret_cast<__m128i*>(row + i), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(row + i + 4), four);
    }
#endif
    for (; i < count; ++i)
        row[i] = pixel;
}

void Blend::StreamCopy(std::uint32_t* row, const std::uint32_t* from, int count) {
    int i = 0;
#if defined(__SSE2__)
    // The streamed store needs a 16-byte aligned address, so single pixels are copied until row
    // reaches one; from may stay unaligned and is loaded as such.
    while (i < count && (reinterpret_cast<std::uintptr_t>(row + i) & 15) != 0) {
        row[i] = from[i];
        ++i;
    }
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(row + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    // Streamed stores are not ordered with later ones: fenced before anyone reads the frame.
    _mm_sfence();
#endif
    for (; i < count; ++i)
        row[i] = from[i];
}

void Blend::Span(std::uint32_t* row, int count, Color c, unsigned alpha) {
    SpanFrom(row, row, count, c, alpha);
}

void Blend::SpanFrom(std::uint32_t* row, const std::uint32_t* from, int count, Color c,
                     unsigned alpha) {
    if (count <= 0) return;
    if (alpha == 0) {
        if (row != from) std::copy_n(from, count, row);
        return;
    }
    if (alpha >= 255) {
        Fill(row, count, Opaque(c));
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes: (dst * (256 - w) + c * w) >> 8, exactly as Over.
    const unsigned w = Weight(alpha);
    // The two weights add up to 256, so a lane peaks at 255 * 256 = 65280 and fits 16 unsigned
    // bits. With alpha 128, w is 129 and keep 127: 200 over 100 gives (12700 + 25800) >> 8 = 150.
    const __m128i keep = _mm_set1_epi16(short(256 - w));
    const __m128i add =
        _mm_setr_epi16(short(c.b * w), short(c.g * w), short(c.r * w), short(255 * w),
                       short(c.b * w), short(c.g * w), short(c.r * w), short(255 * w));
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, keep), add), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, keep), add), 8);
        // The OR sets alpha to 255 whatever the source pixel held, as Over does.
        _mm_storeu_si128(p, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < count; ++i)
        row[i] = Over(from[i], c, alpha);
}

}  // namespace eng::render
