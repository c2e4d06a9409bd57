#pragma once
// A tree standing in a chunk. The ship knocks it away on contact (its rigid body loses its
// constraints and takes an impulse away from the ship); passed closely without a touch, it counts
// as a dodge through the ship's outer trigger, with which it registers while enabled.

#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Rigidbody;
struct Collision;

class Tree : public Component {
public:
    static constexpr float kKnockImpulse = 5;

    // The tree registered for that object; false (and tree left alone) when there is none.
    static bool TryGetTree(const Object& object, Tree*& tree);
    static int Count() { return static_cast<int>(_trees.size()); }

    // Called by the ship on contact.
    void PlayerCollision(const Collision& collision);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool InMainMenu();

    // Every tree that exists, by its object; emptied as trees are destroyed and when the engine goes.
    static inline std::unordered_map<const Object*, Tree*> _trees;
    Ref<Rigidbody> _rigidBody;
};

void RegisterTreeType();

}  // namespace brisal
