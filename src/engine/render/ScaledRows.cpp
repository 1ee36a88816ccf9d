/*
 * Resamples in two passes, with the positions and weights worked out once per column and per row
 * in the constructor. A request for a frame row goes to Down, which asks Across for the two texel
 * rows it lies between; Across filters a row only when neither slot holds it, and Down then blends
 * the pair into the output buffer. Rows may be asked for in any order, but going steadily down
 * lets the slots be reused. The SSE2 paths and the plain loops compute the same sums, so a pixel's
 * value doesn't depend on which one handles it.
 */
#include "engine/render/ScaledRows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::render {
namespace {

#if defined(__SSE2__)
// (a * ka + b * kb) >> 8 in each 16-bit lane; ka + kb <= 256 keeps 8-bit a, b in range.
__m128i Lerp(__m128i a, __m128i b, __m128i ka, __m128i kb) {
    // The largest sum is 255 * 256 = 65280, which fits an unsigned 16-bit lane but is negative as
    // a signed one, so the shift has to be the logical one.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ka), _mm_mullo_epi16(b, kb)), 8);
}
__m128i Load(const std::uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// Eight pixels filtered across: their texel pairs (the first texel in the low byte of each
// 16-bit lane) by their interleaved weights, stored as eight 16-bit lanes.
void StorePairs(std::uint16_t* out, __m128i pairs, const std::uint16_t* weights) {
    // The multiply-add gives one 32-bit sum per pixel, at most 65280. After the shift it is at
    // most 255, so the signed pack can't saturate.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), Load(weights));
    const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), Load(weights + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packs_epi32(_mm_srli_epi32(lo, 8), _mm_srli_epi32(hi, 8)));
}
#endif

}  // namespace

ScaledRows::Axis::Axis(int from, int to, float pivot, float topLeft, float texelsPerPixel,
                       int texels)
    : start(std::size_t(std::max(0, to - from))), next(start.size()), weights(2 * start.size()) {
    // The first texel stops at the last but one, so that start + 1 is still inside the row; the
    // vector loads of FilterMask rely on this.
    const int last = std::max(0, texels - 1), lastStart = std::max(0, texels - 2);
    int* starts = start.data();
    int* nexts = next.data();
    std::uint16_t* w = weights.data();
    for (int i = 0; i < to - from; ++i) {
        // The pixel's centre in texels (whose centres are at +0.5), in 256ths, shifted by one
        // texel so that the floor of every coordinate in range is a plain cast.
        const float u = (float(from + i) + 0.5f - pivot - topLeft) * texelsPerPixel;
        // At two pixels per texel with the bitmap's edge at 0, pixel 0 has u = 0.25, so fu = 192,
        // t0 = -1 and fraction = 192. Pixel 1 has u = 0.75, so fu = 320, t0 = 0 and fraction = 64.
        const int fu = int((u + 0.5f) * 256.0f);
        const int t0 = (fu >> 8) - 1, first = std::clamp(t0, 0, lastStart);
        const unsigned fraction = unsigned(fu & 0xff);
        starts[i] = first;
        nexts[i] = std::min(first + 1, last);
        std::uint16_t* pair = w + 2 * i;
        // The weights start at zero and only texels in range add to them. Pixel 0 above gets (192,
        // 0), fading into the clear outside, and pixel 1 gets (192, 64). At the far end, where
        // `first` was clamped back by one, t0's weight goes into the second place.
        if (t0 >= 0 && t0 < texels) pair[t0 - first] += std::uint16_t(256 - fraction);
        if (t0 + 1 >= 0 && t0 + 1 < texels) pair[t0 + 1 - first] += std::uint16_t(fraction);
    }
}

