/*
 * Builds one event store and shares it between the service that records reports, the uploader that
 * sends them on and an engine system that drives both. The upload address is settled before the
 * service goes in: a usable one yields an uploader, otherwise events stay in the store. From then
 * on the system polls the store and ticks the uploader at each frame end.
 */
#include "services/AnalyticsSetup.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/StorageModule.h"
#include "services/AnalyticsStore.h"
#include "services/AnalyticsUploader.h"

namespace brisal {
namespace {

class AnalyticsSystem : public EngineSystem {
public:
    AnalyticsSystem(std::shared_ptr<EventStore> store, std::unique_ptr<AnalyticsUploader> uploader)
        : store_(std::move(store)), uploader_(std::move(uploader)) {}
    void OnFrameEnd() override {
        store_->Poll();
        if (uploader_) uploader_->Tick(Time::unscaledTime());
    }

private:
    std::shared_ptr<EventStore> store_;
    std::unique_ptr<AnalyticsUploader> uploader_;
};

std::string UploadAddress(Engine& engine, const std::string& flag) {
    std::string url = flag;
    // The flag wins over the preference, which is read when the flag is empty: a flag of "off"
    // gives no uploader even if the preference holds an address.
    if (url.empty())
        if (StorageModule* storage = engine.GetSystem<StorageModule>())
            url = storage->storage().Preferences().GetString(kAnalyticsUrlPreference, "");
    if (url.empty() || url == "off") return {};
    HttpAddress parsed;
    if (!ParseHttpAddress(url, parsed)) {
        Log::Warning("Analytics upload: \"{}\" is not an http or https address; events are only kept locally",
                     url.substr(0, 200));
        return {};
    }
    // Parsing served as a check; the text itself goes on to the uploader.
    return url;
}

}  // namespace

void InstallAnalytics(Engine& engine, const std::string& dataDir, const std::string& url) {
    auto store = std::make_shared<EventStore>(dataDir + "/" + kAnalyticsStoreFile);
    std::unique_ptr<AnalyticsUploader> uploader;
    // In the browser build the uploader's requests are refused and it keeps backing off.
    if (const std::string address = UploadAddress(engine, url); !address.empty())
        uploader = std::make_unique<AnalyticsUploader>(store, address);
    Analytics::SetService(std::make_shared<EventStoreAnalytics>(store));
    engine.AddSystem(std::make_unique<AnalyticsSystem>(store, std::move(uploader)));
}

}  // namespace brisal
