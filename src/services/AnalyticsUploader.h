#pragma once
// The optional analytics uploader. Not in the browser build, which has no HTTP client of its own:
// there the events stay in the local store.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/storage/EventStore.h"

namespace brisal {

// Sends the store's unsent events as {"game":"brisal","events":[...]} POSTs, one batch at a time,
// through the engine's HTTP client (its own worker thread: a collector that stalls or never
// answers costs no frame anything). A failure waits longer each time (2 s doubling to 5 min); a
// success marks the batch sent. What waits is the store's, bounded there, and survives a restart.
class AnalyticsUploader {
public:
    static constexpr std::size_t kBatchSize = 50;
    static constexpr double kIdleSeconds = 5.0;
    static constexpr double kFirstBackoffSeconds = 2.0;
    static constexpr double kMostBackoffSeconds = 300.0;

    AnalyticsUploader(std::shared_ptr<EventStore> store, std::string url);
    // Call once a frame with a clock in seconds.
    void Tick(double now);

    int batchesSent() const { return batchesSent_; }
    int failures() const { return failures_; }
    bool sending() const { return state_ != State::Idle; }
    double backoff() const { return backoff_; }

private:
    enum class State { Idle, Reading, Sending };
    void OnBatch(std::vector<StoredEvent> batch);
    void OnAnswer(const HttpResponse& response, std::int64_t lastId, std::size_t count);

    std::shared_ptr<EventStore> store_;
    std::string url_;
    HttpClient http_;
    State state_ = State::Idle;
    double now_ = 0;
    double nextAttempt_ = 0;
    double backoff_ = kFirstBackoffSeconds;
    int batchesSent_ = 0;
    int failures_ = 0;
    bool failureLogged_ = false;
};

}  // namespace brisal
