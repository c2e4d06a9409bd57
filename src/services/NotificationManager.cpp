#include "services/NotificationManager.h"

#include "shared/SingleInstance.h"

namespace brisal {

NotificationManager* NotificationManager::Get() {
    return SingleInstance<NotificationManager>::Get();
}

void NotificationManager::OnCreate() {
    SingleInstance<NotificationManager>::Claim(*this);
}

}  // namespace brisal
