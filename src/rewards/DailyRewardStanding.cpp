/*
 * Works out the daily-reward standing from the stored claim and a given time.
 * ReadDailyRewardStanding builds it once from storage, AdvanceDailyRewardStanding moves that same
 * standing on as time passes, and the last two functions turn it into a countdown and its text.
 * The clock is always passed in as now, and index is only kept or reset to 0 here, never raised.
 */
#include "rewards/DailyRewardStanding.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Log.h"
#include "rewards/RoundTripDateText.h"

namespace brisal {
namespace {

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, or the loop would not end.
void Replace(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// Two is a minimum width: 5 gives "05" and 120 gives "120".
std::string TwoDigits(std::int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

}  // namespace

DailyRewardStanding ReadDailyRewardStanding(const std::optional<std::string>& storedTime,
                                            std::optional<int> storedIndex, const DateTime& now,
                                            int numRewards) {
    DailyRewardStanding s;
    s.available = true;
    if (!storedTime) return s;
    const std::optional<DateTime> last = ParseRoundTrip(*storedTime);
    if (!last) {
        Log::Error(
            "Daily rewards: the stored claim time \"{}\" cannot be read; the sequence starts again at day 1",
            storedTime->substr(0, 48));
        return s;
    }
    s.hasClaim = true;
    s.lastClaim = *last;
    s.index = storedIndex.value_or(0);
    // The max lets index 0 through even when the sequence is empty.
    if (s.index < 0 || s.index >= std::max(numRewards, 1)) {
        Log::Error(
            "Daily rewards: the stored day {} is outside the {} days; the sequence starts again at day 1",
            s.index, numRewards);
        s.index = 0;
    }
    if (s.lastClaim > now.AddSeconds(kDailyRewardWaitSeconds)) {
        Log::Warning(
            "Daily rewards: the last claim is stored more than a day ahead of the clock; taken as made now");
        s.lastClaim = now;
    }
    const std::int64_t ago = now.Seconds() - s.lastClaim.Seconds();
    Log::Info("Last claim was {} hours and {} minutes ago", ago / 3600, (ago % 3600) / 60);
    // With index 3 stored, 20 hours gives not available, 30 hours gives available at index 3, and
    // 50 hours gives available at index 0.
    s.available = ago >= kDailyRewardWaitSeconds;
    if (ago >= kDailyRewardStreakSeconds) s.index = 0;
    return s;
}

DailyRewardChange AdvanceDailyRewardStanding(DailyRewardStanding& s, const DateTime& now) {
    if (!s.hasClaim) return DailyRewardChange::None;
    const std::int64_t ago = now.Seconds() - s.lastClaim.Seconds();
    // The index test makes the restart reported once rather than on every call. At index 0 there
    // is no streak to lose, so a long wait falls through to the check below.
    if (ago >= kDailyRewardStreakSeconds && s.index != 0) {
        s.index = 0;
        s.available = true;
        return DailyRewardChange::StreakRestarted;
    }
    if (!s.available && ago >= kDailyRewardWaitSeconds) {
        s.available = true;
        return DailyRewardChange::BecameAvailable;
    }
    return DailyRewardChange::None;
}

std::int64_t SecondsUntilNextDailyReward(const DailyRewardStanding& s, const DateTime& now) {
    if (s.available || !s.hasClaim) return 0;
    // For a claim made 23 hours ago this gives 3600.
    return std::max<std::int64_t>(0, s.lastClaim.Seconds() + kDailyRewardWaitSeconds - now.Seconds());
}

std::string FormatDailyRewardTimer(const std::string& format, std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    // Part minutes are dropped: 3725 seconds is 62 minutes, shown as 1 hour and 2 minutes, and the
    // last 59 seconds read as zero. Hours are not wrapped into days.
    const std::int64_t minutesLeft = seconds / 60;
    std::string text = format;
    Replace(text, "{0:D2}", TwoDigits(minutesLeft / 60));
    Replace(text, "{1:D2}", TwoDigits(minutesLeft % 60));
    Replace(text, "{0}", std::to_string(minutesLeft / 60));
    Replace(text, "{1}", std::to_string(minutesLeft % 60));
    return text;
}

}  // namespace brisal
