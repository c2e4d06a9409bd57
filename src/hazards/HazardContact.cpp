/*
 * Finds the live ship behind a contact and places short-lived blast effects for the hazards.
 */
#include "hazards/HazardContact.h"

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"

namespace brisal {

Player* ShipBehind(const Object* other) {
    if (!other || !other->CompareTag("Player")) return nullptr;
    Player* p = other->GetComponentInParent<Player>();
    // A tagged object with no Player on it or above it still counts as the ship, so the user's
    // player stands in.
    if (!p) p = Player::UserPlayer();
    return p && !p->IsBeingDestroyed() ? p : nullptr;
}

void ShowBlast(const TemplateRef& effect, const Vec3& at, float seconds) {
    if (!effect) return;
    if (Object* fx = GameObjectManager::Instantiate(effect, at, Quat(1, 0, 0, 0))) Destroy(fx, seconds);
}

}  // namespace brisal
