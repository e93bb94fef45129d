#include "app/headless/SimValues.h"

#include <charconv>
#include <cmath>

namespace fairground::sim {

namespace {
template <class T>
std::optional<T> Whole(const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}
std::optional<double> Real(const std::string& text) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

std::optional<double> ParseSeconds(const std::string& text) {
  auto v = Real(text);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::optional<std::int64_t> ParseCount(const std::string& text) {
  auto v = Whole<std::int64_t>(text);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::optional<int> ParseInt(const std::string& text) { return Whole<int>(text); }

std::optional<float> ParseFloat(const std::string& text) {
  auto v = Real(text);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<engine::AdFormat> ParseAdFormatName(const std::string& text) {
  return engine::ParseAdFormat(text);
}

}  // namespace fairground::sim
