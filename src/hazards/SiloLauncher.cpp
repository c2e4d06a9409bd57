#include "hazards/SiloLauncher.h"

#include "goals/AchievementsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "weapons/Helper.h"

namespace brisal {

// The ship opens the silo. Coins, saucers and other moving things in its zone leave it shut: a
// missile sent up for them would fall far from the ship. A trigger reported here (a bullet)
// struck the silo's body rather than entering its zone.
void SiloLauncher::OnTriggerEnter(Collider& other) {
    if (!other.isTrigger() && other.object().CompareTag("Player")) Launch();
}

void SiloLauncher::Launch() {
    if (isOpen || isDead) return;
    isOpen = true;
    float length = 0;
    if (Animator* animator = GetComponentInChildren<Animator>(true)) {
        animator->Play(kOpenState);
        length = animator->GetCurrentStateLength();
    }
    Invoke("OnOpenAnimEnd", length, [this] { OnOpenAnimEnd(); });
}

void SiloLauncher::OnOpenAnimEnd() {
    Log::Info("open anim end");
    if (!siloTemplate) return;
    // A ship that died while the silo opened is not shot at; the silo may open for it again.
    if (const Player* ship = Player::UserPlayer(); ship && ship->isDead) {
        isOpen = false;
        return;
    }
    const Transform* node = Helper::FindDeepChild(transform(), kLaunchNodeName);
    const Vec3 at = node ? node->position() : transform().position();
    Object* bullets = FindObject("Bullets");
    // Under "Bullets" the missile outlives the chunk it was fired from while it flies.
    GameObjectManager::Instantiate(siloTemplate, at, Quat(1, 0, 0, 0),
                                   bullets ? &bullets->transform() : nullptr);
}

void SiloLauncher::OnDestroyed() {
    if (AchievementsManager* a = AchievementsManager::instance()) a->data.destroyedSilos.Add(1);
    Log::Info("on destroyed silo");
    isDead = true;
    GameObjectManager::ReturnPooledUnder(object());
    Destroy(&object());
}

}  // namespace brisal
