/*
 * Turns sampled points into an SVG string in one pass, with no file access and no state kept
 * between calls. The data maxima are rounded up to whole axis steps first, since the lambdas that
 * map minutes, balance and level to pixels divide by them. Grid, labels and frame are written
 * before the two polylines, so the data is drawn on top of them.
 */
#include "app/headless/AutoplayPlot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace fairground::sim {

namespace {

// Pixels: the margins leave a plot area of 760 by 330 for the curves and hold the labels.
constexpr double kWidth = 900, kHeight = 420;
constexpr double kLeft = 80, kRight = 60, kTop = 40, kBottom = 50;
// Level 1 sits on the bottom edge and this level on the top edge of the right axis.
constexpr int kTopLevel = 6;

// Fixed notation with one decimal keeps coordinates short and free of exponents.
std::string Num(double v) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(1);
  o << v;
  return o.str();
}

}  // namespace

double NiceStep(double range, int ticks) {
  // The negated test also catches NaN, which would pass a plain `range <= 0`.
  if (!(range > 0) || ticks < 1) return 1;
  const double raw = range / ticks;
  // Scales the raw step to a mantissa from 1 to 10. For range 47 and 10 ticks, raw is 4.7 and
  // power 1, so 5 is returned; a mantissa above 5 falls through to 10.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

std::string BalanceAndLevelSvg(const std::vector<PlotPoint>& points) {
  // The floors keep both divisors above zero when there are no points or all values are 0.
  double maxMinutes = 1, maxBalance = 100;
  for (const PlotPoint& p : points) {
    maxMinutes = std::max(maxMinutes, p.minutes);
    maxBalance = std::max(maxBalance, p.balance);
  }
  const double xStep = NiceStep(maxMinutes, 10), yStep = NiceStep(maxBalance, 6);
  // Ends the axis on a grid line: 47 minutes with step 5 becomes 50.
  maxMinutes = std::ceil(maxMinutes / xStep) * xStep;
  maxBalance = std::ceil(maxBalance / yStep) * yStep;
  const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  auto x = [&](double m) { return kLeft + plotW * m / maxMinutes; };
  auto yBalance = [&](double b) { return kTop + plotH * (1 - b / maxBalance); };
  // SVG y grows downwards, hence the `1 -`. Level 3 gives 40 + 330 * (1 - 2/5) = 238.
  auto yLevel = [&](int level) { return kTop + plotH * (1 - (level - 1) / double(kTopLevel - 1)); };

  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
    << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
    << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  s << "<text x=\"" << kWidth / 2
    << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">"
       "Balance and park level over game time</text>\n";
  // Grid and ticks.
  for (double m = 0; m <= maxMinutes + 1e-9; m += xStep) {
    s << "<line x1=\"" << Num(x(m)) << "\" y1=\"" << kTop << "\" x2=\"" << Num(x(m)) << "\" y2=\""
      << kTop + plotH << "\" stroke=\"#e4e4e4\"/>\n";
    s << "<text x=\"" << Num(x(m)) << "\" y=\"" << kTop + plotH + 16 << "\" text-anchor=\"middle\">"
      << m << "</text>\n";
  }
  for (double b = 0; b <= maxBalance + 1e-9; b += yStep) {
    s << "<line x1=\"" << kLeft << "\" y1=\"" << Num(yBalance(b)) << "\" x2=\"" << kLeft + plotW
      << "\" y2=\"" << Num(yBalance(b)) << "\" stroke=\"#e4e4e4\"/>\n";
    s << "<text x=\"" << kLeft - 6 << "\" y=\"" << Num(yBalance(b) + 4)
      << "\" text-anchor=\"end\" fill=\"#1f6fb4\">" << b << "</text>\n";
  }
  for (int level = 1; level <= kTopLevel; ++level)
    s << "<text x=\"" << kLeft + plotW + 8 << "\" y=\"" << Num(yLevel(level) + 4)
      << "\" fill=\"#c0392b\">" << level << "</text>\n";
  s << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\""
    << plotH << "\" fill=\"none\" stroke=\"#555\"/>\n";
  s << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 12
    << "\" text-anchor=\"middle\">game minutes</text>\n";
  s << "<text x=\"18\" y=\"" << kTop + plotH / 2 << "\" text-anchor=\"middle\" fill=\"#1f6fb4\" "
    << "transform=\"rotate(-90 18 " << kTop + plotH / 2 << ")\">balance</text>\n";
  s << "<text x=\"" << kWidth - 14 << "\" y=\"" << kTop + plotH / 2
    << "\" text-anchor=\"middle\" fill=\"#c0392b\" transform=\"rotate(90 " << kWidth - 14 << ' '
    << kTop + plotH / 2 << ")\">park level</text>\n";
  // The two lines.
  if (!points.empty()) {
    s << "<polyline fill=\"none\" stroke=\"#1f6fb4\" stroke-width=\"1.5\" points=\"";
    for (const PlotPoint& p : points)
      s << Num(x(p.minutes)) << ',' << Num(yBalance(p.balance)) << ' ';
    s << "\"/>\n";
    s << "<polyline fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\" points=\"";
    int level = points.front().level;
    s << Num(x(points.front().minutes)) << ',' << Num(yLevel(level)) << ' ';
    for (const PlotPoint& p : points) {
      // A level change first extends the old level to this time, then the next point rises
      // vertically: level 1 at minute 10 and 2 at 10.5 gives (10,1), (10.5,1), (10.5,2).
      if (p.level != level) s << Num(x(p.minutes)) << ',' << Num(yLevel(level)) << ' ';
      level = p.level;
      s << Num(x(p.minutes)) << ',' << Num(yLevel(level)) << ' ';
    }
    s << "\"/>\n";
  }
  s << "</svg>\n";
  return s.str();
}

}  // namespace fairground::sim
