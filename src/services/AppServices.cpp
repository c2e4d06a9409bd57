#include "services/AppServices.h"

#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"

namespace brisal {

void AppServices::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    EngineStatics::ResetAtTeardown(&initialised_, [] { initialised_ = hasApp_ = false; });
    hasApp_ = true;
    Log::Info("AppServices: dependencies available, default app ready");
}

}  // namespace brisal
