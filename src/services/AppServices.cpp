/*
 * Sets two static flags on the first call and returns early on later ones, until the engine's
 * teardown clears both.
 */
#include "services/AppServices.h"

#include "shared/EngineStatics.h"
#include "platform/engine/Log.h"

namespace brisal {

void AppServices::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    EngineStatics::ResetAtTeardown(&initialised_, [] { initialised_ = hasApp_ = false; });
    hasApp_ = true;
    Log::Info("AppServices: dependencies available, default app ready");
}

}  // namespace brisal
