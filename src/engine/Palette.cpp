/*
 * Maps toned colours to the palette's own and mixes colours towards a target; both keep the given
 * colour's alpha.
 */
#include "engine/Palette.h"

#include <cmath>

namespace eng {

void Palette::Set(unsigned char tone, Color color) {
    if (tone == 0 || tone >= kTones) return;
    tones[tone] = color;
    set[tone] = true;
}

Color Palette::Resolve(Color c) const {
    if (c.tone == 0 || c.tone >= kTones || !set[c.tone]) return {c.r, c.g, c.b, c.a};
    const Color& t = tones[c.tone];
    return {t.r, t.g, t.b, c.a};
}

Color Palette::Shade(Color c, float factor) const {
    const float share = 1.0f - factor;
    // At factor 0.5, 200 going towards 100 gives 150. Factors outside 0 to 1 can leave the range
    // of a byte.
    auto channel = [factor, share](unsigned char v, unsigned char toward) {
        return static_cast<unsigned char>(std::lround(float(v) * factor + float(toward) * share));
    };
    return {channel(c.r, shadeToward.r), channel(c.g, shadeToward.g), channel(c.b, shadeToward.b),
            c.a};
}

}  // namespace eng
