#pragma once
// The guided-tutorial service. For now the single instance and the questions the start-up and the
// run's start ask (is a tutorial running, are the tutorials done, which level a tutorial flies);
// the tutorial module fills in the stages.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace brisal {

class TutorialManager : public Component {
public:
    // Tutorial ids in the order they are played (set on the template); the last one is the final.
    std::vector<std::string> tutorialIDs;

    static TutorialManager* Get();
    static bool Initialised() { return Get() != nullptr; }
    // Without a manager: a warning, and false.
    static bool IsTutorialActive();
    // True without a manager, or once the final tutorial was reached.
    static bool TutorialsCompleted();
    // The level the running tutorial flies; empty when none.
    static std::string GetCurrentTutorialLevel();
    // The post-game panel's calls; the stages fill them in (there is no run data to keep yet).
    static void ClearGameData() {}
    static void CachePlayerPosition() {}
    static void EndActiveTutorial(bool /*completed*/) {}
    // The player gave up the guided runs: the final tutorial counts as reached, and a run in the
    // level scene goes back to the hangar.
    static void SkipAllTutorials();
    // Erasing all saved data: the tutorials count as not yet seen completed (the saved game forgets
    // the last tutorial itself).
    static void Reset();

    void OnCreate() override;

private:
    static inline bool _tutorialsWereCompleted = false;
};

}  // namespace brisal
