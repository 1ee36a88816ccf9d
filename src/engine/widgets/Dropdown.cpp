#include "engine/widgets/Dropdown.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Visuals.h"

namespace eng {
namespace {
constexpr Color kListBackground{250, 250, 252, 255};
constexpr Color kItemBackground{250, 250, 252, 255};
constexpr Color kChosenBackground{214, 228, 245, 255};
constexpr Color kBlockerTint{0, 0, 0, 60};
constexpr float kPadding = 16.0f;

// Where the item list goes: under the drop-down when it fits, else above it, else as close as
// the canvas allows; items shrink only when the whole list is taller than the canvas.
struct ListPlacement {
    float x, y, width, itemHeight;
};

ListPlacement PlaceList(Rect anchor, std::size_t count, Vec2 canvas) {
    float itemHeight = anchor.h;
    if (count > 0 && itemHeight * float(count) > canvas.y) itemHeight = canvas.y / float(count);
    const float height = itemHeight * float(count);
    float y = anchor.y - height;
    if (y < 0.0f) y = anchor.y + anchor.h;
    if (y + height > canvas.y) y = std::max(0.0f, canvas.y - height);
    const float x = std::clamp(anchor.x, 0.0f, std::max(0.0f, canvas.x - anchor.w));
    return {x, y, anchor.w, itemHeight};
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
    list_ = nullptr;
    list->Destroy();
    if (IsDestroyed()) return;
    GetScene().RequestFrame();
    if (EventSystem* events = EventSystem::Of(GetScene());
        events && IsInteractable() && !events->Focused())
        events->SetFocus(this, events->FocusVisible());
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

    Node& list = scene.CreateNode("Dropdown List");
    list.Stretch();
    list_ = Ref<Node>(&list);

    // A full-screen catcher under the items: a click anywhere outside the list closes it.
    Node& blocker = list.CreateChild("Blocker");
    blocker.Stretch();
    auto& shade = blocker.AddComponent<Image>();
    shade.color = kBlockerTint;
    shade.raycastTarget = true;
    auto& outside = blocker.AddComponent<Button>();
    outside.focusable = false;
    Ref<Dropdown> self(this);
    outside.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Close();
    });

    const ListPlacement at = PlaceList(GetNode().WorldRect(), options_.size(), scene.CanvasSize());
    Node& panel = list.CreateChild("Panel");
    panel.SetAnchors({0.0f, 0.0f});
    panel.pivot = {0.0f, 0.0f};
    panel.anchoredPosition = {at.x, at.y};
    panel.sizeDelta = {at.width, at.itemHeight * float(options_.size())};
    auto& back = panel.AddComponent<Image>();
    back.color = kListBackground;
    back.cornerRadius = 10.0f;
    back.raycastTarget = true;  // the gaps between items are not "outside"

    Node* chosen = nullptr;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        Node& item = BuildItem(panel, i, at.itemHeight, caption);
        if (int(i) == value_) chosen = &item;
    }
    scene.RequestFrame();
    if (EventSystem* events = EventSystem::Of(scene); events && chosen)
        events->SetFocus(chosen->GetComponent<Button>(), events->FocusVisible());
}

Node& Dropdown::BuildItem(Node& panel, std::size_t index, float height, const Text* caption) {
    const OptionData& option = options_[index];
    Node& item = panel.CreateChild("Item " + std::to_string(index));
    item.SetAnchors({0.0f, 1.0f});
    item.pivot = {0.0f, 1.0f};
    item.anchoredPosition = {0.0f, -height * float(index)};
    item.sizeDelta = {panel.sizeDelta.x, height};
    auto& background = item.AddComponent<Image>();
    background.color = int(index) == value_ ? kChosenBackground : kItemBackground;
    background.cornerRadius = 0.0f;  // items touch: square edges leave no seams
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
