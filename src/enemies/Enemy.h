#pragma once
// What every destructible enemy shares: health, the one damage entry point every weapon calls
// with a label naming the weapon ("gun", "missile", "missile_airstrike", "bomb"), a hit flash, a
// death explosion and the collectable it leaves behind. Turrets and saucers derive from it.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class MeshRenderer;
class Player;

class Enemy : public Component {
public:
    static constexpr const char* kDefaultCollectablePath = "spawnCollectables";
    static constexpr float kHitEffectSeconds = 5.f;
    static constexpr float kExplosionSeconds = 4.f;
    // Every hit makes the whole model glow hot white this long, so a hit reads at a glance.
    static constexpr float kHitFlashSeconds = 0.08f;
    static constexpr float kHitFlashStrength = 0.8f;

    float health = 35;
    TemplateRef explosionTemplate;
    TemplateRef spawnCollectableTemplate;
    bool _isImmortal = false;
    TemplateRef _damageVFXTemplate;
    bool _allowMultipleDamageVFXInstances = false;
    bool isDead = false;

    virtual void OnDamage(float dmg, const std::string& bulletType);
    virtual void OnDeath();
    void spawnCollectable();
    // Puts the start-time colours back on the meshes after a highlight tinted them.
    void RestoreMaterials();
    // True from a hit until the glow has gone again.
    bool IsHitFlashing() const { return _hitFlashing; }

    // The ship, looked up where it is used: enemies may start before the generator made it, and
    // the front-end scene never has one.
    Player* player() const;
    Object* trackingTarget() const;

    // Enemies destroyed since the engine started, and how many of them by the guns.
    static int DestroyedCount() { return s_destroyed; }
    static int DestroyedByGunsCount() { return s_destroyedByGuns; }

    void OnStart() override;

protected:
    void StartEnemy();

private:
    // Pooled effects live under the enemy: they go back to the pool before the enemy is destroyed.
    void ReturnPooledChildren();
    void FlashHit();
    void EndHitFlash();

    static inline int s_destroyed = 0;
    static inline int s_destroyedByGuns = 0;
    std::string _lastHitBy;
    std::vector<Vec4> _colours;              // every mesh's colour at start, in mesh order
    std::vector<Ref<MeshRenderer>> _meshes;  // the same meshes, for the hit flash
    std::vector<Color> _emissions;           // and their materials' own glow at start
    bool _hitFlashing = false;
    Ref<Object> _damageVFXInstance;
};

}  // namespace brisal
