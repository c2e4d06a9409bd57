#include "ship/PlayerDummy.h"

#include "platform/engine/Time.h"
#include "ship/FollowCameraDummy.h"
#include "weapons/FireFormation.h"

namespace brisal {

void PlayerDummy::OnStart() {
    fireFormation = Ref<FireFormation>(GetComponent<FireFormation>());
    Vec3 p = transform().position();
    transform().SetPosition(Vec3(0, p.y, p.z - 1));
    cam = Ref<FollowCameraDummy>(FollowCameraDummy::MainCamera());
}

void PlayerDummy::OnFixedUpdate() {
    // Without a menu camera there is no speed to keep pace with.
    const FollowCameraDummy* c = cam.Get();
    if (!c) return;
    transform().SetPosition(transform().position() +
                            transform().forward() * (c->moveSpeed * Time::fixedDeltaTime()));
}

}  // namespace brisal
