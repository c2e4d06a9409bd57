// The analytics event store and its uploader: the store's bounds and what it keeps across a
// restart, and the uploader against collectors on the loopback address (a good one, one that
// answers errors, one that stalls, one that closes mid-request). Nothing here leaves the machine.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "EngineFixture.h"
#include "platform/engine/Log.h"
#include "platform/storage/EventStore.h"
#include "services/Analytics.h"
#include "services/AnalyticsStore.h"
#include "services/AnalyticsUploader.h"

namespace brisal::testing {
namespace {

using namespace std::chrono_literals;

// A collector on 127.0.0.1 and a free port; its handler decides how it answers.
class Collector {
public:
    // Binding comes first so that the port is known, then the thread starts to listen. The
    // constructor returns only once the server runs, so a test can use Url() at once and the
    // destructor has a running server to stop.
    Collector() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~Collector() {
        // Raised before the server is stopped, so a handler inside Stall leaves within about one
        // slice. Otherwise join() would have to sit out the rest of a 12 second stall.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    httplib::Server& server() { return server_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    // Sleeps in slices of 10 ms and looks at the flag between them, so that a long stall can be
    // cut short.
    void Stall(std::chrono::milliseconds total) const {
        for (auto t = 0ms; t < total && !stopping_; t += 10ms) std::this_thread::sleep_for(10ms);
    }

private:
    httplib::Server server_;
    int port_ = 0;
    // Atomic because the test's thread sets it while a handler on a server thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Counts rows through a connection of its own, so it sees only what the store has already
// committed; callers drain or close the store first. It returns -1 when the file cannot be opened
// or queried, so a failure is not mistaken for an empty table. The condition goes into the SQL as
// it stands, and the default of 1 matches every row.
int Rows(const std::string& file, const char* where = "1") {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const std::string sql = std::string("SELECT COUNT(*) FROM events WHERE ") + where;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    // SQLite wants the handle closed even when opening it failed, so this stands outside the
    // check.
    sqlite3_close(db);
    return n;
}

class AnalyticsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        dir_ = MakeTempDir("brisal-events-");
        file_ = dir_ + "/analytics.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Gives each event its loop number both as quantity and as frame, so a test can find a given
    // row again, such as frame 119 as the last of 120. Draining at the end makes the rows visible
    // to Rows().
    void Fill(EventStore& store, int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(store.Append("OnCollectedCoins", R"({"quantity":)" + std::to_string(i) + "}",
                                     "2027-01-04T00:00:00Z", i));
        store.Drain();
    }
    // Ticks the uploader on a pretend clock until done says so or the wall-clock limit passes;
    // returns the longest single tick.
    template <typename Done>
    std::chrono::microseconds Run(AnalyticsUploader& up, EventStore& store, Done done, double step = 0.5,
                                  std::chrono::milliseconds limit = 4000ms) {
        // Each round adds step to the pretend clock but sleeps only 2 ms, so waits of many seconds
        // pass quickly; the limit is in real time. Only Poll and Tick are timed, not the sleep.
        // The pretend clock is not set back between runs, so the uploader never sees time go
        // backwards.
        std::chrono::microseconds longest{0};
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until) {
            const auto t0 = std::chrono::steady_clock::now();
            store.Poll();
            up.Tick(clock_ += step);
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - t0));
            std::this_thread::sleep_for(2ms);
        }
        return longest;
    }
    std::string dir_, file_;
    double clock_ = 0;
    LogCapture log_;
};

