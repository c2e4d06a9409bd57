#pragma once
// The analytics service of the desktop build: every event goes into the local event store
// (<data dir>/analytics.sqlite) as its name and a JSON object of its values, and, when an address
// is set, an uploader sends what is not sent yet in batches to a collector.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/storage/EventStore.h"
#include "services/Analytics.h"

namespace brisal {

// The values of an event as the JSON object the store keeps.
std::string AnalyticsValuesJson(const AnalyticsEvent& event);

class EventStoreAnalytics : public AnalyticsService {
public:
    explicit EventStoreAnalytics(std::shared_ptr<EventStore> store) : store_(std::move(store)) {}
    bool Report(const AnalyticsEvent& event) override;

private:
    std::shared_ptr<EventStore> store_;
};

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
