/*
 * Update follows the active tutorial and stage and counts the frames spent on it; on the chosen
 * frames Act reads what event the stage waits for and raises it by a tap or a click. The walker
 * never advances the stage itself, so it keeps trying until the manager reports another one.
 */
#include "bot/TutorialWalker.h"

#include "bot/BetweenRunsWalker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiTestDriver.h"
#include "tutorial/TutorialElement.h"
#include "tutorial/TutorialManager.h"

namespace brisal {
namespace {
// Apart from the autopilot's steering and target fingers.
constexpr std::int64_t kTutorialFingerId = 42;
}  // namespace

TutorialWalker::TutorialWalker(Engine& engine) : engine_(engine) {}
TutorialWalker::~TutorialWalker() = default;

void TutorialWalker::Update() {
    const TutorialManager* manager = TutorialManager::Get();
    const TutorialData* tutorial = manager ? manager->ActiveTutorial() : nullptr;
    if (!tutorial) {
        tutorial_ = nullptr;
        stage_ = -1;
        return;
    }
    // The tutorial is compared as well as the index, since another tutorial can stand at the same
    // stage number.
    if (tutorial != tutorial_ || manager->ActiveStageIndex() != stage_) {
        tutorial_ = tutorial;
        stage_ = manager->ActiveStageIndex();
        frames_ = 0;
    }
    ++frames_;
    // With 75 and 30 the tries fall on frames 75, 105, 135 and so on.
    if (frames_ >= kReadingFrames && (frames_ - kReadingFrames) % kRetryFrames == 0) Act();
}

void TutorialWalker::Act() {
    const TutorialManager* manager = TutorialManager::Get();
    const TutorialStageData* stage = manager ? manager->ActiveStage() : nullptr;
    if (!stage) return;
    if (!driver_) driver_ = std::make_unique<UiTestDriver>(engine_);
    if (stage->m_xAdvanceEvent == TutorialManager::kTapAnywhereEvent) {
        const TutorialText* panel = manager->TextPanel();
        const auto at = panel ? driver_->CentreOf(ObjectPath(panel->object())) : std::nullopt;
        // Without a panel or a centre to tap, the stage is left for the next try.
        if (!at) return;
        Input().scripted().Press(kTutorialFingerId, *at).Wait().Release(kTutorialFingerId);
        ++acted_;
        return;
    }
    TutorialElement* control = manager->ElementRaising(stage->m_xAdvanceEvent);
    if (!control) return;  // a distance: the flying does it
    const std::string path = ObjectPath(control->object());
    // A failed click is no dead end here, as the next try comes 30 frames later.
    if (driver_->Click(path))
        ++acted_;
    else
        Log::Info("Autoplay: tutorial control {} not pressable yet: {}", path, driver_->lastError());
}

}  // namespace brisal
