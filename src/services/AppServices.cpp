#include "services/AppServices.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/TaskThread.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

struct CheckState {
    TaskThread thread;
    std::mutex mutex;
    std::optional<std::string> status;  // set by the check's thread, read on the main thread
};
CheckState& Check() {
    static CheckState state;
    return state;
}

// What the stand-in SDK's dependency check answers.
std::string CheckDependencies() {
    return "available";
}

// The check's answer is logged on the main thread, at the end of the first frame after it came:
// the log is not to be written from two threads.
class AppServicesAnswer : public EngineSystem {
public:
    void OnFrameEnd() override {
        if (logged_) return;
        std::optional<std::string> status;
        {
            std::lock_guard lock(Check().mutex);
            status = Check().status;
        }
        if (!status) return;
        logged_ = true;
        if (*status == "available")
            Log::Info("AppServices: dependencies available, default app ready");
        else
            Log::Error("AppServices: could not resolve all dependencies: {}", *status);
    }

private:
    bool logged_ = false;
};

}  // namespace

void AppServices::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    EngineStatics::ResetAtTeardown(&initialised_, [] {
        WaitForCheck();
        initialised_ = false;
        hasApp_.store(false, std::memory_order_release);
        std::lock_guard lock(Check().mutex);
        Check().status.reset();
    });
    if (Engine* engine = Engine::Current()) engine->AddSystem(std::make_unique<AppServicesAnswer>());
    WaitForCheck();
    Check().thread.Start([] {
        const std::string status = CheckDependencies();
        {
            std::lock_guard lock(Check().mutex);
            Check().status = status;
        }
        if (status == "available") hasApp_.store(true, std::memory_order_release);
    });
}

void AppServices::WaitForCheck() {
    Check().thread.Join();
}

}  // namespace brisal
