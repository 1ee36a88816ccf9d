#include "engine/Resources.h"

#include <map>

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {
namespace {
std::map<std::string, Resources::Builder, std::less<>>& Registry() {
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

void Resources::Clear() {
    Registry().clear();
}

}  // namespace eng
