#pragma once
// How a saved record becomes its JSON text and back. Each saved record type specialises
// RecordCodec with
//   static nlohmann::ordered_json ToJson(const T& record);
//   static bool FromJson(const nlohmann::ordered_json& json, T& record, std::string& why);
// ToJson lists the members in declaration order (fields, then properties), enumerations as
// numbers. FromJson sets only the members present, ignores unknown names, and refuses (false,
// with `why` naming the member) a value of the wrong type or one the game cannot play.
#include <nlohmann/json.hpp>
#include <string>

template <class T>
struct RecordCodec;
