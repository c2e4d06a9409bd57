// The daily reward's claim rules against the trusted clock: what is offered for each time since the
// last claim, what stored values that cannot be right turn into, the screen left open across the
// marks, the timer text and the stored time's text.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "rewards/DailyRewardStanding.h"
#include "rewards/RoundTripDateText.h"

namespace brisal::testing {
namespace {

// A fixed noon in place of a real clock, so that a row sitting exactly on a mark, such as 24 h,
// gives the same answer on each run.
const DateTime kNow = DateTime::FromCivil(2027, 1, 4, 12, 0, 0);
// With 8 days the valid stored indexes run from 0 to 7, so the table uses 7 as the last one kept
// and 8 as the first one refused.
constexpr int kDays = 8;

// A negative argument gives a time ahead of the clock: Ago(-3 * 3600) is 15:00 on the day of kNow.
std::string Ago(std::int64_t seconds) {
    return FormatRoundTrip(kNow.AddSeconds(-seconds));
}

TEST(DailyRewardStanding, OpeningTheScreenFollowsTheClaimRules) {
    struct Case {
        const char* what;
        std::optional<std::string> time;
        std::optional<int> index;
        bool available;
        int nextIndex;
        std::optional<DateTime> lastClaim;  // none: no claim counted
        const char* logged;
    };
    const std::int64_t h = 3600, m = 60;
    // Rows come in pairs around the marks: 23 h 59 m is refused and 24 h is offered, 47 h keeps
    // index 7 and 48 h falls back to 0. In the offset row, 13:00 at +01:00 is 12:00 UTC, exactly
    // 24 h before kNow, so the day is offered and index 1 stays.
    const Case cases[] = {
        {"no claim stored", std::nullopt, std::nullopt, true, 0, std::nullopt, ""},
        {"23 h 59 m", Ago(23 * h + 59 * m), 3, false, 3, kNow.AddSeconds(-(23 * h + 59 * m)),
         "Last claim was 23 hours and 59 minutes ago"},
        {"24 h", Ago(24 * h), 3, true, 3, kNow.AddSeconds(-24 * h), ""},
        {"30 h keeps the streak", Ago(30 * h), 3, true, 3, kNow.AddSeconds(-30 * h), ""},
        {"47 h", Ago(47 * h), 7, true, 7, kNow.AddSeconds(-47 * h), ""},
        {"48 h restarts", Ago(48 * h), 5, true, 0, kNow.AddSeconds(-48 * h), ""},
        {"a week restarts", Ago(7 * 24 * h), 5, true, 0, kNow.AddSeconds(-7 * 24 * h), ""},
        {"3 h in the future", Ago(-3 * h), 2, false, 2, kNow.AddSeconds(3 * h), ""},
        {"a year in the future is taken as now", Ago(-365 * 24 * h), 2, false, 2, kNow,
         "more than a day ahead of the clock"},
        {"a time that does not parse", std::string("yesterday at noon"), 4, true, 0, std::nullopt,
         "cannot be read"},
        {"an offset is honoured", std::string("2027-01-03T13:00:00.0000000+01:00"), 1, true, 1,
         DateTime::FromCivil(2027, 1, 3, 12, 0, 0), ""},
        {"an index past the days", Ago(25 * h), 8, true, 0, kNow.AddSeconds(-25 * h), "outside the 8 days"},
        {"a negative index", Ago(25 * h), -1, true, 0, kNow.AddSeconds(-25 * h), "outside the 8 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so that a message logged for an earlier row cannot satisfy
        // this row's check.
        LogCapture log;
        const DailyRewardStanding s = ReadDailyRewardStanding(c.time, c.index, kNow, kDays);
        EXPECT_EQ(s.available, c.available);
        EXPECT_EQ(s.index, c.nextIndex);
        EXPECT_EQ(s.hasClaim, c.lastClaim.has_value());
        if (c.lastClaim) {
            EXPECT_EQ(s.lastClaim, *c.lastClaim);
        }
        // An empty text means that the log is not looked at for this row, not that it has to be
        // silent.
        if (*c.logged) {
            EXPECT_TRUE(log.ContainsSubstring(c.logged));
        }
    }
}

// Opening late and staying open across the marks give the same answer: the streak survives until
// 48 hours, whichever way the player waits.
TEST(DailyRewardStanding, AScreenLeftOpenCrossesTheMarksAsOpeningLateWould) {
    // The claim is 10 h old at kNow, so the 24 h mark lies 14 h ahead and the 48 h mark 38 h
    // ahead. The calls below change s in place, each going on from the state the one before left,
    // so their order matters.
    DailyRewardStanding s = ReadDailyRewardStanding(Ago(10 * 3600), 3, kNow, kDays);
    ASSERT_FALSE(s.available);
    EXPECT_EQ(SecondsUntilNextDailyReward(s, kNow), 14 * 3600);
    EXPECT_EQ(AdvanceDailyRewardStanding(s, kNow.AddSeconds(14 * 3600 - 1)), DailyRewardChange::None);
    EXPECT_EQ(AdvanceDailyRewardStanding(s, kNow.AddSeconds(14 * 3600)), DailyRewardChange::BecameAvailable);
    EXPECT_TRUE(s.available);
    EXPECT_EQ(s.index, 3) << "the streak goes on";
    // 37 h after kNow the claim is 47 h old. The reward is already on offer, so nothing changes.
    EXPECT_EQ(AdvanceDailyRewardStanding(s, kNow.AddSeconds(37 * 3600)), DailyRewardChange::None);
    EXPECT_EQ(s.index, 3) << "still inside 48 hours";
    EXPECT_EQ(AdvanceDailyRewardStanding(s, kNow.AddSeconds(38 * 3600)), DailyRewardChange::StreakRestarted);
    EXPECT_EQ(s.index, 0);
    EXPECT_TRUE(s.available);
}

TEST(DailyRewardStanding, TimerTextAndStoredTimeText) {
    const std::string format = "{0:D2}:{1:D2} until your next reward";
    EXPECT_EQ(FormatDailyRewardTimer(format, 3 * 3600 + 7 * 60), "03:07 until your next reward");
    // Seconds left over are dropped rather than rounded up: 11,279 s is 3 h 7 min 59 s and still
    // reads 03:07. Negative time is held at zero.
    EXPECT_EQ(FormatDailyRewardTimer(format, 3 * 3600 + 7 * 60 + 59), "03:07 until your next reward");
    EXPECT_EQ(FormatDailyRewardTimer(format, 59), "00:00 until your next reward");
    EXPECT_EQ(FormatDailyRewardTimer(format, -5), "00:00 until your next reward");

    const DateTime t = DateTime::FromCivil(2027, 1, 4, 9, 5, 3);
    EXPECT_EQ(FormatRoundTrip(t), "2027-01-04T09:05:03.0000000Z");
    EXPECT_EQ(ParseRoundTrip(FormatRoundTrip(t)), t);
    // 10:05:03 at +01:00 is 09:05:03 UTC. The result equals t, which has whole seconds, so the
    // fraction is accepted but not kept.
    EXPECT_EQ(ParseRoundTrip("2027-01-04T10:05:03.1234567+01:00"), t);
    EXPECT_EQ(ParseRoundTrip("2027-01-04T04:05:03-05:00"), t);
    // The whole text has to fit the form: a missing time, month 13, trailing characters, a
    // one-digit offset hour and full-width digits are each refused with an empty result.
    for (const char* bad : {"", "2027-01-04", "2027-13-04T09:05:03Z", "2027-01-04T09:05:03Zjunk",
                            "2027-01-04T09:05:03+1:00", "２０２７-01-04T09:05:03Z"})
        EXPECT_FALSE(ParseRoundTrip(bad).has_value()) << bad;
}

}  // namespace
}  // namespace brisal::testing
