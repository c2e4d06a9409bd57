#pragma once
// How the ship's missiles, bombs and airstrike hurt what they meet: an object tagged "Enemy" through
// its Enemy component (on the object, below it, or on the model it is a part of), an object tagged
// "Switch" through the switches' own damage rule. An "Enemy" without an Enemy anywhere takes
// nothing; a switch hit before any switch rule is registered takes nothing either.

#include <functional>
#include <string>

namespace brisal {

class Enemy;
class Object;

// What one hit did to a switch, as the switch reports it.
struct SwitchHitResult {
    bool wasIntact = false;  // not destroyed before the hit
    bool isDead = false;     // destroyed after it
    bool isGenerator = false;
    // The hit destroyed a generator switch (the statistics count these by weapon).
    bool DestroyedGenerator() const { return wasIntact && isDead && isGenerator; }
};

class WeaponHits {
public:
    using SwitchRule = std::function<SwitchHitResult(Object& target, float damage)>;

    // The switches register how a hit reaches them; replaced for the current engine.
    static void SetSwitchRule(SwitchRule rule);

    static Enemy* FindEnemy(const Object& struck);
    // Hurts an enemy or a switch; true when the hit destroyed a generator switch.
    static bool Damage(Object& target, float damage, const std::string& label);
};

}  // namespace brisal
