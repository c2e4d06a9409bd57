#pragma once
// The level scene's tuning holder (on the object "GameSettings"): the collision record the ship
// reads when it hits level geometry.

#include "platform/engine/Component.h"
#include "ship/ShipCollisionProperties.h"

namespace brisal {

class GameManager : public Component {
public:
    ShipCollisionProperties _shipCollisionProperties;

    ShipCollisionProperties CollisionProperties() const { return _shipCollisionProperties; }
};

}  // namespace brisal
