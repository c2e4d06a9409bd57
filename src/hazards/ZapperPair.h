#pragma once
// One pair of laser emitters on a zapper rack. While it shoots, its beam is drawn between the two
// emitters (along the pair's own z axis, 3 units either side) and its box collider is the beam's
// solid volume: touching it costs the ship the pair's damage, once per contact.

#include "platform/engine/Component.h"

namespace brisal {

class BoxCollider;
class ZappersBeamScript;

class ZapperPair : public Component {
public:
    static constexpr float kBeamHalfLength = 3.f;

    float damage = 5;
    Ref<BoxCollider> laserCollider;

    void enableShoot();
    void disableShoot();
    bool IsShooting() const { return _shooting; }

    void OnCreate() override;
    void OnStart() override;
    void OnContact(const Collision& collision) override;

private:
    void FindParts();
    Ref<ZappersBeamScript> _beam;
    bool _shooting = false;
};

}  // namespace brisal
