/*
 * Builds the stock pieces the screens are put together from: full-size roots, cards, labels,
 * buttons, switches, drop-downs, pictures and the opening animation. A piece is a child node given
 * a placement, then the components that draw it or respond, with colours taken from Palette. Most
 * pieces are placed through PlaceFromTop, which gives them one way of measuring from the parent's
 * top centre. The functions keep no state; they return references into the tree, and callers
 * attach listeners or store addresses from there. Children are created back to front, so the order
 * of creation matters where they overlap.
 */
#include "ui/templates/ViewKit.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TweenPlayer.h"

using eng::Node;
using eng::Vec2;

Node& ViewKit::Screen(eng::Scene& scene, const std::string& name) {
    Node& screen = scene.CreateNode(name);
    screen.Stretch();
    return screen;
}

// The colour's alpha picks the kind of backdrop: 255 keeps it to the screen's own area, and a
// lower value spreads it over the window.
Node& ViewKit::Backdrop(Node& screen, eng::Color color) {
    Node& backdrop = screen.CreateChild("Backdrop");
    backdrop.Stretch();
    auto& image = backdrop.AddComponent<eng::Image>();
    image.color = color;
    image.raycastTarget = true;
    // A see-through backdrop is a modal dialog's dim: it darkens the whole window, the bars
    // beside the canvas included, so the dialog reads as the one thing in front.
    image.coversWindow = color.a < 255;
    return backdrop;
}

Node& ViewKit::Card(Node& parent, const std::string& name, Vec2 size, float offsetY) {
    Node& card = parent.CreateChild(name);
    card.SetAnchors({0.5f, 0.5f});
    card.sizeDelta = size;
    // Measured from the parent's middle with y pointing up, so a positive offset raises the card,
    // the opposite of centreY in PlaceFromTop.
    card.anchoredPosition = {0.0f, offsetY};
    auto& image = card.AddComponent<eng::Image>();
    image.color = Palette::panel;
    image.cornerRadius = 32.0f;
    image.raycastTarget = true;
    return card;
}

// Takes distances downward from the parent's top edge and sideways from its middle. The anchor
// space has y pointing up, hence the minus sign. With centreY 80 and a height of 88, the node
// spans 36 to 124 below the top. The top anchor is also what ScreenLayout looks for when it moves
// a kept node down with the column.
void ViewKit::PlaceFromTop(Node& node, float centreY, Vec2 size, float centreX) {
    node.SetAnchors({0.5f, 1.0f});
    node.pivot = {0.5f, 0.5f};
    node.sizeDelta = size;
    node.anchoredPosition = {centreX, -centreY};
}

eng::Text& ViewKit::Label(Node& parent, const std::string& name, const std::string& text,
                          float centreY, Vec2 size, const TextStyle& style) {
    Node& node = parent.CreateChild(name);
    // No centreX is passed on, so a label sits on the parent's vertical middle line.
    PlaceFromTop(node, centreY, size);
    auto& label = node.AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.bold = style.bold;
    return label;
}

namespace {
// The round knob of a switch, at the track's left end (off) or right end (on).
void SwitchKnob(Node& track, bool atRight) {
    Node& knob = track.CreateChild("Knob");
    const float side = atRight ? 1.0f : 0.0f;
    // Anchor and pivot share the same side, so the offset below is the gap between the knob's edge
    // and the track's end. A 48-unit knob in a 60-unit track also leaves 6 above and below, which
    // makes the margin even all round.
    knob.SetAnchors({side, 0.5f});
    knob.pivot = {side, 0.5f};
    knob.anchoredPosition = {atRight ? -6.0f : 6.0f, 0.0f};
    knob.sizeDelta = {48.0f, 48.0f};
    auto& face = knob.AddComponent<eng::Image>();
    face.color = ViewKit::Palette::panel;
    face.cornerRadius = 24.0f;
}

// A text filling its parent.
eng::Text& Caption(Node& parent, const std::string& text, float fontSize, eng::Color color,
                   eng::Text::Align align = eng::Text::Align::center) {
    Node& node = parent.CreateChild("Label");
    node.Stretch();
    auto& caption = node.AddComponent<eng::Text>();
    caption.text = text;
    caption.fontSize = fontSize;
    caption.color = color;
    caption.bold = true;
    caption.align = align;
    return caption;
}
}  // namespace

// Makes a face with a caption over it and leaves the action to the caller, who adds a listener to
// the returned button. Face and caption both follow the control, so they change together when it
// is switched off.
eng::Button& ViewKit::Button(Node& parent, const std::string& name, const std::string& caption,
                             float centreY, Vec2 size, Style style, float centreX) {
    Node& node = parent.CreateChild(name);
    PlaceFromTop(node, centreY, size, centreX);
    auto& face = node.AddComponent<eng::Image>();
    face.color = style == Style::primary ? Palette::primary : Palette::secondary;
    face.cornerRadius = kRadius;
    face.followsControl = true;
    face.edged = true;
    auto& button = node.AddComponent<eng::Button>();
    Caption(node, caption, 40.0f, style == Style::primary ? Palette::primaryInk : Palette::ink)
        .followsControl = true;
    return button;
}

