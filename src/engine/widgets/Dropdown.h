#pragma once
// A drop-down list: options of text and image, the chosen index, listeners of its change. A
// click opens an item list drawn over everything, placed beside the drop-down inside its list
// bounds; choosing an item, clicking outside the list or the back key closes it. The caption
// ("Label" child's Text) shows the chosen option's text.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/widgets/Control.h"

namespace eng {

class Node;
class Text;

class Dropdown : public Control {
  public:
    struct OptionData {
        std::string text;
        std::string image;  // asset path of the option's image; may be empty
    };

    // The option list itself; code may edit it in place, then call RefreshShownValue.
    std::vector<OptionData>& Options() { return options_; }
    const std::vector<OptionData>& Options() const { return options_; }

    int Value() const { return value_; }
    // Chooses option `index`; listeners are told when the value changes.
    void SetValue(int index);
    void AddListener(std::function<void(int)> listener) {
        listeners_.push_back(std::move(listener));
    }
    // Updates the caption from the current value and options.
    void RefreshShownValue();

    void Activate() override;  // opens the item list
    bool IsOpen() const;
    void Close();
    // The open list stays inside this node's rect (the panel the drop-down sits on); without
    // one, inside the canvas.
    void SetListBounds(Node* area);
    // The list's look: its panel and the chosen item's highlight; the corners follow the
    // drop-down's own face.
    Color listColor{250, 250, 252, 255};
    Color chosenColor{214, 228, 245, 255};
    // The item list's node while open (its items are its children "Item 0", "Item 1", ...).
    Node* ListNode() const;

  protected:
    // Deactivating or destroying the drop-down takes its open list away with it.
    void OnDisable() override;
    void OnDestroy() override;
    // An open list follows the drop-down when the layout moves it (the window was resized).
    void OnLayout() override;

  private:
    void Open();
    Node& BuildItem(Node& panel, std::size_t index, float height, const Text* caption);
    // Puts the open list's panel, its shadow and its items beside the drop-down as it lies now.
    void PlaceOpenList();

    std::vector<OptionData> options_;
    int value_ = 0;
    std::vector<std::function<void(int)>> listeners_;
    Ref<Node> list_;
    Ref<Node> bounds_;
    Rect placedBeside_;  // the drop-down's rect and bounds the open list was placed for
    Rect placedWithin_;
};

}  // namespace eng
