#include "weapons/Bomb.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collision.h"
#include "weapons/BombLauncher.h"

namespace brisal {

void Bomb::Land() {
    if (_landed) return;
    _landed = true;
    const Vec3 at = transform().position();
    if (BombLauncher* launcher = _launcher.Get()) launcher->OnBombLanded(*this, at);
    Destroy(&object());
}

// Below the ground line: it missed everything and still bursts there.
void Bomb::OnFixedUpdate() {
    if (!_landed && transform().position().y < 0) Land();
}

// Other projectiles and the ship never set a bomb off (the layers keep them apart in a level).
void Bomb::OnContact(const Collision& collision) {
    const Object* other = collision.object;
    if (other && (other->CompareTag("Bullet") || other->CompareTag("EnemyBullet") ||
                  other->CompareTag("Player") || other->CompareTag("Pickup")))
        return;
    Land();
}

}  // namespace brisal