// Keeps a reference to `bitmap`, which must outlive this object, and divides by the placement's
// size, which must not be zero.
ScaledRows::ScaledRows(const Bitmap& bitmap, const Placement& p, const IntRect& area)
    : bitmap_(bitmap),
      y0_(area.y0),
      columns_(std::max(0, area.x1 - area.x0)),
      cols_(area.x0, area.x1, p.pivot.x, p.topLeft.x, float(bitmap.width) / p.size.x, bitmap.width),
      rows_(area.y0, area.y1, p.pivot.y, p.topLeft.y, float(bitmap.height) / p.size.y,
            bitmap.height) {
    const std::size_t n = std::size_t(columns_);
    const std::size_t lanes = bitmap.IsMask() ? n : 4 * n;
    // The slots get their full size here and are never resized, so the pointers Across hands out
    // stay valid while their contents change.
    for (Filtered& slot : slot_)
        slot.lanes.resize(lanes);
    if (bitmap.IsMask()) {
        coverage_.resize(n);
        straight_.resize(n / 8);
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            const int* start = cols_.start.data() + i;
            // Starts of 3 to 10 qualify and read texels 3 to 11. A start repeated by enlarging or
            // by clamping at an edge, or one skipped by shrinking, rules the block out.
            straight_[i / 8] = bitmap.width >= 2 && start[7] - start[0] == 7 &&
                               std::adjacent_find(start, start + 8, [](int a, int b) {
                                   return b != a + 1;
                               }) == start + 8;
        }
        return;
    }
    texels_.resize(n);
    spread_.resize(2 * lanes);
    // Pixel i owns eight entries, its first weight four times and then its second, so that each
    // channel lane has a weight of its own.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 8; ++k)
            spread_[8 * i + k] = cols_.weights[2 * i + k / 4];
}

// `y` must lie within the area's rows. Both weights are zero only when the row's two texel
// positions fall outside the bitmap or carry no share.
bool ScaledRows::Reaches(int y) const {
    const std::size_t j = std::size_t(y - y0_);
    return rows_.weights[2 * j] || rows_.weights[2 * j + 1];
}

const std::uint16_t* ScaledRows::Across(int r, int keep) {
    for (const Filtered& slot : slot_)
        if (slot.texelRow == r) return slot.lanes.data();
    // With rows 4 and 5 held, a request for 6 that keeps 5 overwrites 4. If `keep` is in neither
    // slot, the first one is reused.
    Filtered& slot = slot_[slot_[0].texelRow == keep ? 1 : 0];
    slot.texelRow = r;
    if (bitmap_.IsMask())
        FilterMask(r, slot.lanes.data());
    else
        FilterColour(r, slot.lanes.data());
    return slot.lanes.data();
}

void ScaledRows::FilterMask(int r, std::uint16_t* out) const {
    const std::uint8_t* src = bitmap_.mask.data() + std::size_t(r) * std::size_t(bitmap_.width);
    const int* start = cols_.start.data();
    const int* next = cols_.next.data();
    const std::uint16_t* weights = cols_.weights.data();
    int i = 0;
#if defined(__SSE2__)
    // Eight pixels at a time, each reading its two texels as one 16-bit load.
    const int width = bitmap_.width;
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](int k) {
        std::uint16_t v;
        // The low byte receives the first texel, as StorePairs expects. The second byte is in the
        // row because the loop demands a width of at least 2.
        std::memcpy(&v, src + start[i + k], 2);
        return short(v);
    };
    for (; width >= 2 && i + 8 <= columns_; i += 8) {
        const int from = start[i];
        if (straight_[std::size_t(i) / 8]) {
            // The nine texels from `from`, read as eight pairs by two loads.
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + from));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + from + 1));
            // The 8-byte loads leave the upper halves zero, so this tests just the nine texels.
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(a, b), zero)) == 0xffff)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), zero);
            else
                StorePairs(out + i, _mm_unpacklo_epi8(a, b), weights + 2 * i);
            continue;
        }
        // Where the texels these pixels read are all clear (around and between glyphs), so is
        // what they get.
        if (start[i + 7] - from <= 14 && from + 16 <= width) {
            const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + from));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(texels, zero)) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), zero);
                continue;
            }
        }
        StorePairs(
            out + i,
            _mm_setr_epi16(pair(0), pair(1), pair(2), pair(3), pair(4), pair(5), pair(6), pair(7)),
            weights + 2 * i);
    }
