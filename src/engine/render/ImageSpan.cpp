#include "engine/render/ImageSpan.h"

#include "engine/render/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::render {
namespace {

// v * k / 255, rounded, for 8-bit v and k.
unsigned Mul(unsigned v, unsigned k) {
    return (v * k + 127) / 255;
}

bool Plain(Color tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

std::uint32_t Tinted(std::uint32_t t, Color tint) {
    return (Mul(t >> 24, tint.a) << 24) | (Mul(Mul((t >> 16) & 0xff, tint.r), tint.a) << 16) |
           (Mul(Mul((t >> 8) & 0xff, tint.g), tint.a) << 8) | Mul(Mul(t & 0xff, tint.b), tint.a);
}

#if defined(__SSE2__)
// (x + 127) / 255 in each 16-bit lane, exact for every x up to 255 * 255.
__m128i Div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// `fresh` where the 32-bit lanes of `keep` are clear, `old` where they are set.
__m128i Select(__m128i keep, __m128i old, __m128i fresh) {
    return _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, fresh));
}

// Blend::Over of two pixels (16-bit lanes b, g, r, a each) with twice the weights in `w2` (each
// pixel's in its four lanes); the alpha lanes are left for the caller to set. The same sum as
// (dst * (256 - w) + colour * w) >> 8, taken as dst + floor((colour - dst) * w / 256).
__m128i Over(__m128i dst, __m128i colour, __m128i w2) {
    const __m128i step = _mm_slli_epi16(_mm_sub_epi16(colour, dst), 7);
    return _mm_add_epi16(dst, _mm_mulhi_epi16(step, w2));
}

// Blend::OverPremultiplied of two pixels, 16-bit lanes, before the clamp to 255.
__m128i OverPremultiplied(__m128i dst, __m128i src) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), _mm_add_epi16(a, _mm_srli_epi16(a, 7)));
    return _mm_add_epi16(src, _mm_srli_epi16(_mm_mullo_epi16(dst, keep), 8));
}
#endif

}  // namespace

#if defined(__SSE2__)
namespace {

// Lays eight coverages `m8` (the low half; the high half clear) over the pixels from `row`.
void LayEight(std::uint32_t* row, __m128i m8, int clear, Color tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_setr_epi16(short(tint.b), short(tint.g), short(tint.r), 0,
                                          short(tint.b), short(tint.g), short(tint.r), 0);
    const __m128i m = _mm_unpacklo_epi8(m8, zero);
    const __m128i a = tint.a == 255 ? m : Div255(_mm_mullo_epi16(m, _mm_set1_epi16(short(tint.a))));
    const __m128i w2 = _mm_slli_epi16(_mm_add_epi16(a, _mm_srli_epi16(a, 7)), 1);
    const __m128i none = _mm_cmpeq_epi16(m, zero);
    for (int half = 0; half < 2; ++half) {
        if (((clear >> (4 * half)) & 0xf) == 0xf) continue;
        __m128i* p = reinterpret_cast<__m128i*>(row + 4 * half);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i w4 = half ? _mm_unpackhi_epi16(w2, w2) : _mm_unpacklo_epi16(w2, w2);
        const __m128i lo = Over(_mm_unpacklo_epi8(d, zero), colour, _mm_unpacklo_epi32(w4, w4));
        const __m128i hi = Over(_mm_unpackhi_epi8(d, zero), colour, _mm_unpackhi_epi32(w4, w4));
        const __m128i keep = half ? _mm_unpackhi_epi16(none, none) : _mm_unpacklo_epi16(none, none);
        const __m128i laid =
            _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xff000000u)));
        _mm_storeu_si128(p, Select(keep, d, laid));
    }
}

}  // namespace
#endif

void ImageSpan::Coverage(std::uint32_t* row, const std::uint8_t* coverage, int count, Color tint) {
    int i = 0;
#if defined(__SSE2__)
    // Eight pixels at a time; most of a line of text is the clear space around and between its
    // glyphs, which is passed over.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8) {
        const __m128i m = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(m, zero));
        if (clear != 0xffff) LayEight(row + i, m, clear, tint);
    }
#endif
    for (; i < count; ++i)
        if (const unsigned m = coverage[i]) row[i] = Blend::Over(row[i], tint, Mul(m, tint.a));
}

void ImageSpan::Texels(std::uint32_t* row, const std::uint32_t* texels, int count, Color tint) {
    const bool plain = Plain(tint);
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, two in each register of 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(int(0xff000000u));
    const __m128i colour = _mm_setr_epi16(short(tint.b), short(tint.g), short(tint.r), 255,
                                          short(tint.b), short(tint.g), short(tint.r), 255);
    const __m128i alpha = _mm_set1_epi16(short(tint.a));
    auto tinted = [&](__m128i t) {
        return Div255(_mm_mullo_epi16(Div255(_mm_mullo_epi16(t, colour)), alpha));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(t, alphaBits), zero);
        if (_mm_movemask_epi8(none) == 0xffff) continue;
        __m128i* p = reinterpret_cast<__m128i*>(row + i);
        // Opaque texels, untinted, replace what is there (the inside of a piece of art).
        const __m128i solid = _mm_cmpeq_epi32(_mm_and_si128(t, alphaBits), alphaBits);
        if (plain && _mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(p, t);
            continue;
        }
        const __m128i d = _mm_loadu_si128(p);
        __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
        if (!plain) lo = tinted(lo), hi = tinted(hi);
        lo = OverPremultiplied(_mm_unpacklo_epi8(d, zero), lo);
        hi = OverPremultiplied(_mm_unpackhi_epi8(d, zero), hi);
        _mm_storeu_si128(p, Select(none, d, _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBits)));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t t = texels[i];
        if (!(t >> 24)) continue;
        row[i] = Blend::OverPremultiplied(row[i], plain ? t : Tinted(t, tint));
    }
}

}  // namespace eng::render
