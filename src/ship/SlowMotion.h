#pragma once
// Slow motion: a store of whole seconds the player spends to slow the world. While it runs, the
// ship, the camera, steering and the player's projectiles multiply their speed by playerSpeed()
// (0.4) and enemies, their fire, gates and animated obstacles by gameSpeed() (0.2); both are 1
// otherwise. The engine's global time scale is never touched.
//
// Two routines, never more than one of each: the tick spends a second at once and then one every
// second until the store is empty or the ship dies; the refill puts a second back at once and then
// one every tickInterval seconds up to the capacity while the ship lives. The ship restarts the
// refill at each set-up (the start and every continue), since a death stops it.
//
// Listeners: the ability panel opens on onStarted; the target highlighter clears its marks on
// onHighlightsRemoved (the toggle off, or the store running dry).

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

namespace brisal {

class Player;
class ScreenParticles;

class SlowMotion : public Component {
public:
    static constexpr float kDefaultCapacity = 10.f;

    // The capacity in seconds: the active ship's slow-motion value, 10 without ship data.
    float MaxDuration = kDefaultCapacity;
    int tickInterval = 5;  // seconds between two refill steps
    float slowMoPlayerSpeed = 0.4f;
    float slowMoGameSpeed = 0.2f;
    // Shown over the slow-motion control while it runs: one with at least half the store left,
    // the other below half.
    ObjectRef uiParticlesOver50;
    ObjectRef uiParticlesBelow50;
    float duration = kDefaultCapacity;  // seconds left
    float playerSpeedMod = 1.f;
    float gameSpeedMod = 1.f;
    bool isActive = false;

    Signal<> onStarted;
    Signal<> onEnded;
    Signal<> onHighlightsRemoved;

    static SlowMotion* instance();
    // 1 when there is no slow-motion component in the scene.
    static float playerSpeed();
    static float gameSpeed();
    static bool isSlowMotionActive();

    float remainingTime() const { return duration; }
    // The control's toggle: nothing while the ship is dead.
    void OnSlowMotion();
    // Nothing with no time left or no living ship.
    void startSlowMotion();
    // Also what launching a missile, a bomb or the airstrike calls; while inactive it only makes
    // sure a refill runs.
    void endSlowMotion();
    // Adds (or with a negative value takes) time, kept within [0, capacity].
    void incDuration(float seconds);
    // The ship's set-up: a death stopped the refill, so it starts again (unless slow motion runs).
    void OnShipSetup();

    void OnCreate() override;
    void OnStart() override;

private:
    Routine Tick();
    Routine Refill();
    void StartRefill();
    void UpdateHudEffects();
    void HideHudEffects();
    bool ShipAlive() const;
    ScreenParticles* Screen();

    Ref<ScreenParticles> _screen;
};

}  // namespace brisal
