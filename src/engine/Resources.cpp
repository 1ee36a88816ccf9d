/*
 * Keeps one program-wide map from path to builder function and runs a builder on request to make
 * nodes under a parent.
 */
#include "engine/Resources.h"

#include <map>

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {
namespace {
std::map<std::string, Resources::Builder, std::less<>>& Registry() {
    // Created on first use, so registering works even during static initialisation; std::less<>
    // allows lookup by string_view without building a string.
    static std::map<std::string, Resources::Builder, std::less<>> registry;
    return registry;
}
}  // namespace

void Resources::Register(std::string path, Builder builder) {
    Registry()[std::move(path)] = std::move(builder);
}

bool Resources::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

Node* Resources::Instantiate(std::string_view path, Node& parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        log::Error("Resources: no view template at '", path, "'");
        return nullptr;
    }
    return &it->second(parent);
}

Node* Resources::Place(std::string_view path, Node& parent) {
    Node* node = Instantiate(path, parent);
    if (!node) return nullptr;
    // Puts the node last under the parent, wherever the builder left it.
    node->SetParent(&parent);
    node->anchoredPosition = {0.0f, 0.0f};
    node->localScale = {1.0f, 1.0f};
    return node;
}

void Resources::Clear() {
    Registry().clear();
}

}  // namespace eng
