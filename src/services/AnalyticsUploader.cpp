/*
 * Moves stored events to the collector one batch at a time, in a cycle from Idle through Reading
 * and Sending back to Idle. Tick starts a cycle once the wait is over, the store's answer builds
 * the request, and the response sets the next wait. A new read needs Idle, so two batches are not
 * in flight together.
 */
#include "services/AnalyticsUploader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace brisal {

AnalyticsUploader::AnalyticsUploader(std::shared_ptr<EventStore> store, std::string url)
    : store_(std::move(store)), url_(std::move(url)) {
    Log::Info("Analytics upload: sending events to {}", url_);
}

void AnalyticsUploader::Tick(double now) {
    // Kept before polling, since an answer delivered by the poll reckons its next attempt from
    // now_.
    now_ = now;
    http_.Poll();
    if (state_ != State::Idle || now < nextAttempt_ || !store_) return;
    state_ = State::Reading;
    store_->RequestUnsent(kBatchSize, [this](std::vector<StoredEvent> batch) { OnBatch(std::move(batch)); });
}

void AnalyticsUploader::OnBatch(std::vector<StoredEvent> batch) {
    if (batch.empty()) {
        state_ = State::Idle;
        nextAttempt_ = now_ + kIdleSeconds;
        return;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const StoredEvent& e : batch) {
        // Parsed without exceptions: params that are broken or not an object go out as {}, so one
        // bad record cannot hold up its batch.
        nlohmann::json params = nlohmann::json::parse(e.params, nullptr, false);
        if (params.is_discarded() || !params.is_object()) params = nlohmann::json::object();
        events.push_back(
            {{"id", e.id}, {"time", e.time}, {"frame", e.frame}, {"name", e.name}, {"params", params}});
    }
    HttpRequest request;
    request.method = "POST";
    request.url = url_;
    request.body = nlohmann::json{{"game", "brisal"}, {"events", events}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.timeoutSeconds = 10.0;
    request.maxResponseBytes = 4096;  // the answer is only looked at for its status
    // Copied out for the callback, which may run after the batch is gone; the last id stands for
    // the whole batch in MarkSent.
    const std::int64_t lastId = batch.back().id;
    const std::size_t count = batch.size();
    state_ = State::Sending;
    http_.Send(std::move(request),
               [this, lastId, count](const HttpResponse& response) { OnAnswer(response, lastId, count); });
}

void AnalyticsUploader::OnAnswer(const HttpResponse& response, std::int64_t lastId, std::size_t count) {
    state_ = State::Idle;
    if (response.Ok()) {
        store_->MarkSent(lastId);
        if (failureLogged_) Log::Info("Analytics upload: {} answers again", url_);
        failureLogged_ = false;
        backoff_ = kFirstBackoffSeconds;
        if (batchesSent_ < INT32_MAX) ++batchesSent_;
        // A full batch suggests more are waiting: the next goes at once.
        nextAttempt_ = count >= kBatchSize ? now_ : now_ + kIdleSeconds;
        return;
    }
    if (failures_ < INT32_MAX) ++failures_;
    if (!failureLogged_) {
        const std::string why =
            response.error.empty() ? "status " + std::to_string(response.status) : response.error;
        Log::Warning("Analytics upload: {} failed ({}); the events wait and it tries again later", url_, why);
        failureLogged_ = true;
    }
    // The current wait is used before it doubles: 2, 4, 8 and so on to 256, then min(512, 300)
    // caps it at 300. Success sets it back to 2.
    nextAttempt_ = now_ + backoff_;
    backoff_ = std::min(backoff_ * 2, kMostBackoffSeconds);
}

}  // namespace brisal
