/*
 * Lets a level trade a limited store of seconds for two reduced speed factors, which other code
 * reads through static getters that fall back to 1. Two named routines work on the shared store,
 * duration: one spends it while slow motion is on, the other fills it up afterwards. Starting
 * stops both routines before launching the spending one, and ending stops the spending before a
 * refill may begin, so the two do not pull on the store together. Starting and both loops need a
 * living ship.
 */
#include "ship/SlowMotion.h"

#include <algorithm>
#include <optional>

#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "shared/SingleInstance.h"
#include "shared/TutorialState.h"
#include "ship/Player.h"
#include "ship/ScreenParticles.h"

namespace brisal {
namespace {

constexpr const char* kTickRoutine = "SlowMotionTick";
constexpr const char* kRefillRoutine = "SlowMotionRefill";

// Calls SetActive only on a real change, so the update on each tick does not switch the same
// object on again; an empty reference is skipped.
void SetShown(const ObjectRef& ref, bool shown) {
    if (Object* o = ref.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

SlowMotion* SlowMotion::instance() {
    return SingleInstance<SlowMotion>::Get();
}

float SlowMotion::playerSpeed() {
    const SlowMotion* s = instance();
    return s ? s->playerSpeedMod : 1.f;
}

float SlowMotion::gameSpeed() {
    const SlowMotion* s = instance();
    return s ? s->gameSpeedMod : 1.f;
}

bool SlowMotion::isSlowMotionActive() {
    const SlowMotion* s = instance();
    return s && s->isActive;
}

// One per level scene: it goes with the scene rather than living across loads.
void SlowMotion::OnCreate() {
    SingleInstance<SlowMotion>::Claim(*this, false);
}

void SlowMotion::OnStart() {
    if (const std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData()) {
        // Zero or less is refused: with an empty bar as its maximum, slow motion could never
        // start. Without active ship data the preset maximum stays too.
        const int seconds = ship->GetSlowMotionValue();
        if (seconds > 0)
            MaxDuration = static_cast<float>(seconds);
        else
            Log::Warning("SlowMotion: the active ship has {} s of slow motion; keeping {} s", seconds,
                         MaxDuration);
    }
    duration = MaxDuration;
    HideHudEffects();
}

// The ship is looked up each time: the level generator makes it after this component started.
bool SlowMotion::ShipAlive() const {
    const Player* ship = Player::UserPlayer();
    return ship && !ship->isDead;
}

ScreenParticles* SlowMotion::Screen() {
    if (!_screen) _screen = Ref<ScreenParticles>(FindObjectOfType<ScreenParticles>());
    return _screen.Get();
}

void SlowMotion::OnSlowMotion() {
    if (!ShipAlive()) return;
    if (!isActive) {
        startSlowMotion();
        return;
    }
    endSlowMotion();
    onHighlightsRemoved.Raise();
}

void SlowMotion::startSlowMotion() {
    if (isActive || duration <= 0 || !ShipAlive()) return;
    Player* ship = Player::UserPlayer();
    SaturatingIncrement(ship->NumSloMoUsed);
    SaturatingIncrement(ship->NumSloMoUsedSinceGameStart);
    if (ScreenParticles* screen = Screen()) screen->OnStartSloMo();
    isActive = true;
    playerSpeedMod = slowMoPlayerSpeed;
    gameSpeedMod = slowMoGameSpeed;
    // The refill has to stop first, or it would hand back seconds while the tick takes them.
    StopRoutine(kRefillRoutine);
    StopRoutine(kTickRoutine);
    Log::Info("SlowMo active");
    onStarted.Raise();
    StartRoutine(kTickRoutine, Tick());
}

Routine SlowMotion::Tick() {
    // Each second is taken at the start of its wait: 3 goes to 2 at once, then 1, then 0, and the
    // loop leaves after the third wait, so 3 units last three seconds.
    while (duration > 0 && ShipAlive()) {
        // A tutorial shows slow motion without spending it.
        if (!TutorialState::IsRunning()) duration = std::clamp(duration - 1.f, 0.f, MaxDuration);
        UpdateHudEffects();
        co_await WaitSeconds(1.0);
    }
    endSlowMotion();
    onHighlightsRemoved.Raise();
    HideHudEffects();
}

void SlowMotion::endSlowMotion() {
    const bool wasActive = isActive;
    isActive = false;
    playerSpeedMod = gameSpeedMod = 1.f;
    StopRoutine(kTickRoutine);
    // Called while already off (a launcher's choosing state), it leaves a running refill alone:
    // a restart would hand out its first second again.
    if (wasActive || !IsRoutineRunning(kRefillRoutine)) StartRefill();
    HideHudEffects();
    if (!wasActive) return;
    if (ScreenParticles* screen = Screen()) screen->OnEndSloMo();
    Log::Info("SlowMo inactive");
    onEnded.Raise();
}

void SlowMotion::StartRefill() {
    StopRoutine(kRefillRoutine);
    if (IsActiveAndEnabled()) StartRoutine(kRefillRoutine, Refill());
}

Routine SlowMotion::Refill() {
    // The first second comes at once and the others one interval apart, at least 1 s. With an
    // interval of 5, an empty bar of 3 holds 1 immediately, 2 after 5 s and 3 after 10 s.
    while (duration < MaxDuration && ShipAlive()) {
        duration += 1.f;
        co_await WaitSeconds(static_cast<double>(std::max(tickInterval, 1)));
    }
    // Whole steps can overshoot: from 0.5 in a bar of 3 the steps reach 3.5, which is cut back
    // here.
    duration = std::min(duration, MaxDuration);
}

void SlowMotion::OnShipSetup() {
    // A refill ends when it finds no living ship, so the ship's set-up is the moment to try again.
    if (!isActive && !IsRoutineRunning(kRefillRoutine)) StartRefill();
}

void SlowMotion::incDuration(float seconds) {
    // Negative seconds take time away; the result stays between empty and full.
    duration = std::clamp(duration + seconds, 0.f, MaxDuration);
}

void SlowMotion::UpdateHudEffects() {
    // With a bar of 3 the border is 1.5, so 2 left still counts as plenty and 1 does not.
    const bool plenty = duration >= MaxDuration * 0.5f;
    SetShown(uiParticlesOver50, plenty);
    SetShown(uiParticlesBelow50, !plenty);
}

void SlowMotion::HideHudEffects() {
    SetShown(uiParticlesOver50, false);
    SetShown(uiParticlesBelow50, false);
}

}  // namespace brisal
