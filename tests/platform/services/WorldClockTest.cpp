// The daily reward's clock: answers of a local world-time server (good, late, malformed, bounded,
// redirected, implausible, refused), its retry, and the device clock's guard against being moved
// back. Only the loopback address is used.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "platform/engine/Log.h"
#include "platform/net/LocalServer.h"
#include "platform/services/WorldClock.h"
#include "platform/storage/PreferenceStore.h"

namespace brisal::testing {
namespace {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

class WorldClockTest : public ::testing::Test {
protected:
    void SetUp() override { dataDir_ = MakeTempDir("brisal-worldclock-"); }
    void TearDown() override {
        // The settings belong to the class and not to one clock, so they are reset here or the
        // next test would inherit them.
        WorldClock::Configure({});
        std::error_code ec;
        // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
        std::filesystem::remove_all(dataDir_, ec);
    }
    // Settings for a local server. The short timeout lets the late case fail quickly, and with no
    // wait between attempts the retry tests do not sit idle.
    static WorldClockSettings Network(const std::string& origin, int attempts = 1) {
        WorldClockSettings s;
        s.source = WorldClockSource::Network;
        s.address = origin;
        s.attempts = attempts;
        s.timeoutSeconds = 0.3;
        s.retryWaitSeconds = 0;
        return s;
    }
    // Polls as frames would until the fetch ends (a few seconds at most).
    static void PollUntilDone(WorldClock& clock) {
        // Real time bounds the loop, so a fetch that hangs cannot hang the test. On expiry it
        // simply returns with the clock unfinished, which callers have to check for themselves.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!clock.Finished() && std::chrono::steady_clock::now() < give_up) {
            clock.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string dataDir_;
};

const std::string kPath = WorldClock::kServicePath;

TEST_F(WorldClockTest, ServiceAnswers) {
    // unix is compared only when ok is true, and an empty logged means that no particular message
    // is expected.
    struct Case {
        const char* name;
        Handler handler;
        bool ok;
        std::int64_t unix;
        const char* logged;
    };
    // The body is captured by value because the handler runs long after this call has returned.
    const auto json = [](std::string body) {
        return [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        };
    };
    // The handlers capture this pointer by reference: the table is built before any server exists,
    // and each case fills it in.
    LocalServer* server = nullptr;  // set per case, for the late answer's stall
    // The offset case expects the time in UTC: 10:00 at +01:00 is 09:00, hence the 3600 seconds
    // taken off, and the fraction of a second is dropped. The huge case answers with a mebibyte of
    // spaces.
    const Case cases[] = {
        {"good", json(R"({"unixtime":1799000000,"timezone":"Europe/London"})"), true, 1799000000, ""},
        {"text with offset", json(R"({"utc_datetime":"2027-01-04T10:00:00.123456+01:00"})"), true,
         1799056800 - 3600, ""},
        {"late",
         [&server](const httplib::Request&, httplib::Response& res) {
             // Five times the client's 0.3 second timeout, so the good body that follows comes too
             // late to count.
             server->Stall(std::chrono::milliseconds(1500));
             res.set_content(R"({"unixtime":1799000000})", "application/json");
         },
         false, 0, "attempt 1 of 1 failed"},
        {"garbage", json("{\"unixtime\": 17990"), false, 0, "not a JSON object"},
        {"empty", json(""), false, 0, "an empty answer"},
        {"huge", json(std::string(1 << 20, ' ')), false, 0, "attempt 1 of 1 failed"},
        {"wrong type",
         [](const httplib::Request&, httplib::Response& res) {
             // The body alone would be accepted; only the content type makes this answer fail.
             res.set_content(R"({"unixtime":1799000000})", "text/html");
         },
         false, 0, "not JSON"},
        {"redirect loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(kPath); },
         false, 0, "attempt 1 of 1 failed"},
        {"far past", json(R"({"unixtime":1000})"), false, 0, "an implausible time"},
        {"far future", json(R"({"unixtime":99999999999})"), false, 0, "an implausible time"},
        {"no time", json(R"({"timezone":"Europe/London"})"), false, 0, "no time in the answer"},
        {"bad text", json(R"({"utc_datetime":"2027-13-44T99:00:00Z"})"), false, 0, "no time in the answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer local;
        // Must be set before the clock starts, since the late handler follows this pointer.
        server = &local;
        local.server().Get(kPath, c.handler);
        WorldClock::Configure(Network(local.Url("")));
        LogCapture log;
        PreferenceStore prefs(dataDir_);
        WorldClock clock(&prefs);
        clock.Start();
        // Polled once straight after the start, to show that even a quick local answer is not
        // waited for.
        clock.Poll();
        EXPECT_FALSE(clock.Finished()) << "the answer comes on a later frame, never inside one";
        PollUntilDone(clock);
        ASSERT_TRUE(clock.Finished());
        EXPECT_EQ(!clock.Failed(), c.ok);
        if (c.ok) {
            EXPECT_EQ(clock.UnixSeconds(), c.unix);
        }
        if (!c.ok) {
            EXPECT_TRUE(log.ContainsSubstring("World clock: failed")) << "the failure is logged";
        }
        // Tests the first character, so an empty string skips the check.
        if (*c.logged) {
            EXPECT_TRUE(log.ContainsSubstring(c.logged));
        }
    }
}

TEST_F(WorldClockTest, RefusedConnectionFailsAndRetriesBeforeGivingUp) {
    int port = 0;
    {
        // The server is destroyed at the end of this block, which frees the port but leaves its
        // number known.
        LocalServer gone;  // a port that was free a moment ago: nothing listens there now
        port = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
    }
    WorldClock::Configure(Network("http://127.0.0.1:" + std::to_string(port), 2));
    LogCapture log;
    WorldClock clock(nullptr);
    clock.Start();
    PollUntilDone(clock);
    EXPECT_TRUE(clock.Failed());
    EXPECT_TRUE(log.ContainsSubstring("attempt 1 of 2 failed"));
    EXPECT_TRUE(log.ContainsSubstring("attempt 2 of 2 failed"));

    LocalServer flaky;
    int calls = 0;
    flaky.server().Get(kPath, [&calls](const httplib::Request&, httplib::Response& res) {
        // The 503 still carries a valid body, so the status alone must cause the retry.
        if (++calls == 1) res.status = 503;
        res.set_content(R"({"unixtime":1799000000})", "application/json");
    });
    WorldClock::Configure(Network(flaky.Url(""), 3));
    WorldClock retried(nullptr);
    retried.Start();
    PollUntilDone(retried);
    EXPECT_FALSE(retried.Failed());
    // Three attempts were allowed and two used: one refused, one good, and none after the success.
    EXPECT_EQ(calls, 2);
}

TEST_F(WorldClockTest, DeviceClockGuardRefusesAClockMovedBack) {
    using namespace std::chrono;
    // Taken once before the cases, so the time a clock reads later should be no smaller, and a
    // guard that was moved forward can be compared with it.
    const std::int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    struct Case {
        const char* name;
        std::string stored;  // "" for none
        bool ok;
    };
    // A stored time ahead of the device means that the device was set back. 60 seconds ahead is
    // tolerated, 86400 (a day) is not. Text that is no number must not lock the player out, so it
    // counts like a missing guard.
    const Case cases[] = {
        {"first launch", "", true},
        {"seen earlier", std::to_string(now - 86400), true},
        {"within the slack", std::to_string(now + 60), true},
        {"moved back a day", std::to_string(now + 86400), false},
        {"unreadable guard", "yesterday", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore prefs(dataDir_);
        // The cases share one directory, so the guard left by the previous case has to go first.
        prefs.DeleteAll();
        if (!c.stored.empty()) prefs.SetString(WorldClock::kLatestSeenKey, c.stored);
        WorldClockSettings s;
        s.source = WorldClockSource::DeviceClock;
        WorldClock::Configure(s);
        WorldClock clock(&prefs);
        clock.Start();
        // No Poll is made here, unlike with the network source.
        EXPECT_TRUE(clock.Finished()) << "the device clock answers at once";
        EXPECT_EQ(!clock.Failed(), c.ok);
        const std::int64_t latest = std::stoll(prefs.GetString(WorldClock::kLatestSeenKey, "0"));
        if (c.ok) {
            EXPECT_GE(latest, now) << "the guard moves forward";
        }
        if (!c.ok) {
            EXPECT_EQ(std::to_string(latest), c.stored) << "a refused clock never moves the guard back";
        }
    }
}

TEST_F(WorldClockTest, HeadlessRunsUseTheSimulatedClockWhateverTheAddress) {
    // The first argument wins over a usable address, so a headless run makes no request. Without
    // it, an address in either of the other two places may be used; no address, or one with
    // another scheme, falls back to the device clock.
    const WorldClockSettings headless = WorldClock::ChooseSettings(true, "https://time.example", "");
    EXPECT_EQ(headless.source, WorldClockSource::Simulated);
    EXPECT_EQ(WorldClock::ChooseSettings(false, "", "").source, WorldClockSource::DeviceClock);
    // The closing slash is cut off.
    EXPECT_EQ(WorldClock::ChooseSettings(false, "", "http://127.0.0.1:9/").address, "http://127.0.0.1:9");
    EXPECT_EQ(WorldClock::ChooseSettings(false, "ftp://x", "").source, WorldClockSource::DeviceClock);
    WorldClock::Configure(headless);
    WorldClock clock(nullptr);
    clock.Start();
    EXPECT_EQ(clock.UnixSeconds(), WorldClock::kSimulatedStartUnix);
}

}  // namespace
}  // namespace brisal::testing
