#pragma once
// The analytics service of the desktop build: every event goes into the local event store
// (<data dir>/analytics.sqlite) as its name and a JSON object of its values (AnalyticsUploader
// sends them on when an address is set).

#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace brisal
