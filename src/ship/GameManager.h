#pragma once
// The level scene's tuning holder (on the object "GameSettings"): the collision record the ship
// reads when it hits level geometry.

#include "ship/ShipCollisionProperties.h"
#include "platform/engine/Component.h"

namespace brisal {

class GameManager : public Component {
public:
    ShipCollisionProperties _shipCollisionProperties;

    ShipCollisionProperties CollisionProperties() const { return _shipCollisionProperties; }
};

}  // namespace brisal
