#pragma once
// The wide trigger around the ship that notices what it flies close past (dodged buildings, trees,
// missiles). For now a marker the ship finds among its children; the dodge counting comes with
// collisions and damage.

#include "platform/engine/Component.h"

namespace brisal {

class PlayerOuterTrigger : public Component {};

}  // namespace brisal
