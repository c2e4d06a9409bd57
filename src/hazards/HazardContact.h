#pragma once
// What the hazards share about the ship: whether a contact is with it, and its component.

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Object.h"

namespace brisal {

class Player;

// The ship component behind an object tagged "Player" (the ship's body), or null for anything else.
Player* ShipBehind(const Object* other);

// Shows an effect template at a point for a few seconds; made and destroyed plainly, since hazards
// blow up rarely and their blasts carry their own sounds.
void ShowBlast(const TemplateRef& effect, const Vec3& at, float seconds);

}  // namespace brisal
