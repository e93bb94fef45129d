// Content fills a component's listed fields (ContentFields.h) from one JSON object of an asset:
// every key the object names sets its field; a key the component does not list, or a value of
// the wrong type, stops the build naming the asset section and the key, so a misspelt tuning
// value never passes unnoticed.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "game/core/ContentFields.h"

namespace fairground {

template <class T>
void FillContentFields(T& target, const nlohmann::json& section, const std::string& where) {
  if (section.is_null()) return;  // the asset sets nothing here
  if (!section.is_object()) throw std::runtime_error(where + ": not an object");
  for (const auto& [key, value] : section.items()) {
    const ContentField<T>* field = nullptr;
    for (const ContentField<T>& f : T::ContentFields())
      if (f.key == key) field = &f;
    if (!field) throw std::runtime_error(where + ": '" + key + "' is not a field content sets");
    std::visit(
        [&, &k = key, &v = value](auto member) {
          using Value = std::remove_reference_t<decltype(target.*member)>;
          const bool fits = std::is_same_v<Value, bool>          ? v.is_boolean()
                            : std::is_same_v<Value, std::string> ? v.is_string()
                            : std::is_same_v<Value, int>         ? v.is_number_integer()
                                                                 : v.is_number();
          if (!fits) throw std::runtime_error(where + ": '" + k + "' has the wrong type");
          target.*member = v.template get<Value>();
        },
        field->member);
  }
}

}  // namespace fairground
