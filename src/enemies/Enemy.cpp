/*
 * Takes an enemy from its first hit to its death: a hit records the weapon label, flashes the
 * meshes, plays an effect and then lowers health, and at zero OnDeath counts the kill, drops a
 * collectable, explodes and destroys the object. StartEnemy must run first, because it records the
 * meshes and the starting glow that the flash adds to and later restores. Pooled effects under the
 * enemy have to go back before the object is destroyed.
 */
#include "enemies/Enemy.h"

#include <algorithm>

#include "pickups/Pickup.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "shared/EngineStatics.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"

namespace brisal {

Player* Enemy::player() const {
    Player* p = Player::UserPlayer();
    return p && !p->IsBeingDestroyed() ? p : nullptr;
}

Object* Enemy::trackingTarget() const {
    if (Player* p = player()) return &p->object();
    return FindWithTag("Player");
}

void Enemy::OnStart() {
    StartEnemy();
}

void Enemy::StartEnemy() {
    static const char key = 0;
    EngineStatics::ResetAtTeardown(&key, [] { s_destroyed = s_destroyedByGuns = 0; });
    isDead = false;
    // The three lists are filled in one loop and share an index, so they are cleared together;
    // without that a second start would append duplicates of every mesh.
    _colours.clear();
    _meshes.clear();
    _emissions.clear();
    for (MeshRenderer* mr : object().GetComponentsInChildren<MeshRenderer>(true)) {
        _colours.push_back(mr->color);
        _meshes.emplace_back(mr);
        const std::shared_ptr<Material> shared = mr->sharedMaterial();
        _emissions.push_back(shared ? shared->Emission() : Color(0.f, 0.f, 0.f, 1.f));
    }
}

// The glow is added on top of the lit colour, so even a dark hull in shadow flashes hot white.
// Each mesh gets its own material at its enemy's first hit; meshes never hit keep sharing theirs.
void Enemy::FlashHit() {
    static const Color kHot(1.f, 0.95f, 0.8f, 0.f);
    // The glow is computed from the starting emission, not the current one, so repeated hits do
    // not add up: a mesh starting at black goes to (0.8, 0.76, 0.64) however often it is hit.
    for (size_t i = 0; i < _meshes.size() && i < _emissions.size(); ++i)
        if (MeshRenderer* mr = _meshes[i].Get())
            mr->ownMaterial().SetEmission(_emissions[i] + kHot * kHitFlashStrength);
    _hitFlashing = true;
    // A hit during the flash starts it over.
    CancelInvoke("EndHitFlash");
    Invoke("EndHitFlash", kHitFlashSeconds, [this] { EndHitFlash(); });
}

void Enemy::EndHitFlash() {
    // A mesh without its own material is skipped, since it has no flash to undo.
    for (size_t i = 0; i < _meshes.size() && i < _emissions.size(); ++i)
        if (MeshRenderer* mr = _meshes[i].Get(); mr && mr->HasOwnMaterial())
            mr->ownMaterial().SetEmission(_emissions[i]);
    _hitFlashing = false;
}

void Enemy::RestoreMaterials() {
    Log::Info("called restore materials");
    const std::vector<MeshRenderer*> meshes = object().GetComponentsInChildren<MeshRenderer>(true);
    for (size_t i = 0; i < meshes.size() && i < _colours.size(); ++i) meshes[i]->color = _colours[i];
}

void Enemy::OnDamage(float dmg, const std::string& bulletType) {
    _lastHitBy = bulletType;
    FlashHit();
    if (_damageVFXTemplate) {
        // The earlier effect may already be back in the pool through its timed despawn, so it is
        // returned early only if it is still out.
        Object* previous = _damageVFXInstance.Get();
        if (!_allowMultipleDamageVFXInstances && previous && !GameObjectManager::IsInPool(previous))
            GameObjectManager::Despawn(previous, 0);
        Object* fx = GameObjectManager::Spawn(_damageVFXTemplate, transform().position(),
                                              transform().rotation(), &transform());
        if (fx) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, kHitEffectSeconds);
        }
        _damageVFXInstance = Ref<Object>(fx);
    }
    // An immortal enemy still flashes and shows the effect, but loses no health.
    if (_isImmortal) return;
    // With health 35, two hits of 20 leave 15 and then 0; isDead keeps a further hit from running
    // OnDeath again.
    health = std::max(0.f, health - dmg);
    if (health <= 0 && !isDead) OnDeath();
}

void Enemy::OnDeath() {
    isDead = true;
    ++s_destroyed;
    if (_lastHitBy == "gun") ++s_destroyedByGuns;
    spawnCollectable();
    if (explosionTemplate) {
        if (Object* fx =
                GameObjectManager::Spawn(explosionTemplate, transform().position(), Quat(1, 0, 0, 0))) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, kExplosionSeconds);
        }
    }
    ReturnPooledChildren();
    Destroy(&object());
}

void Enemy::spawnCollectable() {
    TemplateRef templ = spawnCollectableTemplate;
    if (!templ) {
        if (!Engine::Get().resources().Exists(kDefaultCollectablePath)) return;
        templ = TemplateRef(kDefaultCollectablePath);
    }
    templ = PlayerPickup::ValidSpawnTemplate(templ);
    // Made rather than pooled: the drop stays in the enemy's chunk and goes when the chunk is
    // clipped, and its spawn point throws its ring each time one is made.
    Object* drop =
        GameObjectManager::Instantiate(templ, transform().position(), Quat(1, 0, 0, 0), transform().parent());
    if (Pickup* pickup = drop ? drop->GetComponent<Pickup>() : nullptr) pickup->Origin = name();
}

void Enemy::ReturnPooledChildren() {
    // Gathered first and returned after the walk, so that Despawn cannot disturb the child lists
    // while they are being read.
    std::vector<Object*> pooled;
    std::vector<Transform*> open(transform().children().begin(), transform().children().end());
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (GameObjectManager::IsPooled(&t->object()) && !GameObjectManager::IsInPool(&t->object())) {
            pooled.push_back(&t->object());
            continue;  // whatever is under it goes back with it
        }
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    for (Object* o : pooled) GameObjectManager::Despawn(o, 0);
    _damageVFXInstance.Reset();
}

}  // namespace brisal
