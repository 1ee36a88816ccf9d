#include "engine/widgets/Dropdown.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace eng {
namespace {
constexpr float kMargin = 12.0f;   // the list keeps this far inside its bounds
constexpr float kInset = 8.0f;     // the items sit this far inside the list's panel
constexpr float kPadding = 12.0f;  // an item's text from its left edge: under the caption's
// Items shrink to this share of the drop-down's height to keep the list beside the drop-down.
constexpr float kShortestItem = 0.55f;
constexpr Color kShadow{28, 36, 48, 44};

struct ListPlacement {
    float x, y, width, itemHeight;
};

// Where the item list goes inside `bounds`: under the drop-down, with items a little shorter when
// that keeps it there; else above it, the same way; only a list too tall for either side covers
// the drop-down itself, and only one taller than the bounds has its items shrink further. The
// panel is the items plus its inset.
ListPlacement PlaceList(Rect anchor, std::size_t count, Rect bounds) {
    const float n = float(std::max<std::size_t>(count, 1));
    const float low = bounds.y + kMargin, high = bounds.y + bounds.h - kMargin;
    const float below = anchor.y - low, above = high - (anchor.y + anchor.h);
    auto panelFor = [n](float item) { return item * n + 2.0f * kInset; };
    auto itemFor = [n](float space) { return (space - 2.0f * kInset) / n; };
    float item = anchor.h, y;
    if (panelFor(item) <= below) {
        y = anchor.y - panelFor(item);
    } else if (itemFor(below) >= anchor.h * kShortestItem) {
        item = itemFor(below);
        y = low;
    } else if (panelFor(item) <= above) {
        y = anchor.y + anchor.h;
    } else if (itemFor(above) >= anchor.h * kShortestItem) {
        item = itemFor(above);
        y = anchor.y + anchor.h;
    } else {
        item = std::min(item, itemFor(high - low));
        y = std::clamp(anchor.y + anchor.h - panelFor(item), low,
                       std::max(low, high - panelFor(item)));
    }
    const float x =
        std::clamp(anchor.x, bounds.x, std::max(bounds.x, bounds.x + bounds.w - anchor.w));
    return {x, y, anchor.w, item};
}

// `area` within the canvas; the whole canvas without an area.
Rect BoundsOn(const Node* area, Vec2 canvas) {
    const Rect whole{0.0f, 0.0f, canvas.x, canvas.y};
    if (!area) return whole;
    const Rect r = area->WorldRect();
    const float left = std::max(r.x, 0.0f), bottom = std::max(r.y, 0.0f);
    const float right = std::min(r.x + r.w, canvas.x), top = std::min(r.y + r.h, canvas.y);
    if (right <= left || top <= bottom) return whole;
    return {left, bottom, right - left, top - bottom};
}
}  // namespace

void Dropdown::SetValue(int index) {
    if (index < 0 || std::size_t(index) >= options_.size()) {
        log::Warning("Dropdown ", GetNode().Name(), ": there is no option ", index, " (it has ",
                     int(options_.size()), "); the value stays ", value_);
        return;
    }
    const bool changed = index != value_;
    value_ = index;
    RefreshShownValue();
    if (!changed) return;
    GetScene().RequestFrame();
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener) listener(index);
}

void Dropdown::RefreshShownValue() {
    const bool valid = value_ >= 0 && std::size_t(value_) < options_.size();
    if (Node* label = GetNode().FindDescendant("Label"))
        if (auto* text = label->GetComponent<Text>())
            text->text = valid ? options_[std::size_t(value_)].text : std::string{};
    if (Node* picture = GetNode().FindDescendant("CaptionImage"))
        if (auto* image = picture->GetComponent<Image>())
            image->sprite = valid ? options_[std::size_t(value_)].image : std::string{};
}

bool Dropdown::IsOpen() const {
    return list_.Get() != nullptr;
}

Node* Dropdown::ListNode() const {
    return list_.Get();
}

void Dropdown::Activate() {
    if (!IsInteractable()) return;
    if (IsOpen()) {
        Close();
        return;
    }
    Open();
}

void Dropdown::Close() {
    Node* list = list_.Get();
    if (!list) return;
    // The focus on one of the list's items (an option just picked with Enter) comes back to the
    // drop-down, ringed as it was, so the keyboard goes on from here.
    EventSystem* events = EventSystem::Of(GetScene());
    const bool ringed = events && events->FocusVisible();
    bool focusInList = events && !events->Focused();
    for (const Node* at = events && events->Focused() ? &events->Focused()->GetNode() : nullptr;
         at && !focusInList; at = at->Parent())
        focusInList = at == list;
    list_ = nullptr;
    list->Destroy();
    if (IsDestroyed()) return;
    GetScene().RequestFrame();
    if (events && focusInList && IsInteractable()) events->SetFocus(this, ringed);
}

void Dropdown::SetListBounds(Node* area) {
    bounds_ = Ref<Node>(area);
}

void Dropdown::OnDisable() {
    Close();
}

void Dropdown::OnDestroy() {
    Close();
}

