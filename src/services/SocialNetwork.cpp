#include "services/SocialNetwork.h"

#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"

namespace brisal {

void SocialNetwork::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    EngineStatics::ResetAtTeardown(&initialised_, [] { initialised_ = false; });
    Log::Info("SocialNetwork: initialisation complete");
}

}  // namespace brisal
