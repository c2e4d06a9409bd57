#pragma once
// The wide trigger around the ship that notices what it flies close past (dodged buildings, trees,
// missiles). For now it keeps the register of what kind of dodge each nearby hazard counts as
// (trees, missiles, orbs and saucers register while enabled); the counting itself comes with
// collisions and damage.

#include <unordered_map>

#include "platform/engine/Component.h"

namespace brisal {

class PlayerOuterTrigger : public Component {
public:
    enum class DodgeKind { Missile, Orb, UFO, Tree };

    void RegisterMissle(Object& o) { _dodgeByObject[&o] = DodgeKind::Missile; }
    void RegisterOrb(Object& o) { _dodgeByObject[&o] = DodgeKind::Orb; }
    void RegisterUFO(Object& o) { _dodgeByObject[&o] = DodgeKind::UFO; }
    void RegisterTree(Object& o) { _dodgeByObject[&o] = DodgeKind::Tree; }
    void Deregister(Object& o) { _dodgeByObject.erase(&o); }

    // The dodge an object counts as, or null when it has none registered.
    const DodgeKind* RegisteredDodge(const Object& o) const {
        auto it = _dodgeByObject.find(&o);
        return it == _dodgeByObject.end() ? nullptr : &it->second;
    }
    int RegisteredCount() const { return static_cast<int>(_dodgeByObject.size()); }

private:
    // Entries leave when their object is disabled, before it can be destroyed.
    std::unordered_map<const Object*, DodgeKind> _dodgeByObject;
};

}  // namespace brisal
