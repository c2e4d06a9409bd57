#pragma once
// The wide trigger around the ship that counts near misses. An object that enters it and leaves
// again without touching the ship is a dodge: a building by its tag, trees, missiles, orbs and
// saucers by the kind they registered while enabled. An object counts once, and again only after
// 10 seconds have passed since it first entered.

#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"

namespace brisal {

class PlayerOuterTrigger : public Component {
public:
    enum class DodgeKind { Missile, Orb, UFO, Tree };
    static constexpr float kForgetSeconds = 10.f;

    void RegisterMissle(Object& o) { _dodgeByObject[&o] = DodgeKind::Missile; }
    void RegisterOrb(Object& o) { _dodgeByObject[&o] = DodgeKind::Orb; }
    void RegisterUFO(Object& o) { _dodgeByObject[&o] = DodgeKind::UFO; }
    void RegisterTree(Object& o) { _dodgeByObject[&o] = DodgeKind::Tree; }
    void Deregister(Object& o);

    // The dodge an object counts as, or null when it has none registered.
    const DodgeKind* RegisteredDodge(const Object& o) const {
        auto it = _dodgeByObject.find(&o);
        return it == _dodgeByObject.end() ? nullptr : &it->second;
    }
    int RegisteredCount() const { return static_cast<int>(_dodgeByObject.size()); }

    // The ship touched the object: it is no dodge.
    void OnPlayerCollision(const Object& other);
    // Dodges counted since this trigger started (for tests and the bot's summary).
    int DodgesCounted() const { return _dodges; }

    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool Has(const std::vector<Ref<Object>>& list, const Object* o);
    static void Remove(std::vector<Ref<Object>>& list, const Object* o);
    void CountDodge(DodgeKind kind);
    Routine ForgetLater(Ref<Object> o);

    bool _started = false;
    std::vector<Ref<Object>> ids;        // inside the volume, not touched
    std::vector<Ref<Object>> idsMarked;  // already counted
    // Entries leave when their object is disabled, before it can be destroyed.
    std::unordered_map<const Object*, DodgeKind> _dodgeByObject;
    int _dodges = 0;
};

}  // namespace brisal
