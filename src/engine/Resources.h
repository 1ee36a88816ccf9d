#pragma once
// View templates by resource path ("Prefabs/UICell", "Prefabs/Line_blue", ...). A template is a
// function that builds a fresh subtree under a given parent and returns its root.
#include <functional>
#include <string>
#include <string_view>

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
    static void Clear();
};

}  // namespace eng