TEST_F(AnalyticsStoreTest, TheStoreDropsTheOldestPastItsBoundsAndKeepsTheRestAcrossARestart) {
    struct Case {
        const char* what;
        EventStoreLimits limits;
        int appended;
    };
    // Each case has one tight bound, 50 rows or 2000 bytes, and leaves the other wide. The queue
    // limit of 1000 is well above the 120 events, so none is refused and any loss comes from the
    // bound under test.
    for (const Case& c : {Case{"rows", {50, 1 << 20, 1000}, 120}, Case{"bytes", {100000, 2000, 1000}, 120}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file_);
        log_.Clear();
        {
            EventStore store(file_, c.limits);
            Fill(store, c.appended);
            EXPECT_GT(store.Dropped(), 0u);
        }
        // The store has been closed by the end of the block above, so the file is complete when it
        // is counted.
        const int kept = Rows(file_);
        EXPECT_GT(kept, 0);
        EXPECT_LE(kept, 50) << "within the bound";
        EXPECT_EQ(Rows(file_, "frame = 119"), 1) << "the newest is kept";
        EXPECT_EQ(Rows(file_, "frame = 0"), 0) << "the oldest went first";
        EXPECT_EQ(log_.ContainsSubstring("dropping the oldest") ? 1 : 0, 1);

        // A second launch reads back what was not sent, oldest first.
        EventStore again(file_, c.limits);
        std::vector<StoredEvent> unsent;
        // The answer does not come from this call: Drain waits for the request to be worked off
        // and Poll then delivers the result, so both must run before unsent is read.
        again.RequestUnsent(1000, [&](std::vector<StoredEvent> b) { unsent = std::move(b); });
        again.Drain();
        again.Poll();
        ASSERT_EQ(static_cast<int>(unsent.size()), kept);
        EXPECT_LT(unsent.front().frame, unsent.back().frame);
    }
}

TEST_F(AnalyticsStoreTest, AFullQueueRefusesAndADamagedFileIsSetAside) {
    { std::ofstream(file_) << "this is no database, only words"; }
    // The queue holds three events here, while the row and byte bounds are far too wide to matter.
    EventStore store(file_, {100, 1 << 20, 3});
    store.Drain();
    store.Poll();  // the worker's log lines are written on this thread
    EXPECT_TRUE(store.Usable());
    EXPECT_TRUE(log_.ContainsSubstring("setting it aside"));
    int accepted = 0;
    for (int i = 0; i < 200; ++i) accepted += store.Append("e", "{}", "t", i) ? 1 : 0;
    store.Drain();
    // Three fit even if the worker takes nothing out meanwhile; how many more get in depends on
    // its speed. Only the sum is exact: each of the 200 calls is either accepted or counted as
    // refused.
    EXPECT_GE(accepted, 3);
    EXPECT_EQ(accepted + static_cast<int>(store.Refused()), 200);
}

TEST_F(AnalyticsStoreTest, TheUploaderSendsBatchesToAGoodCollectorAndMarksThemSent) {
    Collector collector;
    std::mutex m;
    std::vector<nlohmann::json> bodies;
    collector.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread, so the list is guarded here and again where the
        // test reads it.
        std::lock_guard lock(m);
        // With false as the last argument a bad body gives a discarded value instead of an
        // exception inside the handler.
        bodies.push_back(nlohmann::json::parse(req.body, nullptr, false));
        res.set_content("{}", "application/json");
    });
    auto store = std::make_shared<EventStore>(file_);
    Fill(*store, 120);
    AnalyticsUploader up(store, collector.Url());
    Run(up, *store, [&] { return up.batchesSent() >= 3; });
    // The sent marks must have reached the file before the rows are counted.
    store->Drain();
    EXPECT_EQ(up.batchesSent(), 3) << "50 + 50 + 20";
    EXPECT_EQ(Rows(file_, "sent = 0"), 0);
    std::lock_guard lock(m);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0]["game"], "brisal");
    EXPECT_EQ(bodies[0]["events"].size(), 50u);
    EXPECT_EQ(bodies[0]["events"][0]["name"], "OnCollectedCoins");
    // The oldest event leads the first batch, and its stored text arrives as a nested object, not
    // as a quoted string.
    EXPECT_EQ(bodies[0]["events"][0]["params"]["quantity"], 0);
}

