#include "ui/templates/PrefabViews.h"

#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "ui/game/UICell.h"
#include "ui/templates/SetupViews.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using Palette = ViewKit::Palette;

namespace {
// A node filling its parent, less `inset` on every side.
Node& Inset(Node& parent, const char* name, float inset) {
    Node& node = parent.CreateChild(name);
    node.Stretch();
    node.sizeDelta = {-2.0f * inset, -2.0f * inset};
    return node;
}

// A piece covers the same share of its cell on every board size.
Node& PieceArea(Node& cell, const char* name) {
    Node& piece = cell.CreateChild(name);
    piece.Stretch();
    piece.anchorMin = {0.1f, 0.1f};
    piece.anchorMax = {0.9f, 0.9f};
    return piece;
}

// A piece that pops in when shown: a short swell from small to full size.
Node& Piece(Node& cell, const char* name, const char* art) {
    Node& piece = PieceArea(cell, name);
    piece.AddComponent<eng::Image>().sprite = art;
    piece.AddComponent<eng::AudioSource>().clip = "sounds/place.wav";
    auto& pop = piece.AddComponent<eng::TweenPlayer>();
    pop.duration = PrefabViews::kPopInSeconds;
    pop.ease = eng::TweenPlayer::Ease::backOut;
    pop.TweenScale({0.3f, 0.3f}, {1.0f, 1.0f});
    pop.Sample(1.0f);
    pop.SetEnabled(false);
    piece.SetActive(false);
    return piece;
}

// The mark of the last move: a ring just inside the cell's ground, in the turn marker's colour.
Node& LastMoveMark(Node& cell) {
    Node& mark = Inset(cell, "LastMove", 3.0f);
    auto& ring = mark.AddComponent<eng::Image>();
    ring.color = Palette::gold;
    ring.cornerRadius = 10.0f;
    ring.outline = 7.0f;
    mark.SetActive(false);
    return mark;
}

}  // namespace

Node& PrefabViews::BuildCell(Node& parent) {
    Node& cell = parent.CreateChild("UICell");
    cell.sizeDelta = {100.0f, 100.0f};
    Node& face = Inset(cell, "Face", 3.0f);
    auto& image = face.AddComponent<eng::Image>();
    image.color = Palette::secondary;
    image.cornerRadius = 10.0f;
    image.edged = true;
    // The computer's view: a warm tint on the ground with the evaluation's number on it, under the
    // pieces and the preview.
    Node& heat = Inset(cell, "Heat", 3.0f);
    auto& heatImage = heat.AddComponent<eng::Image>();
    heatImage.color = Palette::heat;
    heatImage.cornerRadius = 10.0f;
    Node& heatNumber = heat.CreateChild("HeatTxt");
    heatNumber.Stretch();
    auto& heatText = heatNumber.AddComponent<eng::Text>();
    heatText.color = Palette::ink;
    heatText.align = eng::Text::Align::center;
    heat.SetActive(false);
    auto& button = cell.AddComponent<eng::Button>();
    Node& lastMove = LastMoveMark(cell);
    Node& oPieces = Piece(cell, "Opieces", "art/o.svg");
    Node& xPieces = Piece(cell, "Xpieces", "art/x.svg");
    Node& preview = PieceArea(cell, "Preview");
    auto& previewImage = preview.AddComponent<eng::Image>();
    preview.SetActive(false);
    Node& score = cell.CreateChild("ScoreTxt");
    score.SetAnchors({1.0f, 0.0f});
    score.pivot = {1.0f, 0.0f};
    score.anchoredPosition = {-6.0f, 4.0f};
    score.sizeDelta = {60.0f, 24.0f};
    auto& text = score.AddComponent<eng::Text>();
    text.fontSize = 18.0f;
    text.color = Palette::softInk;
    text.align = eng::Text::Align::right;
    // The computer's evaluation is a diagnostic: written every turn and shown by `dump`, but not
    // drawn, so the player's board stays clean.
    score.SetActive(false);
    // Attached last, with its parts in place, so that it subscribes to the button at creation.
    cell.AddComponent<UICell>(UICell::Parts{&button, &oPieces, &xPieces, &text, &image, &lastMove,
                                            &previewImage, &heatImage, &heatText});
    return cell;
}

Node& PrefabViews::BuildLine(Node& parent, bool blue) {
    Node& line = parent.CreateChild(blue ? "Line_blue" : "Line_red");
    line.SetAnchors({0.0f, 1.0f});
    line.pivot = {0.0f, 0.5f};
    line.sizeDelta = {100.0f, kLineHeight};
    auto& bar = line.AddComponent<eng::Image>();
    bar.color = blue ? Palette::blue : Palette::red;
    bar.cornerRadius = kLineHeight * 0.5f;
    line.AddComponent<eng::AudioSource>().clip = "sounds/line.wav";
    return line;
}

Node& PrefabViews::BuildPoint(Node& parent, bool blue) {
    Node& point = parent.CreateChild(blue ? "Point_blue" : "Point_red");
    point.SetAnchors({0.0f, 1.0f});
    point.pivot = {0.5f, 0.5f};
    point.sizeDelta = {100.0f, 100.0f};
    auto& ring = point.AddComponent<eng::Image>();
    ring.sprite = blue ? "art/point_blue.svg" : "art/point_red.svg";
    return point;
}

void PrefabViews::RegisterAll() {
    eng::Resources::Register("Prefabs/UICell",
                             [](Node& parent) -> Node& { return BuildCell(parent); });
    eng::Resources::Register("Prefabs/UILevelBar", [](Node& parent) -> Node& {
        return SetupViews::BuildLevelBar(parent);
    });
    eng::Resources::Register("Prefabs/Line_blue",
                             [](Node& parent) -> Node& { return BuildLine(parent, true); });
    eng::Resources::Register("Prefabs/Line_red",
                             [](Node& parent) -> Node& { return BuildLine(parent, false); });
    eng::Resources::Register("Prefabs/Point_blue",
                             [](Node& parent) -> Node& { return BuildPoint(parent, true); });
    eng::Resources::Register("Prefabs/Point_red",
                             [](Node& parent) -> Node& { return BuildPoint(parent, false); });
}
