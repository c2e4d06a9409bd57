#include "rewards/DailyRewardsInitialise.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/WorldClock.h"
#include "platform/storage/StorageModule.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

DateTime FromUnix(std::int64_t unixSeconds) {
    return DateTime::FromCivil(1970, 1, 1).AddSeconds(unixSeconds);
}

}  // namespace

void DailyRewardsInitialise::FetchWorldTime() {
    if (_didFetch) return;
    EngineStatics::ResetAtTeardown(&_didFetch, [] {
        _didFetch = false;
        s_finished = false;
        s_available = false;
        s_fetched = DateTime();
        s_fetchedAtUnscaled = 0;
    });
    Object* holder = Engine::Get().CreateObject(kObjectName);
    DontDestroyOnLoad(holder);
    Log::Info("Fetching world time for Daily Rewards...");
    _didFetch = true;
    holder->AddComponent<DailyRewardsInitialise>()->Begin();
}

DateTime DailyRewardsInitialise::WorldNow() {
    if (!s_available) return DateTime::MinValue();
    const double since = std::max(0.0, Time::unscaledTime() - s_fetchedAtUnscaled);
    return s_fetched.AddSeconds(static_cast<std::int64_t>(since));
}

DateTime DailyRewardsInitialise::DeviceNow() {
    if (WorldClock::Settings().source == WorldClockSource::Simulated)
        return FromUnix(WorldClock::kSimulatedStartUnix)
            .AddSeconds(static_cast<std::int64_t>(Time::unscaledTime()));
    return DateTime::UtcNow();
}

void DailyRewardsInitialise::Begin() {
    PreferenceStore* prefs = Engine::Get().GetSystem<StorageModule>() ? &Prefs() : nullptr;
    _clock = std::make_unique<WorldClock>(prefs);
    _clock->Start();
    if (_clock->Finished()) End();
}

void DailyRewardsInitialise::OnUpdate() {
    if (!_clock || _clock->Finished()) return;
    _clock->Poll();
    if (_clock->Finished()) End();
}

void DailyRewardsInitialise::End() {
    s_finished = true;
    s_available = !_clock->Failed();
    if (s_available) {
        s_fetched = FromUnix(_clock->UnixSeconds());
        s_fetchedAtUnscaled = Time::unscaledTime();
    } else {
        Log::Warning("Daily rewards: no trusted time this launch ({})", _clock->Error());
    }
    Destroy(&object());
}

void DailyRewardsInitialise::OnDestroy() {
    // A holder gone before its answer (the engine torn down) leaves the launch without a time.
    _clock.reset();
}

void RegisterDailyRewardsInitialiseType() {
    TypeRegistry::Get().Component<DailyRewardsInitialise>("DailyRewardsInitialise");
}

}  // namespace brisal
