/*
 * Rewrites the #RRGGBB colours of an SVG text through a swap table in one left-to-right pass. Each
 * '#' is copied out first, then the six digits after it are either replaced or left for the next
 * copy. Written colours are not scanned again, so a pair of swaps can exchange two colours.
 */
#include "engine/render/ArtColours.h"

#include <algorithm>

namespace eng::render {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour written as six hex digits at `at`, when there are exactly six there.
bool ReadHex(std::string_view text, std::size_t at, Color& out) {
    if (at + 6 > text.size()) return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = HexDigit(text[at + std::size_t(i)])) < 0) return false;
    // A seventh hex digit means a longer number, so #11223344 is not taken for #112233.
    if (at + 6 < text.size() && HexDigit(text[at + 6]) >= 0) return false;
    out = {static_cast<unsigned char>(v[0] * 16 + v[1]),
           static_cast<unsigned char>(v[2] * 16 + v[3]),
           static_cast<unsigned char>(v[4] * 16 + v[5]), 255};
    return true;
}

void WriteHex(std::string& out, Color c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned char v : {c.r, c.g, c.b}) {
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
}

}  // namespace

std::string ArtColours::Apply(std::string_view svg) const {
    std::string out;
    out.reserve(svg.size());
    std::size_t i = 0;
    while (i < svg.size()) {
        const std::size_t hash = svg.find('#', i);
        if (hash == std::string_view::npos) break;
        out.append(svg, i, hash + 1 - i);
        i = hash + 1;
        Color written;
        if (!ReadHex(svg, i, written)) continue;
        const std::pair<Color, Color>* swap = nullptr;
        // There is no early exit: when a colour is listed twice, the later entry wins.
        for (const auto& s : swaps)
            if (s.first.r == written.r && s.first.g == written.g && s.first.b == written.b)
                swap = &s;
        // i still points at the digits here, so the next append or the final one copies them
        // unchanged.
        if (!swap) continue;
        WriteHex(out, swap->second);
        i += 6;
    }
    out.append(svg.substr(std::min(i, svg.size())));
    return out;
}

}  // namespace eng::render
