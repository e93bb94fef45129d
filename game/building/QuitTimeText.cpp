/*
 * Turns a wall-clock time into a fixed 19-character text and back. Both directions work in whole
 * seconds, so a fraction of a second is lost on the way. Parsing checks the layout first, then the
 * digits, then the ranges, and gives nothing at the first failure.
 */
#include "game/building/QuitTimeText.h"

#include <chrono>
#include <cstdio>

namespace fairground {

namespace {

using namespace std::chrono;

// Reads `count` decimal digits into `out`; the caller must have checked that the range lies inside
// `s`. "07" gives 0, then 0 * 10 + 7 = 7. Signs and spaces are refused.
bool Digits(std::string_view s, std::size_t from, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::string FormatQuitTime(engine::WallTime time) {
  // Rounding down, not towards zero, keeps the time of day from going negative for times before
  // 1970.
  const auto secs = floor<seconds>(time);
  const auto days = floor<std::chrono::days>(secs);
  const year_month_day ymd{days};
  const hh_mm_ss hms{secs - days};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

std::optional<engine::WallTime> ParseQuitTime(std::string_view text) {
  // 0123456789012345678
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, s;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
      !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
    return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                           day{static_cast<unsigned>(d)}};
  // ok() refuses dates such as 30 February; a seconds value of 60 is refused too.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return time_point_cast<engine::WallTime::duration>(sys_days{ymd} + hours{h} + minutes{mi} +
                                                     seconds{s});
}

}  // namespace fairground
