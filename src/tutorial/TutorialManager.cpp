/*
 * Runs one tutorial at a time, held as an index into the validated setup plus a stage number, both
 * -1 when none runs. Hosts announce which tutorials they can show, and one begins when its
 * prerequisite is the tutorial completed last. Events and the ship's distance then move the stage,
 * and each new stage sets pause, controls, pointer and text afresh. Passing the last stage leads
 * to End, which records progress and may start the next announced tutorial within the same call.
 * Registrations made while no manager exists are ignored.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <limits>

#include "persistence/SaveDataManager.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputModule.h"
#include "platform/ui/RectTransform.h"
#include "services/Analytics.h"
#include "shared/EngineStatics.h"
#include "shared/ErasedRecords.h"
#include "shared/KeyBindings.h"
#include "shared/SingleInstance.h"
#include "shared/TutorialState.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"
#include "tutorial/TutorialElement.h"

namespace brisal {
namespace {

// The flag outlives the manager, so setting it also arranges for it to be cleared at engine
// teardown.
void MarkCompletedThisRun(bool& flag) {
    EngineStatics::ResetAtTeardown(&flag, [&flag] { flag = false; });
    flag = true;
}

// An empty id matches nothing, even if the list holds an empty entry.
bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return !id.empty() && std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

TutorialManager* TutorialManager::Get() {
    return SingleInstance<TutorialManager>::Get();
}

void TutorialManager::OnCreate() {
    // An instance that loses the claim stops here and leaves the setup, the query and the progress
    // to the one in place.
    if (!SingleInstance<TutorialManager>::Claim(*this)) return;
    // Has to come before the progress is loaded: last_ and active_ are indexes into this filtered
    // list, not into the list as it was written.
    m_xTutorialSetup = ValidatedTutorialSetup(m_xTutorialSetup, "GameData/TutorialManager");
    // The statistics, achievements and ship below ask through TutorialState.
    TutorialState::SetRunningQuery([] { return Initialised() && IsTutorialActive(); });
    ErasedRecords::OnErase(*this, [] { Reset(); });
    LoadFromSaveData();
}

void TutorialManager::UseSetup(const TutorialSetup& setup) {
    // Ends the tutorial while the old list still exists, because active_ points into it. The
    // progress is then worked out again from the saved id, as the same id may sit at another index
    // in the new list.
    End(false);
    available_.clear();
    m_xTutorialSetup = ValidatedTutorialSetup(setup, "TutorialManager");
    LoadFromSaveData();
}

void TutorialManager::OnDestroy() {
    // The pointer is a child of some control, not of this object, so it would stay behind
    // otherwise.
    RemovePointer();
}

// Gives -1 for an empty id and for an unknown one. TryTriggerTutorial builds on the first case: an
// empty prerequisite equals a last_ of -1, which means nothing completed yet.
int TutorialManager::IndexOf(const std::string& id) const {
    if (id.empty()) return -1;
    for (std::size_t i = 0; i < m_xTutorialSetup.m_xData.size(); ++i)
        if (m_xTutorialSetup.m_xData[i]._id == id) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the setup's own list, so it must not be kept across UseSetup.
const TutorialData* TutorialManager::ActiveTutorial() const {
    return active_ >= 0 ? &m_xTutorialSetup.m_xData[active_] : nullptr;
}
const TutorialData* TutorialManager::LastTutorial() const {
    return last_ >= 0 ? &m_xTutorialSetup.m_xData[last_] : nullptr;
}
const TutorialStageData* TutorialManager::ActiveStage() const {
    const TutorialData* t = ActiveTutorial();
    // While a tutorial is starting, active_ is already set and stage_ is still -1, so there can be
    // an active tutorial without an active stage.
    if (!t || stage_ < 0 || stage_ >= static_cast<int>(t->m_xStages.size())) return nullptr;
    return &t->m_xStages[stage_];
}

TutorialElement* TutorialManager::FindElement(const TutorialElementID& id) const {
    auto found = elements_.find(id);
    return found == elements_.end() ? nullptr : found->second.Get();
}

TutorialElement* TutorialManager::ElementRaising(const TutorialEventID& e) const {
    if (e.empty()) return nullptr;
    for (const auto& [id, ref] : elements_)
        if (TutorialElement* element = ref.Get(); element && element->m_xButtonClickedEventID == e)
            return element;
    return nullptr;
}

std::string TutorialManager::LastReachedID() const {
    if (const TutorialData* t = ActiveTutorial()) return t->_id;
    if (const TutorialData* t = LastTutorial()) return t->_id;
    return "none";
}

// An id no tutorial has (an older or damaged save) is replaced by the nearest sound state: a pilot
// who has flown runs already counts as through the tutorials, a new one starts at the first. The
// starting coins are never given twice either way.
void TutorialManager::LoadFromSaveData() {
    const std::string id = SaveDataManager::GetLastTutorialID();
    last_ = IndexOf(id);
    if (last_ < 0) {
        // A fresh save has no id, which is no fault.
        if (!id.empty()) {
            Log::Error("Failed to find tutorial data with: {}", id);
            const bool flown = SaveDataManager::GetNumGamesPlayed() > 0 && !m_xTutorialSetup.m_xData.empty();
            Log::Warning("Tutorial: {}", flown ? "runs were flown already; the tutorials count as done"
                                               : "starting from the first tutorial");
            // With five tutorials and at least one run flown, last_ becomes 4, the final index;
            // without a flown run it becomes -1.
            last_ = flown ? static_cast<int>(m_xTutorialSetup.m_xData.size()) - 1 : -1;
            // Written back at once, so the unknown id is not met again at the next load.
            SaveToSaveData();
        }
    }
    // Nothing is saved when the final tutorial is already the last one completed.
    if (s_skipAtStart && !m_xTutorialSetup.m_xData.empty() &&
        last_ != static_cast<int>(m_xTutorialSetup.m_xData.size()) - 1) {
        Log::Info("--skip-tutorial: the tutorials count as done");
        last_ = static_cast<int>(m_xTutorialSetup.m_xData.size()) - 1;
        SaveToSaveData();
    }
}

void TutorialManager::SaveToSaveData() {
    const TutorialData* last = LastTutorial();
    std::string id;
    if (last) {
        // A manually triggered tutorial, or one that directly follows such a tutorial, is not
        // stored under its own id. The final tutorial's id is stored instead, so the next load
        // takes all of them as done.
        const int pre = IndexOf(last->m_xPrerequisiteTutorial);
        const bool plain =
            !last->_isManuallyTriggered && (pre < 0 || !m_xTutorialSetup.m_xData[pre]._isManuallyTriggered);
        id = plain ? last->_id : m_xTutorialSetup.m_xData.back()._id;
    }
    // With nothing completed the id is empty, which LoadFromSaveData reads as a fresh start.
    if (!SaveDataManager::Initialised()) return;
    SaveDataManager::SetLastTutorialID(id);
    SaveDataManager::RequestSave();
}

bool TutorialManager::IsTutorialActive() {
    TutorialManager* m = Get();
    if (!m) {
        Log::Warning("Tutorial not active because not initialised yet!");
        return false;
    }
    // A manually triggered tutorial does not count here; IsPassiveTutorialActive answers for
    // those.
    return m->active_ >= 0 && !m->ActiveTutorial()->_isManuallyTriggered;
}

bool TutorialManager::IsPassiveTutorialActive() {
    TutorialManager* m = Get();
    if (!m) {
        Log::Warning("Tutorial not active because not initialised yet!");
        return false;
    }
    return m->active_ >= 0 && m->ActiveTutorial()->_isManuallyTriggered;
}

bool TutorialManager::TutorialsCompleted() {
    TutorialManager* m = Get();
    // Having no manager or no tutorials counts as completed, and that answer is remembered in the
    // flag as well.
    if (!m || m->m_xTutorialSetup.m_xData.empty() ||
        m->last_ == static_cast<int>(m->m_xTutorialSetup.m_xData.size()) - 1) {
        MarkCompletedThisRun(_tutorialsWereCompleted);
        return true;
    }
    // A yes given earlier in this run stands as long as some tutorial is recorded as completed.
    return _tutorialsWereCompleted && m->last_ >= 0;
}

std::string TutorialManager::GetCurrentTutorialLevel() {
    const TutorialManager* m = Get();
    return m ? m->currentLevel_ : std::string();
}

bool TutorialManager::IsARetry() {
    const TutorialManager* m = Get();
    return m && m->active_ >= 0 && m->retryPosition_.has_value();
}

void TutorialManager::SkipTutorialsAtStart(bool skip) {
    // Takes effect only when the progress is loaded, so it has to be set before the manager is
    // created.
    s_skipAtStart = skip;
    if (skip) EngineStatics::ResetAtTeardown(&s_skipAtStart, [] { s_skipAtStart = false; });
}

bool TutorialManager::TryTriggerTutorial(int index) {
    // Also turns away the -1 that IndexOf gives for an unknown id, so callers can pass its result
    // straight in.
    if (active_ >= 0 || index < 0) return false;
    const TutorialData& t = m_xTutorialSetup.m_xData[index];
    // Equality, not order: with last_ at 1, only tutorials that name index 1 as their prerequisite
    // may start, and a tutorial without one starts only while last_ is -1.
    if (IndexOf(t.m_xPrerequisiteTutorial) != last_) return false;
    active_ = index;
    // Must differ from 0, because SetActiveTutorialStage returns early when asked for the stage
    // already set.
    stage_ = -1;
    currentLevel_ = t.m_sLevelName;
    Log::Info("Tutorial \"{}\" starts", t._id);
    // The first lesson of a new pilot brings the starting coins, added once per saved game.
    if (t.m_xPrerequisiteTutorial.empty() && !t._isManuallyTriggered)
        SaveDataManager::GiveTutorialCoinsOnce(m_xTutorialSetup.m_iInitialCoins);
    // Setting the stage can finish this tutorial at once, if this screen lacks the controls of all
    // its stages, and can start another. The report below needs the id of the one started here.
    const std::string id = t._id;
    SetActiveTutorialStage(0);
    AttachShip();
    Analytics::OnTutorialStart();
    Analytics::OnTutorialSectionStart(id);
    return true;
}

// The ship joins when the level has made it (the tutorial may have begun on a screen before).
void TutorialManager::AttachShip() {
    // OnUpdate calls this every frame, and it does its work once for each tutorial: End clears
    // ship_, so the next tutorial attaches the ship anew.
    if (active_ < 0 || ship_.Get()) return;
    Player* ship = Player::UserPlayer();
    // Once set up: its set-up places it at the level's start.
    if (!ship || ship->IsBeingDestroyed() || !ship->startingZOffset()) return;
    ship_ = Ref<Player>(ship);
    if (retryPosition_) {
        // Only x and z return to the stored place; the height stays as the ship's set-up left it.
        // The camera is reset to go with the jump.
        Vec3 at = ship->transform().position();
        at.x = retryPosition_->x;
        at.z = retryPosition_->z;
        ship->transform().SetPosition(at);
        if (FollowCamera* camera = FollowCamera::MainCamera()) camera->resetCameraPos();
    }
    // A stage shown before the ship existed had nothing to pause, so its pause is applied now.
    if (const TutorialStageData* stage = ActiveStage()) SetStagePause(stage->m_bPauseGame);
    SkipToRetryPosition();
}

float TutorialManager::DistanceOf(const TutorialEventID& e) {
    static const std::pair<const char*, float> kDistances[] = {
        {"20m", 20.f},   {"30m", 30.f},   {"50m", 50.f},  {"80m", 80.f},
        {"100m", 100.f}, {"130m", 130.f}, {"150m", 150.f}};
    for (const auto& [name, distance] : kDistances)
        if (e == name) return distance;
    // Any other event lies infinitely far for practical purposes, so no ship position completes it
    // or skips it on a retry.
    return std::numeric_limits<float>::max();
}

void TutorialManager::SkipToRetryPosition() {
    const TutorialData* t = ActiveTutorial();
    Player* ship = ship_.Get();
    if (!t || !ship || !retryPosition_) return;
    // Finds the furthest stage whose distance already lies behind the ship and steps up to it,
    // passing stages with other events on the way. With the advance events tap, 50m, tap, 100m,
    // tap and the ship at 120, the target is index 3, and the distance check in OnUpdate then
    // completes that one. The steps bypass Advance, so the passed stages are not reported as done,
    // and they stop if one of them ends the tutorial.
    const float z = ship->transform().position().z;
    int target = stage_;
    for (int i = std::max(stage_, 0); i < static_cast<int>(t->m_xStages.size()); ++i)
        if (DistanceOf(t->m_xStages[i].m_xAdvanceEvent) < z) target = i;
    while (active_ >= 0 && stage_ < target) SetActiveTutorialStage(stage_ + 1);
}

bool TutorialManager::StageControlMissing(const TutorialStageData& stage) const {
    const std::string& id = stage.m_xPointerTutorialElementID;
    if (id.empty()) return false;
    // A control that was registered but no longer exists counts as missing too.
    auto found = elements_.find(id);
    return found == elements_.end() || !found->second.Get();
}

void TutorialManager::SetActiveTutorialStage(int index) {
    const TutorialData* t = ActiveTutorial();
    if (!t || index == stage_) return;
    // A stage whose control this screen lacks would wait for a press that cannot come.
    while (index < static_cast<int>(t->m_xStages.size()) && StageControlMissing(t->m_xStages[index])) {
        Log::Info("Tutorial \"{}\": stage {} points at \"{}\", which this screen does not have; skipping it",
                  t->_id, index, t->m_xStages[index].m_xPointerTutorialElementID);
        ++index;
    }
    if (index >= static_cast<int>(t->m_xStages.size())) {
        // Read before End, after which the active tutorial may already be the next one.
        const bool save = t->m_bSaveOnCompletion;
        if (Player* ship = ship_.Get(); ship && t->m_bEndLevelOnCompletion) {
            // End would lift the pause as well, but only after the ship has been told; here it is
            // lifted first.
            SetStagePause(false);
            ship->OnTutorialComplete();
            currentLevel_.clear();
        }
        End(true);
        // Must follow End, which moves last_ to the finished tutorial; saving earlier would store
        // the old progress.
        if (save) SaveToSaveData();
        return;
    }
    // Set before ApplyStage, since the methods called there find their stage through ActiveStage.
    stage_ = index;
    ApplyStage();
}

void TutorialManager::ApplyStage() {
    const TutorialStageData* stage = ActiveStage();
    if (!stage) return;
    SetStagePause(stage->m_bPauseGame);
    if (flightGraphic_) flightGraphic_(stage->_hackShowFlightControlGraphic);
    // The minimum time starts over whenever a stage is entered, including by a step back.
    minTimeRemaining_ = stage->m_fMinActiveDuration;
    ApplyControlStates();
    ShowPointer();
    ShowText();
}

// Only the pause this manager made is undone, so a death or the pause panel keeps its own.
void TutorialManager::SetStagePause(bool pause) {
    Player* ship = ship_.Get();
    if (pause) {
        // When one pausing stage follows another, the ship is already paused and this branch is
        // skipped, but pausedShip_ still names it, so the pause is still lifted later.
        if (ship && !ship->isPaused && !ship->isDead) {
            ship->pauseGame(true);
            pausedShip_ = Ref<Player>(ship);
        }
        return;
    }
    Player* paused = pausedShip_.Get();
    // Forgotten in every case, even when the ship has died or is no longer paused, so a later call
    // cannot undo a pause made by something else.
    pausedShip_ = {};
    if (paused && paused->isPaused && !paused->isDead) paused->pauseGame(false);
}

void TutorialManager::ApplyStateTo(const TutorialElementID& id, TutorialElement& element) const {
    const TutorialStageData* stage = ActiveStage();
    const TutorialData* t = ActiveTutorial();
    if (!stage || !t) return;
    // Hidden wins when a control is in both lists. In a manually triggered tutorial the controls
    // not hidden stay usable, whatever the active list says.
    if (Contains(stage->m_xHiddenTutorialElementIDs, id))
        element.ApplyState(TutorialElementState::HIDDEN);
    else if (t->_isManuallyTriggered || Contains(stage->m_xActiveTutorialElementIDs, id))
        element.ApplyState(TutorialElementState::ENABLED);
    else
        element.ApplyState(TutorialElementState::DISABLED);
}

void TutorialManager::ApplyControlStates() {
    auto each = [this](auto&& fn) {
        for (auto& [id, ref] : elements_)
            if (TutorialElement* e = ref.Get()) fn(id, *e);
        for (auto& [id, ref] : extraElements_)
            if (TutorialElement* e = ref.Get()) fn(id, *e);
    };
    each([this](const TutorialElementID& id, TutorialElement& e) { ApplyStateTo(id, e); });
}

// Controls the tutorial had hidden are shown again by this too, because ApplyState restores them
// on leaving the hidden state.
void TutorialManager::EnableAllControls() {
    for (auto& [id, ref] : elements_)
        if (TutorialElement* e = ref.Get()) e->ApplyState(TutorialElementState::ENABLED);
    for (auto& [id, ref] : extraElements_)
        if (TutorialElement* e = ref.Get()) e->ApplyState(TutorialElementState::ENABLED);
}

void TutorialManager::RemovePointer() {
    if (Object* p = pointer_.Get()) Destroy(p);
    pointer_ = {};
}

void TutorialManager::ShowPointer() {
    // The old pointer goes first, so a stage without one, or whose control is not there, ends up
    // with none. RegisterTutorialElement calls this again when the awaited control appears.
    RemovePointer();
    const TutorialStageData* stage = ActiveStage();
    if (!stage || stage->m_xPointerTutorialElementID.empty()) return;
    auto found = elements_.find(stage->m_xPointerTutorialElementID);
    TutorialElement* target = found == elements_.end() ? nullptr : found->second.Get();
    if (!target) return;
    const std::string& templ =
        stage->m_xPointerTemplate.empty() ? m_sPointerTemplate : stage->m_xPointerTemplate;
    // A child of the control, so it follows the control on every screen shape.
    Object* pointer = Instantiate(templ, &target->object().transform());
    if (!pointer) return;
    // Position and scale are set here so that the values stored in the template do not matter.
    if (RectTransform* rect = pointer->GetComponent<RectTransform>()) rect->anchoredPosition = {0.f, 0.f};
    pointer->transform().SetLocalScale(Vec3(1.f));
    pointer_ = Ref<Object>(pointer);
}

void TutorialManager::ShowText() {
    TutorialText* panel = text_.Get();
    const TutorialStageData* stage = ActiveStage();
    if (!panel) return;
    if (!stage || stage->m_sDisplayText.empty()) {
        panel->Hide();
        return;
    }
    // Stays null when the stage points at nothing or its control is gone; the panel then takes the
    // top.
    Object* avoid = nullptr;
    if (auto found = elements_.find(stage->m_xPointerTutorialElementID); found != elements_.end())
        if (TutorialElement* e = found->second.Get()) avoid = &e->object();
    panel->Show(KeyBindings::ExpandKeyNames(stage->m_sDisplayText), avoid);
}

void TutorialManager::HandleTutorialEvent(const TutorialEventID& e) {
    if (TutorialManager* m = Get()) m->Handle(e);
}

void TutorialManager::Handle(const TutorialEventID& e) {
    const TutorialStageData* stage = ActiveStage();
    if (!stage || e.empty()) return;
    // Checked first, so an event that is both the advance and the back event moves forward.
    if (e == stage->m_xAdvanceEvent) {
        Advance(e);
        return;
    }
    // The first stage can be neither stepped back nor reset; only its advance event has an effect.
    if (stage_ == 0) return;
    if (e == stage->m_xBackEvent)
        SetActiveTutorialStage(stage_ - 1);
    else if (e == stage->m_xResetEvent)
        End(false);
}

void TutorialManager::Advance(const TutorialEventID& e) {
    const long long frame = Time::frameCount();
    // The same event counts once per frame. If two stages in a row wait for a tap, two fingers
    // landing together, or one press raised twice, would otherwise complete both.
    if (frame == advanceFrame_ && e == advanceEvent_) return;
    advanceFrame_ = frame;
    advanceEvent_ = e;
    // Logged and reported before the step, because afterwards the active tutorial and stage may be
    // different ones.
    Log::Info("Tutorial \"{}\": stage {} done ({}) in frame {}", ActiveTutorial()->_id, stage_, e, frame);
    Analytics::OnTutorialStageComplete(ActiveTutorial()->_id, stage_);
    SetActiveTutorialStage(stage_ + 1);
}

void TutorialManager::OnUpdate() {
    if (active_ < 0) return;
    AttachShip();
    const TutorialStageData* stage = ActiveStage();
    if (!stage) return;
    InputModule* input = Engine::Get().GetSystem<InputModule>();
    // A tap counts only while its words are on the screen.
    const bool textShown = text_.Get() && !stage->m_sDisplayText.empty();
    if (stage->m_xAdvanceEvent == kTapAnywhereEvent && minTimeRemaining_ <= 0.f && textShown && input) {
        // The first new touch is enough: handling it may replace the stage, so the loop must not
        // go on with the old one.
        for (const TouchRef& touch : input->input().Touches())
            if (touch && touch->phase == TouchPhase::Began) {
                Handle(kTapAnywhereEvent);
                break;
            }
    }
    // The stage is fetched again because the tap above may have moved it on or ended the tutorial.
    if (Player* ship = ship_.Get(); ship && (stage = ActiveStage())) {
        if (ship->transform().position().z >= DistanceOf(stage->m_xAdvanceEvent))
            Handle(stage->m_xAdvanceEvent);
    }
#ifdef BRISAL_DEVELOPMENT
    // Development only: F completes the stage on screen.
    if (input && (stage = ActiveStage()) && input->input().KeyReleased('f')) Handle(stage->m_xAdvanceEvent);
#endif
    // Unscaled time, so the wait also runs down while the time scale is zero. It comes after the
    // tap check, so a tap in the frame that uses up the rest does not count yet.
    if (minTimeRemaining_ > 0.f) minTimeRemaining_ -= Time::unscaledDeltaTime();
}

void TutorialManager::End(bool success) {
    const TutorialData* t = ActiveTutorial();
    // Without an active tutorial this does nothing, so callers can use it without asking first.
    if (!t) return;
    const bool passive = t->_isManuallyTriggered;
    Log::Info("Tutorial \"{}\" {}", t->_id, success ? "completed" : "ended");
    const std::string id = t->_id;
    if (!success) Analytics::OnTutorialStageFailed(id, stage_);
    RemovePointer();
    SetStagePause(false);
    if (flightGraphic_) flightGraphic_(false);
    // A replay leaves the progress where it was.
    if (success && !passive) last_ = active_;
    // Comes after last_ has taken its value from it, and before the search for a successor, since
    // TryTriggerTutorial refuses while a tutorial is active.
    active_ = -1;
    stage_ = -1;
    ship_ = {};
    if (TutorialText* panel = text_.Get()) panel->Hide();
    // No successor is looked for after a failure: last_ has not moved, so the tutorial just ended
    // would qualify again at once.
    if (!success) {
        EnableAllControls();
        return;
    }
    Analytics::OnTutorialSectionComplete(id);
    // Announced tutorials are tried in the order they came in. When one starts, its first stage
    // sets the controls, so the general release below is left out.
    for (const std::string& next : available_)
        if (TryTriggerTutorial(IndexOf(next))) return;
    EnableAllControls();
    if (last_ == static_cast<int>(m_xTutorialSetup.m_xData.size()) - 1) {
        MarkCompletedThisRun(_tutorialsWereCompleted);
        Analytics::OnTutorialComplete();
    }
}

void TutorialManager::EndActiveTutorial(bool i_bSuccess) {
    if (TutorialManager* m = Get()) m->End(i_bSuccess);
}

void TutorialManager::CachePlayerPosition() {
    TutorialManager* m = Get();
    if (!m) return;
    Player* ship = m->ship_.Get();
    // Falls back to the user's ship when none is attached, for example when no tutorial is
    // running.
    if (!ship) ship = Player::UserPlayer();
    if (ship) m->retryPosition_ = ship->transform().position();
}

// Without a stored position the next ship to join stays at the level's start and no stages are
// skipped.
void TutorialManager::ClearGameData() {
    if (TutorialManager* m = Get()) m->retryPosition_.reset();
}

void TutorialManager::RegisterTutorialElement(const TutorialElementID& id, TutorialElement& element) {
    TutorialManager* m = Get();
    if (!m || id.empty()) return;
    // The first living control with an id holds the map entry and receives the pointer. Further
    // ones with the same id go to extraElements_ and only get their states; registering the same
    // control twice adds nothing.
    auto [it, fresh] = m->elements_.try_emplace(id, Ref<TutorialElement>(&element));
    if (!fresh && !it->second.Get())
        it->second = Ref<TutorialElement>(&element);
    else if (!fresh && it->second.Get() != &element)
        m->extraElements_.emplace_back(id, Ref<TutorialElement>(&element));
    // A control that appears in the middle of a stage gets its state now, as the stage is not
    // applied again for it.
    if (m->active_ >= 0) {
        m->ApplyStateTo(id, element);
        if (const TutorialStageData* stage = m->ActiveStage();
            stage && stage->m_xPointerTutorialElementID == id)
            m->ShowPointer();
    }
}

void TutorialManager::UnregisterTutorialElement(const TutorialElementID& id, TutorialElement& element) {
    TutorialManager* m = Get();
    if (!m) return;
    // Compared by address, because another control may hold the id by now and must keep it.
    if (auto it = m->elements_.find(id); it != m->elements_.end() && it->second.Get() == &element)
        m->elements_.erase(it);
    std::erase_if(m->extraElements_,
                  [&](const auto& entry) { return !entry.second.Get() || entry.second.Get() == &element; });
}

void TutorialManager::RegisterAvailableTutorialData(const std::vector<std::string>& ids) {
    TutorialManager* m = Get();
    if (!m) return;
    bool triggered = false;
    for (const std::string& id : ids) {
        if (m->IndexOf(id) < 0) {
            Log::Warning("TutorialHandler: no tutorial is called \"{}\"", id);
            continue;
        }
        // Every known id is kept, even after one has started a tutorial, so that End can find the
        // successors. Two hosts naming the same id add two entries, and each takes away one when
        // it leaves.
        m->available_.push_back(id);
        if (!triggered) triggered = m->TryTriggerTutorial(m->IndexOf(id));
    }
}

// A host that goes while its tutorial has not got past its first stage takes the tutorial with
// it (the player left that screen another way); once under way the tutorial follows the player.
void TutorialManager::UnregisterAvailableTutorialData(const std::vector<std::string>& ids) {
    TutorialManager* m = Get();
    if (!m) return;
    for (const std::string& id : ids)
        if (auto it = std::find(m->available_.begin(), m->available_.end(), id); it != m->available_.end())
            m->available_.erase(it);
    if (const TutorialData* t = m->ActiveTutorial(); t && m->stage_ == 0 && Contains(ids, t->_id))
        m->End(false);
}

void TutorialManager::RegisterTutorialText(TutorialText& text) {
    TutorialManager* m = Get();
    if (!m) return;
    // The newest panel is the one in use; the former one is hidden so the words do not stand on
    // the screen twice.
    if (TutorialText* old = m->text_.Get(); old && old != &text) old->Hide();
    m->text_ = Ref<TutorialText>(&text);
    if (m->active_ >= 0) m->ShowText();
}

void TutorialManager::UnregisterTutorialText(TutorialText& text) {
    TutorialManager* m = Get();
    // A panel that was already replaced goes without disturbing its successor.
    if (!m || m->text_.Get() != &text) return;
    text.Hide();
    m->text_ = {};
}

void TutorialManager::RegisterFlightControlGraphic(std::function<void(bool)> show) {
    TutorialManager* m = Get();
    if (!m) return;
    m->flightGraphic_ = std::move(show);
    // The graphic is told its state right away, so it fits a stage that began before it was
    // registered. An empty function withdraws it.
    if (m->flightGraphic_) {
        const TutorialStageData* stage = m->ActiveStage();
        m->flightGraphic_(stage && stage->_hackShowFlightControlGraphic);
    }
}

void TutorialManager::SkipAllTutorials() {
    Log::Info("Skipping all tutorials");
    TutorialManager* m = Get();
    if (m) {
        // Ended as a failure, so that no announced tutorial starts in the middle of skipping.
        m->End(false);
        // Coins only ever added, and only once per saved game.
        if (m->last_ < 0) SaveDataManager::GiveTutorialCoinsOnce(m->m_xTutorialSetup.m_iInitialCoins);
        if (!m->m_xTutorialSetup.m_xData.empty())
            m->last_ = static_cast<int>(m->m_xTutorialSetup.m_xData.size()) - 1;
        m->SaveToSaveData();
        m->retryPosition_.reset();
    }
    // Outside the check above, so skipping counts for this run even without a manager.
    MarkCompletedThisRun(_tutorialsWereCompleted);
    SceneManager& scenes = Engine::Get().scenes();
    if (const Scene* active = scenes.GetActiveScene(); active && active->name() == "Main")
        scenes.LoadScene("Hangar", LoadSceneMode::Single);
    if (m) m->EnableAllControls();
    Analytics::OnTutorialSkipped();
}

// Clears progress in memory only; unlike ResetAllTutorials it writes nothing to the save data.
void TutorialManager::Reset() {
    if (TutorialManager* m = Get()) {
        m->End(false);
        m->last_ = -1;
        m->retryPosition_.reset();
    }
    _tutorialsWereCompleted = false;
}

void TutorialManager::ResetAllTutorials() {
    End(false);
    // As long as the setup holds tutorials, this alone makes TutorialsCompleted answer no, even if
    // the flag for this run is still set.
    last_ = -1;
    retryPosition_.reset();
    SaveToSaveData();
}

}  // namespace brisal
