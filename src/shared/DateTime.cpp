/*
 * Converts between a count of seconds from year one, the chrono calendar types and ISO text. Clock
 * readings and civil fields pass through FromSysSeconds, which moves the zero point from 1970 to
 * year one; ToIso goes the other way. No zone is stored, so callers must know whether a value is
 * UTC or local.
 */
#include "shared/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace brisal {
namespace {

using namespace std::chrono;

constexpr sys_days kYearOne = sys_days{year{1} / January / 1};

DateTime FromSysSeconds(sys_seconds t) {
    // kYearOne lies before 1970, so subtracting it adds: 1970-01-01 becomes 62135596800.
    return DateTime::FromSeconds((t - kYearOne).count());
}

}  // namespace

DateTime DateTime::UtcNow() {
    return FromSysSeconds(floor<seconds>(system_clock::now()));
}

DateTime DateTime::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

DateTime DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s) {
    const sys_days date =
        sys_days{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}};
    return FromSysSeconds(date + hours{h} + minutes{mi} + seconds{s});
}

std::optional<DateTime> DateTime::Parse(std::string_view iso) {
    int y, mo, d, h, mi, s;
    char tail = 0;
    const std::string text(iso);
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if (n < 6) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Second 60, a leap second, is let through and rolls over: 23:59:60 becomes 00:00:00 of the
    // next day.
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

std::string DateTime::ToIso() const {
    const sys_seconds t = kYearOne + seconds{seconds_};
    // Floor, not truncation, keeps the time of day from going negative before year one: -1 gives
    // 23:59:59 of the day before.
    const sys_days date = floor<days>(t);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> tod{t - date};
    char buf[40];  // 37 bytes at most, for every year an int holds
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), static_cast<long long>(tod.hours().count()),
                  static_cast<long long>(tod.minutes().count()),
                  static_cast<long long>(tod.seconds().count()));
    return buf;
}

}  // namespace brisal
