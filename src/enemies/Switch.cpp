/*
 * Wears down a switch's health by two routes and acts on its death. Bullets arrive through
 * OnTriggerEnter, other weapons through the HitSwitch rule that OnCreate hands to WeaponHits; both
 * routes ignore a switch whose health is already at or below zero. OnDestroyed then opens the
 * gate, frees the animals, explodes and destroys the object. Gate and animals are reached by
 * method name, so the strings sent here must match the names their types register.
 */
#include "enemies/Switch.h"

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "shared/GameObjectManager.h"
#include "weapons/Bullet.h"
#include "weapons/WeaponHits.h"

namespace brisal {
namespace {

// The first component in the subtree (depth first, the object itself first) that has the
// method; true when one answered.
bool CallFirst(Object& root, std::string_view method) {
    // A component that is inactive or does not answer is passed over, and the search goes on to
    // the children.
    for (const auto& c : root.components())
        if (c->IsActiveAndEnabled() && c->CallMethod(method)) return true;
    for (Transform* child : root.transform().children())
        if (CallFirst(child->object(), method)) return true;
    return false;
}

// How the ship's missiles, bombs and airstrike reach a switch: through the switch on the object
// struck or on the model it is a part of.
SwitchHitResult HitSwitch(Object& target, float damage) {
    Switch* s = target.GetComponent<Switch>();
    if (!s) s = target.GetComponentInParent<Switch>();
    if (!s) return {};
    // Whether the switch was alive is read before the damage, which may kill it: with health 3 and
    // damage 5 the result says alive before and dead after.
    SwitchHitResult result{!s->IsDead(), false, s->IsGenerator()};
    s->Damage(damage);
    // Reading the switch again relies on Destroy leaving the component in memory until this call
    // is over.
    result.isDead = s->IsDead();
    return result;
}

}  // namespace

void Switch::OnCreate() {
    WeaponHits::SetSwitchRule(HitSwitch);
}

void Switch::Damage(float dmg) {
    if (IsDead()) return;
    health -= dmg;
    if (IsDead()) OnDestroyed();
}

void Switch::OnTriggerEnter(Collider& other) {
    HitByBullet(other.object());
}

void Switch::HitByBullet(Object& other) {
    if (IsDead() || !other.CompareTag("Bullet")) return;  // enemy fire does not harm switches
    const Bullet* bullet = other.GetComponent<Bullet>();
    if (!bullet) return;
    // Health is lowered here rather than through Damage, so the generator count below applies to
    // bullets alone.
    health -= static_cast<float>(bullet->damage);
    if (!IsDead()) return;
    OnDestroyed();
    if (IsGenerator())
        if (PlayerStats* stats = PlayerStats::instance()) stats->data.destroyedGeneratorGuns.Add(1);
}

void Switch::OnDestroyed() {
    if (IsGenerator())
        if (AchievementsManager* a = AchievementsManager::instance()) a->data.destroyedGenerators.Add(1);
    if (IsGateControl()) openGate();
    if (IsGenerator()) releaseAnimals();
    if (explosionTemplate) {
        if (Object* fx =
                GameObjectManager::Spawn(explosionTemplate, transform().position(), Quat(1, 0, 0, 0))) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, kExplosionSeconds);
        }
    }
    Destroy(&object());
}

void Switch::openGate() {
    Object* gate = controllingGate.Get();
    // IsGateControl is true for a non-empty path even when the object no longer exists, so the
    // gate can be null here; the counters then stay unchanged.
    if (!gate) {
        Log::Warning("Switch {}: the gate it controls ({}) is gone", name(), controllingGate.path());
        return;
    }
    gate->SendMessage("openGate");
    if (PlayerStats* stats = PlayerStats::instance()) stats->data.destroyedGates.Add(1);
    if (AchievementsManager* a = AchievementsManager::instance()) a->data.destroyedGates.Add(1);
}

void Switch::releaseAnimals() {
    // A missing chamber is skipped rather than ending the loop, so the remaining ones are still
    // opened.
    for (const ObjectRef& chamber : controllingAnimals) {
        Object* c = chamber.Get();
        if (!c) {
            Log::Warning("Switch {}: chamber {} is gone; nothing to free there", name(), chamber.path());
            continue;
        }
        if (!CallFirst(*c, "releaseAnimal"))
            Log::Info("Switch {}: chamber {} holds no animal", name(), c->name());
    }
}

void RegisterSwitchFields() {
    TypeRegistry::Get()
        .Component<Switch>("Switch")
        .Field("controllingGate", &Switch::controllingGate)
        .Field("controllingAnimals", &Switch::controllingAnimals)
        .Field("explosionTemplate", &Switch::explosionTemplate)
        .Field("health", &Switch::health)
        .Method("RestoreMaterials", &Switch::RestoreMaterials)
        .Method("OnDestroyed", &Switch::OnDestroyed)
        .Method("openGate", &Switch::openGate)
        .Method("releaseAnimals", &Switch::releaseAnimals);
}

}  // namespace brisal
