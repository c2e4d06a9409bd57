#pragma once
// Connects the analytics reports to the desktop build's service: the local event store in the
// data folder and, when an address is given (the --analytics-url flag, else the preference
// "AnalyticsUploadUrl"), the uploader. Both are polled at the end of every frame by an engine
// system, so their answers arrive on the main thread.

#include <string>

namespace brisal {

class Engine;

inline constexpr const char* kAnalyticsUrlPreference = "AnalyticsUploadUrl";
inline constexpr const char* kAnalyticsStoreFile = "analytics.sqlite";

// url empty: the preference decides; "off" there or here: no uploader.
void InstallAnalytics(Engine& engine, const std::string& dataDir, const std::string& url);

}  // namespace brisal
