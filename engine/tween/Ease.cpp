// The easing table: our Ease enum and its standard names onto tweeny's easing functors, each run
// on the unit range so one table serves every value type we tween.
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>

namespace engine {

namespace {

using Curve = float (*)(float);

// The argument only lets the compiler deduce Functor; its value is never used.
template <class Functor>
constexpr Curve Unit(const Functor&) {
  // Captures nothing, so it converts to a plain function pointer; the float endpoints keep the
  // result fractional.
  return [](float p) { return Functor::run(p, 0.0f, 1.0f); };
}

using E = tweeny::easing;

struct Entry {
  std::string_view name;
  Curve curve;
};

// Indexed by Ease.
const std::array<Entry, 31> kCurves = {{
    {"linear", Unit(E::linear)},
    {"easeInQuad", Unit(E::quadraticIn)},
    {"easeOutQuad", Unit(E::quadraticOut)},
    {"easeInOutQuad", Unit(E::quadraticInOut)},
    {"easeInCubic", Unit(E::cubicIn)},
    {"easeOutCubic", Unit(E::cubicOut)},
    {"easeInOutCubic", Unit(E::cubicInOut)},
    {"easeInQuart", Unit(E::quarticIn)},
    {"easeOutQuart", Unit(E::quarticOut)},
    {"easeInOutQuart", Unit(E::quarticInOut)},
    {"easeInQuint", Unit(E::quinticIn)},
    {"easeOutQuint", Unit(E::quinticOut)},
    {"easeInOutQuint", Unit(E::quinticInOut)},
    {"easeInSine", Unit(E::sinusoidalIn)},
    {"easeOutSine", Unit(E::sinusoidalOut)},
    {"easeInOutSine", Unit(E::sinusoidalInOut)},
    {"easeInExpo", Unit(E::exponentialIn)},
    {"easeOutExpo", Unit(E::exponentialOut)},
    {"easeInOutExpo", Unit(E::exponentialInOut)},
    {"easeInCirc", Unit(E::circularIn)},
    {"easeOutCirc", Unit(E::circularOut)},
    {"easeInOutCirc", Unit(E::circularInOut)},
    {"easeInBack", Unit(E::backIn)},
    {"easeOutBack", Unit(E::backOut)},
    {"easeInOutBack", Unit(E::backInOut)},
    {"easeInElastic", Unit(E::elasticIn)},
    {"easeOutElastic", Unit(E::elasticOut)},
    {"easeInOutElastic", Unit(E::elasticInOut)},
    {"easeInBounce", Unit(E::bounceIn)},
    {"easeOutBounce", Unit(E::bounceOut)},
    {"easeInOutBounce", Unit(E::bounceInOut)},
}};

// Ties the enum's last value (30) to the table size, but checks neither row order nor a missing
// row, which would leave a null curve at the end.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == 31, "one table row per Ease");

}  // namespace

// Curves see only progress strictly between 0 and 1, so both ends are exact. The result is not
// clamped: easeInQuad at 0.5 gives 0.25, while easeOutBack passes 1 before settling.
float Evaluate(Ease ease, float progress) {
  // Negated because every ordered comparison with NaN is false; a plain "<= 0" test would let NaN
  // through to the curve.
  if (!(progress > 0.0f)) return 0.0f;  // also NaN
  if (progress >= 1.0f) return 1.0f;
  return kCurves[static_cast<std::size_t>(ease)].curve(progress);
}

// Exact, case-sensitive match; the row number is the enum value, so "easeInQuad" in row 1 becomes
// Ease 1. An unknown or empty name gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kCurves.size(); ++i)
    if (kCurves[i].name == name) return static_cast<Ease>(i);
  return std::nullopt;
}

// No range check: the value must be a real enumerator. The view points at a string literal, so it
// stays valid.
std::string_view EaseName(Ease ease) { return kCurves[static_cast<std::size_t>(ease)].name; }

}  // namespace engine
