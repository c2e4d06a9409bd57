#pragma once
// The daily reward's world time, fetched once per launch (the main menu and the intro ask for it)
// from the platform's world clock on an object kept across scenes, which polls the fetch each
// frame and goes away when it ends. The fetched time is then carried forward by the game's
// unscaled clock, so a long session's claims and countdowns stay true without a second fetch.

#include <memory>

#include "platform/engine/Component.h"
#include "shared/DateTime.h"

namespace brisal {

class WorldClock;

class DailyRewardsInitialise : public Component {
public:
    static constexpr const char* kObjectName = "DailyRewardManager";

    static void FetchWorldTime();
    static bool FetchStarted() { return _didFetch; }
    // True once the fetch ended, either way.
    static bool FetchFinished() { return s_finished; }
    static bool DailyRewardsAvailable() { return s_available; }
    // The time the fetch answered (UTC).
    static DateTime FetchedWorldTime() { return s_fetched; }
    // The fetched time carried forward to this frame; the minimum date when nothing was fetched.
    static DateTime WorldNow();
    // The device's UTC; in a headless run (the simulated clock) the simulated time instead, so
    // nothing a run decides depends on the wall clock.
    static DateTime DeviceNow();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Begin();
    void End();

    std::unique_ptr<WorldClock> _clock;
    static inline bool _didFetch = false;
    static inline bool s_finished = false;
    static inline bool s_available = false;
    static inline DateTime s_fetched;
    static inline double s_fetchedAtUnscaled = 0;
};

void RegisterDailyRewardsInitialiseType();

}  // namespace brisal
