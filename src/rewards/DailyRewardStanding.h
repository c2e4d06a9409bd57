#pragma once
// Where the daily-reward sequence stands against a clock: which day is next, whether it can be
// claimed and when the last claim was. The rules (times on the trusted clock):
//   - nothing stored: day 1 is available;
//   - less than 24 hours since the last claim: nothing until 24 hours have passed;
//   - 24 to 48 hours: the next day is available, the streak goes on;
//   - 48 hours or more: the streak restarts at day 1, available;
// the same whether the screen is opened late or left open across the mark. What is stored is
// outside input: an index outside the sequence restarts at day 1, an unreadable time counts as
// no claim, and a claim stored more than a day ahead of the clock (a device clock moved forward
// for a claim, then back) is taken as made now, so it gives nothing extra and locks nothing away
// for longer than a day.

#include <cstdint>
#include <optional>
#include <string>

#include "shared/DateTime.h"

namespace brisal {

struct DailyRewardStanding {
    bool hasClaim = false;
    DateTime lastClaim = DateTime::MinValue();
    int index = 0;  // the next day to claim, 0-based
    bool available = false;
};

constexpr std::int64_t kDailyRewardWaitSeconds = 24 * 3600;
constexpr std::int64_t kDailyRewardStreakSeconds = 48 * 3600;

DailyRewardStanding ReadDailyRewardStanding(const std::optional<std::string>& storedTime,
                                            std::optional<int> storedIndex, const DateTime& now,
                                            int numRewards);

enum class DailyRewardChange { None, BecameAvailable, StreakRestarted };
// Moves the standing on to now (each frame while the screen is open).
DailyRewardChange AdvanceDailyRewardStanding(DailyRewardStanding& standing, const DateTime& now);

// Seconds until the next claim can be made (0 when one can be made now).
std::int64_t SecondsUntilNextDailyReward(const DailyRewardStanding& standing, const DateTime& now);

// The timer text: "{0:D2}" (or "{0}") takes the whole hours, "{1:D2}" (or "{1}") the minutes.
std::string FormatDailyRewardTimer(const std::string& format, std::int64_t seconds);

}  // namespace brisal