void Dropdown::Open() {
    Scene& scene = GetScene();
    const Text* caption = nullptr;
    if (Node* label = GetNode().FindDescendant("Label")) caption = label->GetComponent<Text>();
    const Image* face = GetNode().GetComponent<Image>();
    const float radius = face ? face->cornerRadius : 10.0f;

    Node& list = scene.CreateNode("Dropdown List");
    list.Stretch();
    list_ = Ref<Node>(&list);

    // A full-screen catcher under the items, drawn as nothing: a click anywhere outside the
    // list closes it, and the screen beneath keeps its look.
    Node& blocker = list.CreateChild("Blocker");
    blocker.Stretch();
    auto& catcher = blocker.AddComponent<Image>();
    catcher.color = Color{0, 0, 0, 0};
    catcher.raycastTarget = true;
    auto& outside = blocker.AddComponent<Button>();
    outside.focusable = false;
    Ref<Dropdown> self(this);
    outside.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Close();
    });

    // Sizes and places come from PlaceOpenList, here and whenever the layout moves the list.
    Node& shadow = list.CreateChild("Shadow");
    shadow.SetAnchors({0.0f, 0.0f});
    shadow.pivot = {0.0f, 0.0f};
    auto& shade = shadow.AddComponent<Image>();
    shade.color = kShadow;
    shade.cornerRadius = radius + 2.0f;

    Node& panel = list.CreateChild("Panel");
    panel.SetAnchors({0.0f, 0.0f});
    panel.pivot = {0.0f, 0.0f};
    auto& back = panel.AddComponent<Image>();
    back.color = listColor;
    back.cornerRadius = radius;
    back.raycastTarget = true;  // the gaps between items are not "outside"

    PlaceOpenList();
    const float itemHeight =
        (panel.sizeDelta.y - 2.0f * kInset) / float(std::max<std::size_t>(options_.size(), 1));
    Node* chosen = nullptr;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        Node& item = BuildItem(panel, i, itemHeight, caption);
        item.GetComponent<Image>()->cornerRadius = std::max(4.0f, radius - kInset);
        if (int(i) == value_) chosen = &item;
    }
    PlaceOpenList();
    scene.RequestFrame();
    if (EventSystem* events = EventSystem::Of(scene); events && chosen)
        events->SetFocus(chosen->GetComponent<Button>(), events->FocusVisible());
}

void Dropdown::OnLayout() {
    Node* list = list_.Get();
    if (!list) return;
    if (GetNode().WorldRect() == placedBeside_ &&
        BoundsOn(bounds_.Get(), GetScene().CanvasSize()) == placedWithin_)
        return;
    PlaceOpenList();
}

void Dropdown::PlaceOpenList() {
    Node* list = list_.Get();
    if (!list) return;
    placedBeside_ = GetNode().WorldRect();
    placedWithin_ = BoundsOn(bounds_.Get(), GetScene().CanvasSize());
    const ListPlacement at = PlaceList(placedBeside_, options_.size(), placedWithin_);
    const Vec2 size{at.width, at.itemHeight * float(options_.size()) + 2.0f * kInset};
    // A soft edge a little below the panel lifts it off the card it lies on.
    if (Node* shadow = list->FindChild("Shadow")) {
        shadow->anchoredPosition = {at.x - 2.0f, at.y - 4.0f};
        shadow->sizeDelta = {size.x + 4.0f, size.y + 4.0f};
    }
    Node* panel = list->FindChild("Panel");
    if (!panel) return;
    panel->anchoredPosition = {at.x, at.y};
    panel->sizeDelta = size;
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        Node& item = *panel->Child(i);
        item.anchoredPosition = {kInset, -kInset - at.itemHeight * float(i)};
        item.sizeDelta = {size.x - 2.0f * kInset, at.itemHeight};
        if (Node* picture = item.FindChild("Image"))
            picture->sizeDelta = {at.itemHeight * 0.7f, at.itemHeight * 0.7f};
    }
}

Node& Dropdown::BuildItem(Node& panel, std::size_t index, float height, const Text* caption) {
    const OptionData& option = options_[index];
    Node& item = panel.CreateChild("Item " + std::to_string(index));
    item.SetAnchors({0.0f, 1.0f});
    item.pivot = {0.0f, 1.0f};
    item.anchoredPosition = {kInset, -kInset - height * float(index)};
    item.sizeDelta = {panel.sizeDelta.x - 2.0f * kInset, height};
    auto& background = item.AddComponent<Image>();
    // Items wear the panel's colour, so their rounded corners leave no seams between them.
    background.color = int(index) == value_ ? chosenColor : listColor;
    background.followsControl = true;
    auto& button = item.AddComponent<Button>();
    Ref<Dropdown> self(this);
    const int value = int(index);
    button.AddListener([self, value] {
        if (Dropdown* d = self.Get()) d->SetValue(value);
        if (Dropdown* d = self.Get()) d->Close();
    });

    float textLeft = kPadding;
    if (!option.image.empty()) {
        Node& picture = item.CreateChild("Image");
        picture.SetAnchors({0.0f, 0.5f});
        picture.pivot = {0.0f, 0.5f};
        picture.anchoredPosition = {kPadding, 0.0f};
        picture.sizeDelta = {height * 0.7f, height * 0.7f};
        picture.AddComponent<Image>().sprite = option.image;
        textLeft += height * 0.7f + kPadding;
    }
    Node& label = item.CreateChild("Label");
    label.Stretch();
    label.anchoredPosition = {(textLeft - kPadding) * 0.5f, 0.0f};
    label.sizeDelta = {-(textLeft + kPadding), 0.0f};
    auto& text = label.AddComponent<Text>();
    text.text = option.text;
    if (caption) {
        text.fontSize = caption->fontSize;
        text.color = caption->color;
        text.bold = caption->bold;
    }
    text.align = Text::Align::left;
    return item;
}

}  // namespace eng
