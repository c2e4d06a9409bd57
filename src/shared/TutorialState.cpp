#include "shared/TutorialState.h"

#include "shared/EngineStatics.h"

namespace brisal {
namespace {
std::function<bool()>& Query() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

void TutorialState::SetRunningQuery(std::function<bool()> isRunning) {
    EngineStatics::ResetAtTeardown(&Query(), [] { Query() = nullptr; });
    Query() = std::move(isRunning);
}

bool TutorialState::IsRunning() { return Query() && Query()(); }

}  // namespace brisal
