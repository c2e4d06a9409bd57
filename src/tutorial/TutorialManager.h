#pragma once
// The guided runs: plays the tutorials of the setup (GameData/TutorialManager) stage by stage.
// Screens and the tutorial level announce the tutorials they can host (TutorialHandler); the
// first announced one whose prerequisite is the last tutorial completed starts. A stage enables
// the controls it names (TutorialElement), hides some and leaves every other registered control
// shown but inert, may pause play, shows its text (TutorialText) and aims a pointer at one
// control. Progress is one id in the saved game: the last tutorial reached.
//
// While a tutorial other than a flight-school replay runs, statistics and achievement counters
// stand still (the manager answers TutorialState). A replay ("passive" tutorial) enables every
// control and never changes progress.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "tutorial/TutorialData.h"

namespace brisal {

class Object;
class Player;
class TutorialElement;
class TutorialText;

class TutorialManager : public Component {
public:
    // Events the game raises itself.
    static constexpr const char* kTapAnywhereEvent = "TapAnywhere";
    static constexpr const char* kTargetSelectedEvent = "TargetSelected";
    static constexpr const char* kSpecialTargetElement = "SpecialTarget";

    // Set by the template.
    TutorialSetup m_xTutorialSetup;
    std::string m_sPointerTemplate = "UI/Tutorial/Pointer";

    static TutorialManager* Get();
    static bool Initialised() { return Get() != nullptr; }
    // A tutorial runs and it is not a replay. Without a manager: a warning, and false.
    static bool IsTutorialActive();
    static bool IsPassiveTutorialActive();
    // True without a manager, or once the final tutorial was reached.
    static bool TutorialsCompleted();
    // The level of the last started tutorial; empty when none (or once a level-ending one ended).
    static std::string GetCurrentTutorialLevel();
    static bool IsARetry();
    static void HandleTutorialEvent(const TutorialEventID& e);
    static TutorialEventID GetTargetSelectedEvent() { return kTargetSelectedEvent; }
    static void RegisterTutorialElement(const TutorialElementID& id, TutorialElement& element);
    static void UnregisterTutorialElement(const TutorialElementID& id, TutorialElement& element);
    // A host (screen or level) and the tutorials it can hold, by id.
    static void RegisterAvailableTutorialData(const std::vector<std::string>& ids);
    static void UnregisterAvailableTutorialData(const std::vector<std::string>& ids);
    static void RegisterTutorialText(TutorialText& text);
    static void UnregisterTutorialText(TutorialText& text);
    // The level display's flight-control hint, shown by the stages that ask for it.
    static void RegisterFlightControlGraphic(std::function<void(bool)> show);
    static void EndActiveTutorial(bool i_bSuccess);
    // The retry from the post-game panel: where the ship died, so the restarted tutorial picks up
    // there. ClearGameData forgets it.
    static void CachePlayerPosition();
    static void ClearGameData();
    // The player gave up the guided runs: the final tutorial counts as reached, and a run in the
    // level scene goes back to the hangar.
    static void SkipAllTutorials();
    // Erasing all saved data: the tutorials count as not yet seen.
    static void Reset();
    // --skip-tutorial: the tutorials count as done from the start of this engine, for headless
    // runs that fly straight into the corridor. No coins are given.
    static void SkipTutorialsAtStart(bool skip);
    // Plays another setup (checked as the template's is), from the progress in the saved game.
    void UseSetup(const TutorialSetup& setup);
    void ResetAllTutorials();
    void LoadFromSaveData();
    void SaveToSaveData();

    // For tests and the autopilot.
    const TutorialData* ActiveTutorial() const;
    const TutorialData* LastTutorial() const;
    const TutorialStageData* ActiveStage() const;
    int ActiveStageIndex() const { return stage_; }
    bool PausedByStage() const { return pausedShip_.Get() != nullptr; }
    // The registered control with this id, or the one whose press raises this event; null when none.
    TutorialElement* FindElement(const TutorialElementID& id) const;
    TutorialElement* ElementRaising(const TutorialEventID& e) const;
    TutorialText* TextPanel() const { return text_.Get(); }
    // The id shown in the autopilot's summary: the active tutorial, else the last reached.
    std::string LastReachedID() const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    int IndexOf(const std::string& id) const;
    bool TryTriggerTutorial(int index);
    void SetActiveTutorialStage(int index);
    void ApplyStage();
    void ApplyControlStates();
    void ApplyStateTo(const TutorialElementID& id, TutorialElement& element) const;
    void EnableAllControls();
    void ShowPointer();
    void RemovePointer();
    void ShowText();
    void SetStagePause(bool pause);
    void AttachShip();
    void SkipToRetryPosition();
    void Advance(const TutorialEventID& e);
    void Handle(const TutorialEventID& e);
    void End(bool success);
    bool StageControlMissing(const TutorialStageData& stage) const;
    static float DistanceOf(const TutorialEventID& e);

    std::vector<std::string> available_;
    int active_ = -1;
    int last_ = -1;
    int stage_ = -1;
    float minTimeRemaining_ = 0.f;
    std::string currentLevel_;
    std::unordered_map<TutorialElementID, Ref<TutorialElement>> elements_;
    std::vector<std::pair<TutorialElementID, Ref<TutorialElement>>> extraElements_;
    Ref<Object> pointer_;
    Ref<TutorialText> text_;
    std::function<void(bool)> flightGraphic_;
    Ref<Player> ship_;
    Ref<Player> pausedShip_;
    std::optional<Vec3> retryPosition_;
    // The advance of the frame that already moved a stage on: the same event again that frame
    // (a control and a screen both reporting one press) moves no further.
    long long advanceFrame_ = -1;
    TutorialEventID advanceEvent_;

    static inline bool _tutorialsWereCompleted = false;
    static inline bool s_skipAtStart = false;
};

}  // namespace brisal
