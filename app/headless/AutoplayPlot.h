// The autoplay report's plot: balance (left axis) and park level (right axis, a step line) over
// game minutes, as a standalone SVG document that any browser opens.
#pragma once

#include <string>
#include <vector>

namespace fairground::sim {

struct PlotPoint {
  double minutes = 0;
  double balance = 0;
  int level = 1;
};

std::string BalanceAndLevelSvg(const std::vector<PlotPoint>& points);

// A round step for an axis spanning `range` with about `ticks` ticks: 1, 2 or 5 times a power
// of ten.
double NiceStep(double range, int ticks);

}  // namespace fairground::sim