// The whole row is the control, caption and switch included, and not just the track at its right
// end.
eng::Toggle& ViewKit::Toggle(Node& parent, const std::string& name, const std::string& caption,
                             float centreY, float width) {
    Node& row = parent.CreateChild(name);
    PlaceFromTop(row, centreY, {width, kControlHeight});
    auto& face = row.AddComponent<eng::Image>();
    face.color = Palette::secondary;
    face.cornerRadius = kRadius;
    face.followsControl = true;
    face.edged = true;
    auto& toggle = row.AddComponent<eng::Toggle>();

    Node& text = row.CreateChild("Caption");
    text.Stretch();
    // On a stretched node a negative size is an inset: 48 less in width leaves 24 at each side,
    // matching the switch's 24 from the right edge.
    text.sizeDelta = {-48.0f, 0.0f};
    auto& label = text.AddComponent<eng::Text>();
    label.text = caption;
    label.fontSize = 40.0f;
    label.color = Palette::ink;
    label.align = eng::Text::Align::left;

    // The switch: a grey track with its knob on the left; "Checkmark" covers it while on with a
    // green track and the knob on the right.
    Node& track = row.CreateChild("Switch");
    track.SetAnchors({1.0f, 0.5f});
    track.pivot = {1.0f, 0.5f};
    track.anchoredPosition = {-24.0f, 0.0f};
    track.sizeDelta = {112.0f, 60.0f};
    auto& off = track.AddComponent<eng::Image>();
    off.color = Palette::switchOff;
    off.cornerRadius = 30.0f;
    SwitchKnob(track, false);

    // Created after the off knob and stretched over the track, so while shown it hides both the
    // grey track and the left knob. Its own knob is its child and therefore appears and disappears
    // with it.
    Node& mark = track.CreateChild("Checkmark");
    mark.Stretch();
    auto& on = mark.AddComponent<eng::Image>();
    on.color = Palette::switchOn;
    on.cornerRadius = 30.0f;
    SwitchKnob(mark, true);
    return toggle;
}

// The caption is a sibling of the control, named after it: "Size" gives "SizeCaption". Its middle
// is 26 above the control's top edge and its half height is 22, which leaves a gap of 4 between
// them.
eng::Dropdown& ViewKit::Dropdown(Node& parent, const std::string& name, const std::string& caption,
                                 const std::vector<std::string>& options, float centreY,
                                 float width) {
    // The row's caption sits above the list itself, so the list keeps the whole width.
    Label(parent, name + "Caption", caption, centreY - kControlHeight * 0.5f - 26.0f,
          {width, 44.0f}, {.fontSize = 32.0f, .color = Palette::softInk});
    Node& node = parent.CreateChild(name);
    PlaceFromTop(node, centreY, {width, kControlHeight});
    auto& face = node.AddComponent<eng::Image>();
    face.color = Palette::secondary;
    face.cornerRadius = kRadius;
    face.followsControl = true;
    face.edged = true;
    auto& list = node.AddComponent<eng::Dropdown>();
    for (const auto& text : options)
        list.Options().push_back({text, ""});
    // The open list stays on the card the drop-down lies on, in the card's colours.
    list.SetListBounds(&parent);
    list.listColor = Palette::panel;
    list.chosenColor = Palette::highlight;

    Node& label = node.CreateChild("Label");
    label.Stretch();
    // Narrowed by 64 and shifted 12 to the left, the text starts 20 from the left edge and ends 44
    // from the right, giving more room on the arrow's side.
    label.sizeDelta = {-64.0f, 0.0f};
    label.anchoredPosition = {-12.0f, 0.0f};
    auto& shown = label.AddComponent<eng::Text>();
    shown.fontSize = 40.0f;
    shown.color = Palette::ink;
    shown.align = eng::Text::Align::left;

    Node& arrow = node.CreateChild("Arrow");
    arrow.SetAnchors({1.0f, 0.5f});
    arrow.pivot = {1.0f, 0.5f};
    arrow.anchoredPosition = {-28.0f, 0.0f};
    arrow.sizeDelta = {40.0f, 40.0f};
    arrow.AddComponent<eng::Image>().sprite = "art/chevron.svg";
    // Comes last, when the options are filled in and the label that shows the choice exists.
    list.RefreshShownValue();
    return list;
}

Node& ViewKit::Picture(Node& parent, const std::string& name, const std::string& art, float centreY,
                       Vec2 size, float centreX) {
    Node& node = parent.CreateChild(name);
    PlaceFromTop(node, centreY, size, centreX);
    node.AddComponent<eng::Image>().sprite = art;
    return node;
}

// Fades the screen in while it grows from 96% to full size over 0.2 seconds. Each dialog keeps the
// returned player so it can start the animation itself.
eng::TweenPlayer& ViewKit::DialogAnimation(Node& screen) {
    auto& tween = screen.AddComponent<eng::TweenPlayer>();
    tween.duration = 0.2f;
    tween.ease = eng::TweenPlayer::Ease::easeOut;
    tween.TweenAlpha(0.0f, 1.0f);
    tween.TweenScale({0.96f, 0.96f}, {1.0f, 1.0f});
    // Under reduced motion: the fade alone, shortened.
    tween.reduced = eng::TweenPlayer::Reduced::fade;
    // Settled and at rest until a dialog plays it.
    tween.Sample(1.0f);
    // Switched off only after the end state has been sampled, so a screen that has not been played
    // yet stands at full opacity and size instead of at the faint, shrunken start.
    tween.SetEnabled(false);
    return tween;
}
