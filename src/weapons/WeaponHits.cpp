/*
 * Routes a hit by the target's tag: enemies take it through their component, switches through a
 * callback held in one static slot.
 */
#include "weapons/WeaponHits.h"

#include "enemies/Enemy.h"
#include "platform/engine/Object.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

WeaponHits::SwitchRule& Rule() {
    static WeaponHits::SwitchRule rule;
    return rule;
}

}  // namespace

void WeaponHits::SetSwitchRule(SwitchRule rule) {
    // The slot is static and outlives an engine, so teardown empties it.
    EngineStatics::ResetAtTeardown(&Rule(), [] { Rule() = nullptr; });
    Rule() = std::move(rule);
}

Enemy* WeaponHits::FindEnemy(const Object& struck) {
    if (Enemy* e = struck.GetComponent<Enemy>()) return e;
    if (Enemy* e = struck.GetComponentInChildren<Enemy>()) return e;
    return struck.GetComponentInParent<Enemy>();
}

bool WeaponHits::Damage(Object& target, float damage, const std::string& label) {
    if (target.CompareTag("Enemy")) {
        // A killed enemy still yields false.
        if (Enemy* enemy = FindEnemy(target); enemy && !enemy->isDead) enemy->OnDamage(damage, label);
        return false;
    }
    // Calling an empty std::function throws, hence the check.
    if (target.CompareTag("Switch") && Rule()) return Rule()(target, damage).DestroyedGenerator();
    return false;
}

}  // namespace brisal
