#pragma once
// The building blocks every view tree is made of, in the game's one look: a calm palette, large
// touch targets, a label on every control. Canvas units, y up; each screen is built in the
// 720x1280 portrait column and laid out for the window's shape by its ScreenLayout.
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {
class Button;
class Dropdown;
class Node;
class Scene;
class Text;
class Toggle;
class TweenPlayer;
}  // namespace eng

class ViewKit {
  public:
    // The light style's colours, each with its tone: drawn in another style (StylePalettes), a
    // colour takes that style's colour of its tone. Two tones may look alike in one style and
    // differ in another (primary and blue, gold and notice).
    struct Palette {
        enum Tone : unsigned char {
            kBackground = 1,
            kLetterbox,
            kFocus,
            kPanel,
            kDim,
            kInk,
            kSoftInk,
            kPrimary,
            kPrimaryInk,
            kSecondary,
            kHighlight,
            kBlue,
            kRed,
            kGold,
            kGoldEdge,
            kSwitchOn,
            kSwitchOff,
            kNotice,
            kNoticeSoftInk,
            kHeat,
            kToneCount
        };
        static constexpr eng::Color background{236, 241, 245, 255, kBackground};
        // The window beyond the canvas: a quieter shade of the background.
        static constexpr eng::Color letterbox{214, 222, 230, 255, kLetterbox};
        // The keyboard focus ring.
        static constexpr eng::Color focus{52, 120, 246, 255, kFocus};
        static constexpr eng::Color panel{255, 255, 255, 255, kPanel};
        static constexpr eng::Color dim{28, 36, 48, 140, kDim};
        static constexpr eng::Color ink{40, 48, 64, 255, kInk};
        // Grey captions: still 4.5:1 against the ground, cards, secondary faces and highlight.
        static constexpr eng::Color softInk{88, 99, 116, 255, kSoftInk};
        static constexpr eng::Color primary{46, 106, 145, 255, kPrimary};
        static constexpr eng::Color primaryInk{255, 255, 255, 255, kPrimaryInk};
        static constexpr eng::Color secondary{222, 230, 238, 255, kSecondary};
        // The chosen item of an open drop-down list.
        static constexpr eng::Color highlight{214, 228, 245, 255, kHighlight};
        // The two sides, in their pieces, lines and result texts; dark enough to be read as text.
        static constexpr eng::Color blue{46, 106, 145, 255, kBlue};
        static constexpr eng::Color red{180, 50, 68, 255, kRed};
        static constexpr eng::Color gold{240, 180, 60, 255, kGold};
        static constexpr eng::Color goldEdge{217, 154, 30, 255, kGoldEdge};  // a given star's rim
        static constexpr eng::Color switchOn{76, 160, 120, 255, kSwitchOn};
        static constexpr eng::Color switchOff{196, 204, 214, 255, kSwitchOff};
        // The save notice's banner and its small print.
        static constexpr eng::Color notice{240, 180, 60, 255, kNotice};
        static constexpr eng::Color noticeSoftInk{96, 66, 8, 255, kNoticeSoftInk};
        // The warm tint of the computer's view (its strength is the tint's alpha).
        static constexpr eng::Color heat{240, 180, 60, 255, kHeat};
    };
    enum class Style { primary, secondary };

    // Height of every button, toggle row and drop-down: a comfortable finger's press.
    static constexpr float kControlHeight = 104.0f;
    static constexpr float kRadius = 22.0f;

    // A top-level node filling the canvas.
    static eng::Node& Screen(eng::Scene& scene, const std::string& name);
    // A full-screen image under everything else of `screen` that takes the pointer, so nothing
    // of a screen beneath reacts while this one is shown.
    static eng::Node& Backdrop(eng::Node& screen, eng::Color color);
    // A rounded card centred on `parent`, `size` large, lifted by `offsetY`.
    static eng::Node& Card(eng::Node& parent, const std::string& name, eng::Vec2 size,
                           float offsetY = 0.0f);

    // Places `node` by its centre at `centre`, measured from the parent's top centre (x to the
    // right, y downward from the top edge, as layouts are read).
    static void PlaceFromTop(eng::Node& node, float centreY, eng::Vec2 size, float centreX = 0.0f);

    // How a label's text looks: its size in canvas units, colour and weight.
    struct TextStyle {
        float fontSize = 36.0f;
        eng::Color color = Palette::ink;
        bool bold = false;
    };
    // A text in a box of `size`, its centre `centreY` below the parent's top edge.
    static eng::Text& Label(eng::Node& parent, const std::string& name, const std::string& text,
                            float centreY, eng::Vec2 size, const TextStyle& style);
    static eng::Button& Button(eng::Node& parent, const std::string& name,
                               const std::string& caption, float centreY, eng::Vec2 size,
                               Style style = Style::primary, float centreX = 0.0f);
    // A labelled on/off switch row; the switch's "Checkmark" shows while it is on.
    static eng::Toggle& Toggle(eng::Node& parent, const std::string& name,
                               const std::string& caption, float centreY, float width);
    // A labelled drop-down row with these option texts.
    static eng::Dropdown& Dropdown(eng::Node& parent, const std::string& name,
                                   const std::string& caption,
                                   const std::vector<std::string>& options, float centreY,
                                   float width);
    // An image of an SVG asset.
    static eng::Node& Picture(eng::Node& parent, const std::string& name, const std::string& art,
                              float centreY, eng::Vec2 size, float centreX = 0.0f);

    // The dialog's show and hide animation: a short fade and settle of the whole screen.
    static eng::TweenPlayer& DialogAnimation(eng::Node& screen);
};
