/*
 * Parses the runner's numbers and checks text encoding. Whole numbers go through Whole and real
 * ones through Real, and the public parsers add a range on top where one applies. Each number
 * parser returns nullopt on bad input instead of throwing or clamping, so a caller has to test the
 * result before using it.
 */
#include "app/headless/SimValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fairground::sim {

namespace {
template <class T>
std::optional<T> Whole(const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Overflow sets ec, and stopping early, as at the x of "12x", leaves end short of the text's
  // end.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}
std::optional<double> Real(const std::string& text) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    // stod reads "nan" and "inf" as numbers; a NaN let through here would also pass both
    // comparisons in ParseNumberIn.
    if (used != text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

std::optional<double> ParseNumberIn(const std::string& text, double lo, double hi) {
  auto v = Real(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

std::optional<double> ParseSeconds(const std::string& text, double max) {
  return ParseNumberIn(text, 0, max);
}

std::optional<std::int64_t> ParseCount(const std::string& text) {
  auto v = Whole<std::int64_t>(text);
  if (!v || *v < 0 || *v > kMaxFrames) return std::nullopt;
  return v;
}

std::optional<int> ParseInt(const std::string& text) { return Whole<int>(text); }

std::optional<float> ParseFloat(const std::string& text) {
  const double most = std::numeric_limits<float>::max();
  auto v = ParseNumberIn(text, -most, most);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<engine::AdFormat> ParseAdFormatName(const std::string& text) {
  return engine::ParseAdFormat(text);
}

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    int more = 0;
    std::uint32_t cp = 0, least = 0;
    if (b < 0x80) {
      ++p;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      more = 1, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      more = 2, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      more = 3, cp = b & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // A sequence takes more + 1 bytes, so this keeps p[i] inside the text when the last one is cut
    // off.
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the 0x80 that a two-byte form must reach, so they are
    // refused.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += more + 1;
  }
  return true;
}

}  // namespace fairground::sim
