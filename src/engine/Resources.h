#pragma once
// View templates by resource path ("Prefabs/UICell", "Prefabs/Line_blue", ...). A template is a
// function that builds a fresh subtree under a given parent and returns its root.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"

namespace eng {

class Node;

class Resources {
  public:
    using Builder = std::function<Node&(Node& parent)>;

    // Registers (or replaces) the template at `path`.
    static void Register(std::string path, Builder builder);
    static bool Has(std::string_view path);
    // Builds the template at `path` as the last child of `parent`; null when no such template.
    static Node* Instantiate(std::string_view path, Node& parent);
    // Instantiate, then the new root sits at its parent's origin at scale 1, whatever the
    // template was laid out for.
    static Node* Place(std::string_view path, Node& parent);
    // Place, and the new root's component T; when the template made no T its subtree is
    // destroyed again and the result is null.
    template <class T>
    static T* PlaceWith(std::string_view path, Node& parent);
    static void Clear();
};

template <class T>
T* Resources::PlaceWith(std::string_view path, Node& parent) {
    Node* node = Place(path, parent);
    T* component = node ? node->GetComponent<T>() : nullptr;
    if (node && !component) node->Destroy();
    return component;
}

}  // namespace eng
