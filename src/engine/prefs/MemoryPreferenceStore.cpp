/*
 * Keeps strings in an ordered map: an unknown key reads as an empty string, and setting a key
 * again replaces its value.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace eng {

std::string MemoryPreferenceStore::GetString(std::string_view key) {
    auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace eng
