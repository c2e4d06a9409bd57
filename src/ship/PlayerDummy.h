#pragma once
// The ship of the main menu's fly-through (tagged "Player"): it flies along its own forward axis
// at the menu camera's speed, so it keeps its place in the picture.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class FireFormation;
class FollowCameraDummy;

class PlayerDummy : public Component {
public:
    Ref<FireFormation> fireFormation;
    Ref<FollowCameraDummy> cam;

    void OnStart() override;
    void OnFixedUpdate() override;
};

}  // namespace brisal
