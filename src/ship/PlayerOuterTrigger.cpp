/*
 * Counts near misses as objects pass through the trigger. Entering puts an object in ids and
 * starts its forget timer; leaving while still in ids counts it and moves it to idsMarked. A touch
 * takes it out of ids, so the exit that follows counts nothing. Trigger events are ignored until
 * OnStart has run.
 */
#include "ship/PlayerOuterTrigger.h"

#include <algorithm>

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "platform/engine/Saturating.h"
#include "platform/physics/Collider.h"

namespace brisal {

bool PlayerOuterTrigger::Has(const std::vector<Ref<Object>>& list, const Object* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<Object>& r) { return r.Get() == o; });
}

// Empty references go too, so each removal also clears entries whose object no longer exists.
void PlayerOuterTrigger::Remove(std::vector<Ref<Object>>& list, const Object* o) {
    std::erase_if(list, [o](const Ref<Object>& r) { return !r || r.Get() == o; });
}

void PlayerOuterTrigger::OnStart() {
    ids.clear();
    idsMarked.clear();
    _started = true;
}

void PlayerOuterTrigger::Deregister(Object& o) {
    _dodgeByObject.erase(&o);
    Remove(idsMarked, &o);
}

void PlayerOuterTrigger::OnPlayerCollision(const Object& other) {
    Remove(ids, &other);
}

void PlayerOuterTrigger::OnTriggerEnter(Collider& other) {
    if (!_started) return;
    Object* o = &other.object();
    if (Has(ids, o) || Has(idsMarked, o)) return;
    ids.emplace_back(o);
    StartRoutine(ForgetLater(Ref<Object>(o)));
}

// The raw pointer is taken before the wait because the reference may be empty afterwards; it is
// only compared, never dereferenced. An object still inside after 10 seconds is forgotten as well,
// so its exit counts nothing.
Routine PlayerOuterTrigger::ForgetLater(Ref<Object> o) {
    const Object* key = o.Get();
    co_await WaitSeconds(kForgetSeconds);
    Remove(ids, key);
    Remove(idsMarked, key);
}

void PlayerOuterTrigger::OnTriggerExit(Collider& other) {
    if (!_started) return;
    const Object* o = &other.object();
    if (!Has(ids, o)) return;
    // The registered kind is looked up before the tag, so a registered object also tagged
    // "Building" counts once, under its kind.
    if (const DodgeKind* kind = RegisteredDodge(*o)) {
        CountDodge(*kind);
    } else if (o->CompareTag("Building")) {
        SaturatingIncrement(_dodges);
        if (PlayerStats* stats = PlayerStats::instance()) stats->data.dodgedBuildings.Add(1);
        if (AchievementsManager* a = AchievementsManager::instance()) a->data.dodgedBuildings.Add(1);
    } else {
        Remove(ids, o);
        return;
    }
    idsMarked.emplace_back(const_cast<Object*>(o));
    Remove(ids, o);
}

// The dodge total rises even when no stats or achievements instance exists.
void PlayerOuterTrigger::CountDodge(DodgeKind kind) {
    SaturatingIncrement(_dodges);
    PlayerStats* stats = PlayerStats::instance();
    AchievementsManager* achievements = AchievementsManager::instance();
    switch (kind) {
        case DodgeKind::Missile:
            if (stats) stats->data.dodgedMissiles.Add(1);
            if (achievements) achievements->data.dodgedMissiles.Add(1);
            break;
        case DodgeKind::Orb:
            if (stats) stats->data.dodgedOrbs.Add(1);
            break;
        case DodgeKind::UFO:
            if (stats) stats->data.dodgedUFOs.Add(1);
            break;
        case DodgeKind::Tree:
            if (stats) stats->data.dodgedTrees.Add(1);
            if (achievements) achievements->data.dodgedTrees.Add(1);
            break;
    }
}

}  // namespace brisal
