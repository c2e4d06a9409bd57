#pragma once
// The airstrike, on the ship: no target to choose. Four missiles are dropped from above onto a
// point just ahead of the ship and burst where they land. Airstrikes are bought in the hangar and
// used up for good: each one spent is taken from the active ship's store.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Airstrike : public Component {
public:
    static constexpr float kAheadDistance = 8;  // along the world's forward axis
    static constexpr float kDropHeight = 10;    // above the target point
    static constexpr float kSpreadX = 1.5f, kSpreadZ = 0.2f;

    TemplateRef missileTemplate;
    int totalMissiles = 4;
    int totalBullets = 0;  // airstrikes left, from the active ship

    // The airstrike button: false when none is left.
    bool OnAirstrike();
    void launchAirstrike();
    void launchMissiles(const Vec3& targetPos);
    Vec3 TargetPoint() const { return transform().position() + Vec3(0, 0, kAheadDistance); }

    // Airstrikes launched since the ship was made (the autoplay summary may count them).
    int LaunchCount() const { return _launches; }

    void OnStart() override;

private:
    int _launches = 0;
};

// One missile of an airstrike: falls under gravity and, on its first contact, hurts every enemy
// and switch within splashRadius. It goes by itself after 30 seconds if it met nothing.
class AirstrikeMissile : public Component {
public:
    static constexpr float kLifetimeSeconds = 30;
    static constexpr float kBlastSeconds = 4;

    TemplateRef explosionTemplate;
    float splashDamage = 100;
    float splashRadius = 5;

    void Explode();
    bool HasExploded() const { return _exploded; }

    void OnStart() override;
    void OnContact(const Collision& collision) override;

private:
    bool _exploded = false;
};

void RegisterAirstrikeFields();

}  // namespace brisal
