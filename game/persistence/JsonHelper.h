// The JSON shape of the game's record lists: one object with the single member "Items" holding
// the array of records, each record's members in declaration order, written without whitespace.
// A record type provides `to_json(nlohmann::ordered_json&, const T&)` and `from_json`.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fairground {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
  };

  template <class T>
  static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
    nlohmann::ordered_json wrapper;
    wrapper["Items"] = nlohmann::ordered_json::array();
    for (const T& item : items) {
      nlohmann::ordered_json record;
      to_json(record, item);
      wrapper["Items"].push_back(std::move(record));
    }
    return prettyPrint ? wrapper.dump(4) : wrapper.dump();
  }

  // The records of a wrapper, or nothing when the text is not a wrapper of such records (an
  // object without "Items" is not one: the file holds something else).
  template <class T>
  static std::optional<std::vector<T>> FromJson(const std::string& text) {
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    auto it = parsed.find("Items");
    if (it == parsed.end() || !it->is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(it->size());
    try {
      for (const auto& record : *it) {
        if (!record.is_object()) return std::nullopt;
        T item{};
        from_json(record, item);
        out.push_back(std::move(item));
      }
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
    return out;
  }
};

// Reads a member by name when present and of a fitting type; leaves the field alone otherwise.
template <class V>
void ReadMember(const nlohmann::ordered_json& record, const char* name, V& field) {
  auto it = record.find(name);
  if (it == record.end() || it->is_null()) return;
  if constexpr (std::is_same_v<V, bool>) {
    if (it->is_boolean()) field = it->template get<bool>();
  } else if constexpr (std::is_arithmetic_v<V>) {
    if (it->is_number()) field = it->template get<V>();
  } else {
    field = it->template get<V>();
  }
}

}  // namespace fairground
