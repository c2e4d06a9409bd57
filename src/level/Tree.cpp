/*
 * Links the ship's contacts and near passes to the trees in the level. A static map from object to
 * tree is filled as trees are created and thinned as they are destroyed; the handler given to the
 * ship looks up the object it touched there and passes the collision on to that tree. Separately,
 * a tree is known to the ship's outer trigger only while it is enabled.
 */
#include "level/Tree.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "shared/EngineStatics.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"

namespace brisal {
namespace {
// Null both when there is no ship and when the ship has no outer trigger; callers cannot tell the
// two apart.
PlayerOuterTrigger* CurrentOuterTrigger() {
    Player* ship = Player::UserPlayer();
    return ship ? ship->outerTrigger.Get() : nullptr;
}
}  // namespace

bool Tree::TryGetTree(const Object& object, Tree*& tree) {
    auto it = _trees.find(&object);
    if (it == _trees.end()) return false;
    tree = it->second;
    return true;
}

void Tree::OnCreate() {
    // One static serves every call, so all trees pass the same address as key.
    static const char key = 0;
    EngineStatics::ResetAtTeardown(&key, [] { _trees.clear(); });
    // The ship asks the trees about its contacts without knowing them.
    Player::SetTreeContactHandler([](Object& other, const Collision& collision) {
        Tree* tree = nullptr;
        if (TryGetTree(other, tree)) tree->PlayerCollision(collision);
    });
    _rigidBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
    _trees[&object()] = this;
}

void Tree::OnEnable() {
    if (PlayerOuterTrigger* outer = CurrentOuterTrigger())
        outer->RegisterTree(object());
    else if (!InMainMenu())
        Log::Error("Failed to find user player. Can't register tree!");
}

void Tree::OnDisable() {
    if (PlayerOuterTrigger* outer = CurrentOuterTrigger()) outer->Deregister(object());
    // A level being torn down takes the ship and its register with it: nothing to undo.
    else if (object().IsBeingDestroyed())
        return;
    else if (InMainMenu())
        Log::Warning("Failed to find user player. Assuming this is because of the main menu hack...");
    else
        Log::Error("Failed to find user player. Can't deregister tree!");
}

void Tree::OnDestroy() {
    _trees.erase(&object());
}

void Tree::PlayerCollision(const Collision& collision) {
    Log::Info("Player collision!");
    Rigidbody* body = _rigidBody.Get();
    if (!body) return;
    // Frozen axes would swallow the impulse, so the constraints go first.
    body->SetConstraints(RigidbodyConstraints::None);
    // A normal of (0, 0, -1) gives an impulse of (0, 0, 5). Without contact points the impulse is
    // zero, but the tree is still freed.
    const Vec3 normal = collision.contactCount > 0 ? collision.GetContact(0).normal : Vec3(0);
    body->AddForce(-normal * kKnockImpulse, ForceMode::Impulse);
}

bool Tree::InMainMenu() {
    const Scene* active = Engine::Get().scenes().GetActiveScene();
    return active && active->name() == "MainMenu";
}

void RegisterTreeType() {
    TypeRegistry::Get().Component<Tree>("Tree");
}

}  // namespace brisal
