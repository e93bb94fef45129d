// Easing curves for tweens, by enum or by their standard names ("easeOutCirc"), so content data
// and code pick the same curves. The curves are tweeny's (Robert Penner's equations).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Maps progress in [0, 1] to eased progress: exactly 0 at 0 and 1 at 1 (tweeny's expo curves
// are off by 2^-10 there); back and elastic overshoot in between, and tweeny's elastic curves
// snap to 1 from 0.999 on. Inputs outside [0, 1] are clamped.
// Cost: a handful of float ops (one powf/sinf/sqrtf for the transcendental curves).
float Evaluate(Ease ease, float progress);

// "linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", ... "easeInOutBounce"; exact case.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
