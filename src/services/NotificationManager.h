#pragma once
// Local come-back notifications (on "Game Dependencies"). For now the single instance; the
// services module fills in the scheduling and the rate-app prompt.

#include "platform/engine/Component.h"

namespace brisal {

class NotificationManager : public Component {
public:
    static NotificationManager* Get();

    void OnCreate() override;
};

}  // namespace brisal
