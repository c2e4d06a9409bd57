#include "services/AnalyticsStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "shared/DateTime.h"

namespace brisal {
namespace {

std::string UtcStampNow() {
    return DateTime::UtcNow().ToIso();
}

}  // namespace

std::string AnalyticsValuesJson(const AnalyticsEvent& event) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : event.values)
        std::visit([&values, &k = key](const auto& v) { values[k] = v; }, value);
    // Replaced, not thrown on: a name or value that is not UTF-8 cannot stop a report.
    return values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool EventStoreAnalytics::Report(const AnalyticsEvent& event) {
    return store_ &&
           store_->Append(event.name, AnalyticsValuesJson(event), UtcStampNow(), Time::frameCount());
}

}  // namespace brisal
