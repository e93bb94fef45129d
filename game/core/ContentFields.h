// The fields of a component that content sets from the assets, each under its key in the asset's
// JSON. A component lists them in a static ContentFields(); its own declaration holds the
// defaults (the code defaults), and what an asset leaves out keeps them. So a default is written
// in one place, and an asset only says where the park differs from it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace fairground {

template <class T>
struct ContentField {
  std::string_view key;
  std::variant<float T::*, int T::*, bool T::*, std::string T::*> member;
};

template <class T>
using ContentFieldList = std::span<const ContentField<T>>;

}  // namespace fairground
