#pragma once
// An enemy gun (turrets and saucers): while its owner says the ship is in range it fires a bullet
// or an enemy missile from every fire point each 1 / fireRate seconds, slowed with the game. A shot
// within 20 degrees of the ship is aimed straight at it. Each bullet costs one unit of ammunition
// (a negative starting amount means unlimited). With a shooting duration the gun alternates firing
// and resting. Its bullets that fly out of range are left to fade and taken back 5 seconds later.
// A gun with a warning holds its first shot each time the ship comes into range for warningSeconds
// (slowed with the game) and shows its warning object meanwhile: a charge glow with its hum, so a
// player sees and hears what is about to fire.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "weapons/FireFormation.h"

namespace brisal {

class Bullet;

class AutoFire : public Component {
public:
    static constexpr float kAimToleranceDegrees = 20.f;
    static constexpr float kSpentFadeSeconds = 5.f;

    TemplateRef bulletProjectile;
    float fireRate = 2;
    int totalBullets = 50;
    int capacity = 50;
    float fireRange = 20;
    bool inRange = false;
    float shootingDuration = -1;
    float pauseDuration = 1;
    float bulletSpeed = 15;
    bool isPaused = false;
    bool enableShooting = true;
    bool isInfinite = false;
    std::vector<Ref<Bullet>> bullets;
    Ref<Object> parentObj;
    Ref<FireFormation> fireFormation;
    float accumulator = 0;
    float warningSeconds = 0;   // 0: no warning
    std::string warningObject;  // name of the child shown while the gun warns
    static constexpr float kMaxWarningSeconds = 10.f;

    bool IsWarning() const { return _warned >= 0 && _warned < warningSeconds; }

    void OnPause(bool paused) { isPaused = paused; }
    // Fires one volley now if the gun may (the physics step calls it when due).
    void Fire();

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    std::vector<FirePoint> _points;  // reused for every query
    bool _scenery = false;           // a front-end scenery gun: never fires
    Routine FireCycle();
    void RetireOutOfRange();
    // Advances the warning; true once the gun may fire (no warning, or the warning is over).
    bool Warned();
    void ShowWarning(bool show);

    Ref<Object> _warning;
    float _warned = -1;  // seconds warned since the ship came into range; -1 while out of range
};

void RegisterAutoFireFields();

}  // namespace brisal
