#pragma once
// The rewarded-video advert service, on its own kept object "AdvertisingManager". For now the
// single instance and its creation; the services module fills in the placements and rewards.

#include "platform/engine/Component.h"

namespace brisal {

class AdvertisingManager : public Component {
public:
    static AdvertisingManager* Get();
    // Creates the manager once: nothing when an object named "AdvertisingManager" exists.
    static void Initialise();

    void OnCreate() override;
};

}  // namespace brisal