#endif
    // Takes the columns left over from the blocks of eight, and the whole row when the bitmap is
    // one texel wide, where both indices are 0.
    for (; i < columns_; ++i)
        out[i] = std::uint16_t(
            (src[start[i]] * weights[2 * i] + src[next[i]] * weights[2 * i + 1]) >> 8);
}

void ScaledRows::FilterColour(int r, std::uint16_t* out) const {
    const std::uint32_t* src = bitmap_.colour.data() + std::size_t(r) * std::size_t(bitmap_.width);
    const int* start = cols_.start.data();
    const int* next = cols_.next.data();
    int i = 0;
#if defined(__SSE2__)
    // Two pixels per register: their texels' channels in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    auto two = [&](const int* at) {
        const __m128i a = _mm_cvtsi32_si128(int(src[at[0]]));
        const __m128i b = _mm_cvtsi32_si128(int(src[at[1]]));
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(a, b), zero);
    };
    for (; i + 2 <= columns_; i += 2) {
        const std::uint16_t* k = spread_.data() + 8 * std::size_t(i);
        const __m128i first = two(start + i), second = two(next + i);
        // Gathers the first weights of both pixels into one register and the second weights into
        // the other, four lanes per pixel to match `two`.
        const __m128i ka = _mm_unpacklo_epi64(Load(k), Load(k + 8));
        const __m128i kb = _mm_unpackhi_epi64(Load(k), Load(k + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), Lerp(first, second, ka, kb));
    }
#endif
    for (; i < columns_; ++i) {
        const std::uint32_t a = src[start[i]], b = src[next[i]];
        const unsigned ka = cols_.weights[2 * std::size_t(i)];
        const unsigned kb = cols_.weights[2 * std::size_t(i) + 1];
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] =
                std::uint16_t((((a >> (8 * c)) & 0xff) * ka + ((b >> (8 * c)) & 0xff) * kb) >> 8);
    }
}

void ScaledRows::Down(int y, int lanes, std::uint8_t* out) {
    const std::size_t j = std::size_t(y - y0_);
    const int r0 = rows_.start[j], r1 = rows_.next[j];
    // Each call names the other row as the one to keep. Otherwise the first could evict a row
    // about to be needed, and the second could overwrite the lanes `top` points to.
    const std::uint16_t* top = Across(r0, r1);
    const std::uint16_t* bottom = Across(r1, r0);
    const unsigned ka = rows_.weights[2 * j], kb = rows_.weights[2 * j + 1];
    int i = 0;
#if defined(__SSE2__)
    const __m128i k0 = _mm_set1_epi16(short(ka)), k1 = _mm_set1_epi16(short(kb));
    for (; i + 16 <= lanes; i += 16) {
        const __m128i lo = Lerp(Load(top + i), Load(bottom + i), k0, k1);
        const __m128i hi = Lerp(Load(top + i + 8), Load(bottom + i + 8), k0, k1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Lanes of 200 and 100 with weights 192 and 64 give (38400 + 6400) >> 8 = 175.
    for (; i < lanes; ++i)
        out[i] = std::uint8_t((top[i] * ka + bottom[i] * kb) >> 8);
}

// For masks only: a colour bitmap leaves coverage_ without room for the row.
const std::uint8_t* ScaledRows::Coverage(int y) {
    Down(y, columns_, coverage_.data());
    return coverage_.data();
}

// A texel's four channels are four lanes, lowest byte first: the pixels' own layout in memory.
static_assert(std::endian::native == std::endian::little);

// For colour bitmaps only, as texels_ is sized just for them. All four channels share the same
// weights and rounding, so a premultiplied channel still can't exceed its alpha.
const std::uint32_t* ScaledRows::Texels(int y) {
    Down(y, 4 * columns_, reinterpret_cast<std::uint8_t*>(texels_.data()));
    return texels_.data();
}

}  // namespace eng::render