TEST_F(AnalyticsStoreTest, FailingCollectorsKeepTheEventsAndBackOffWithoutHoldingAFrame) {
    struct Case {
        const char* what;
        std::function<void(const httplib::Request&, httplib::Response&, Collector&)> answer;
    };
    const Case cases[] = {
        {"errors", [](const httplib::Request&, httplib::Response& res, Collector&) { res.status = 503; }},
        {"stalls",
         [](const httplib::Request&, httplib::Response& res, Collector& c) {
             // Longer than the 4 seconds Run allows, so the answer cannot arrive while the ticks
             // are measured.
             c.Stall(12000ms);
             res.set_content("{}", "application/json");
         }},
        {"closes mid-answer",
         [](const httplib::Request&, httplib::Response& res, Collector&) {
             // Announces 1000 bytes and delivers 4, so the client can tell that the answer is cut
             // short although its status is good.
             res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                 sink.write("{\"ok", 4);
                 return false;  // the connection is dropped half-way
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file_);
        log_.Clear();
        Collector collector;
        collector.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
            c.answer(req, res, collector);
        });
        auto store = std::make_shared<EventStore>(file_);
        Fill(*store, 10);
        AnalyticsUploader up(store, collector.Url());
        const bool stalls = std::string(c.what) == "stalls";
        // A stalled request has not failed yet, so that case only waits until one is under way.
        // The others wait for two failures, because the first sets the starting backoff and only a
        // second one can raise it above that.
        const auto longest =
            Run(up, *store, [&] { return stalls ? up.sending() && clock_ > 2 : up.failures() >= 2; });
        EXPECT_LT(longest, 100ms) << "a tick never waits on the collector";
        store->Drain();
        EXPECT_EQ(Rows(file_, "sent = 0"), 10) << "nothing is lost or marked sent";
        EXPECT_EQ(up.batchesSent(), 0);
        if (!stalls) {
            EXPECT_GT(up.backoff(), AnalyticsUploader::kFirstBackoffSeconds);
            int lines = 0;
            for (const LogLine& l : log_.Lines())
                lines += l.text.find("Analytics upload:") != std::string::npos &&
                         l.text.find("failed") != std::string::npos;
            EXPECT_EQ(lines, 1) << "one line for a run of failures";
        }
    }
}

// A service that refuses every event: each name's refusal is logged once; a value the service
// cannot carry is logged once and sent as its default.
class RefusingService : public AnalyticsService {
public:
    std::vector<AnalyticsEvent> seen;
    // Records the event before refusing it, so the test can see exactly what was handed over.
    bool Report(const AnalyticsEvent& e) override {
        seen.push_back(e);
        return false;
    }
};

TEST_F(AnalyticsStoreTest, RefusedEventsAndBadValuesAreLoggedOncePerName) {
    EngineOptions eo;
    eo.assetDir = dir_;
    Engine engine(eo);
    auto service = std::make_shared<RefusingService>();
    Analytics::SetService(service);
    // Each round reports a rank up and then a game over, so seen[0] and seen[1] are the first of
    // each. The game over has an empty level and a distance that is not a number.
    for (int i = 0; i < 3; ++i) {
        Analytics::OnRankUp(2);
        Analytics::OnGameOver("", 0, std::nanf(""), 1);
    }
    EXPECT_EQ(log_.Count("Analytics: the service refused \"OnRankUp\" (logged once per event name)"), 1);
    EXPECT_EQ(log_.Count("Analytics: the service refused \"game_over\" (logged once per event name)"), 1);
    int bad = 0;
    for (const LogLine& l : log_.Lines()) bad += l.text.find("of event \"game_over\"") != std::string::npos;
    EXPECT_EQ(bad, 2) << "the missing level and the distance that is no number, once each";
    // All six reports reach the service: a refusal silences only later log lines, not later
    // events.
    ASSERT_EQ(service->seen.size(), 6u);
    // The bad values are replaced and the event is still delivered: the distance becomes 0 and the
    // empty level becomes "none".
    EXPECT_EQ(std::get<float>(*service->seen[1].Find("distance")), 0.f);
    EXPECT_EQ(std::get<std::string>(*service->seen[1].Find("level")), "none");
    EXPECT_EQ(AnalyticsValuesJson(service->seen[0]), R"({"rank":2})");
}

}  // namespace
}  // namespace brisal::testing
