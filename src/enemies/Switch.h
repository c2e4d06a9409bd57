#pragma once
// A target with a few hit points standing in a chunk. A gate switch opens the obstacle gate it
// controls; a generator switch powers animal chambers and frees their animals. Either is destroyed
// once, by the player's bullets or by any weapon through Damage.
//
// The switch lives below the level and the animals, so it reaches the gate and the animals by
// message: "openGate" on the gate object, "releaseAnimal" on the first thing in each chamber
// that answers it. A chamber with nothing left to free (an empty one, or one already freed) is
// passed over.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class Collider;

class Switch : public Component {
public:
    static constexpr float kExplosionSeconds = 4.f;

    ObjectRef controllingGate;
    std::vector<ObjectRef> controllingAnimals;
    TemplateRef explosionTemplate;
    float health = 3;

    bool IsGenerator() const { return !controllingAnimals.empty(); }
    bool IsGateControl() const { return !controllingGate.path().empty() || controllingGate.Get(); }
    bool IsDead() const { return health <= 0; }

    // The one way every weapon other than the guns hurts a switch.
    void Damage(float dmg);
    // The target highlighter sends this to every target it lets go; a switch keeps its look.
    void RestoreMaterials() {}

    void OnDestroyed();
    void openGate();
    void releaseAnimals();

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void HitByBullet(Object& other);
};

void RegisterSwitchFields();

}  // namespace brisal
