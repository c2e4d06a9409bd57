/*
 * Forwards the tutorial question to a RegisteredQuestion whose tag is private to this file, which
 * keeps its answer apart from others.
 */
#include "shared/TutorialState.h"

#include "shared/RegisteredQuestion.h"

namespace brisal {
namespace {
using TutorialRunning = RegisteredQuestion<struct TutorialRunningTag>;
}  // namespace

void TutorialState::SetRunningQuery(std::function<bool()> isRunning) {
    TutorialRunning::SetAnswer(std::move(isRunning));
}

bool TutorialState::IsRunning() {
    return TutorialRunning::Ask();
}

}  // namespace brisal
