/*
 * Runs the end of a run as a state machine over PostGameMode: OnUpdate waits out the death and
 * opens the first page, and button clicks, popup answers and video results move it on. The page
 * changes go through SetMode, which shows the page's objects and then fills them from the ship,
 * the bank and the player's progress. Popups and videos hold the continue countdown, so each of
 * their outcomes has to resume it or change the mode. Every way out of the level ends in
 * LeaveLevelFor, and _leaving, once set, turns further exits away.
 */
#include "ui/PostGameUI.h"

#include <algorithm>
#include <cmath>

#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/ChallengesManager.h"
#include "goals/GameCenter.h"
#include "persistence/LifetimeRecords.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/storage/StorageModule.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "services/Analytics.h"
#include "shared/GameObjectManager.h"
#include "shared/SoundEffects.h"
#include "shared/TutorialState.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"
#include "ui/BackKey.h"
#include "ui/RateApp.h"
#include "ui/SettingsUI.h"

namespace brisal {
namespace {

// Preference key of the play count that ReturnToHangar compares with m_iNumPlaysForFortuneWheel;
// it is read here, not written.
constexpr const char* kPlaysSinceFortuneWheel = "playsSinceFortuneWheel";

// A missing object is skipped, so a layout may leave out parts of the panel. SetActive is called
// only on a real change, which makes it cheap to state the wanted visibility again on every mode
// change.
void SetVisible(Object* o, bool visible) {
    if (o && o->activeSelf() != visible) o->SetActive(visible);
}
void SetVisible(const ObjectRef& ref, bool visible) {
    SetVisible(ref.Get(), visible);
}

// The comparison matters for the countdown, which sets its text every frame although the number
// changes about once a second.
void SetText(const ComponentRef<Text>& ref, std::string text) {
    if (Text* t = ref.Get(); t && t->text != text) t->SetText(std::move(text));
}

// The one clock for the countdown and the reading times. Being unscaled, it does not depend on the
// game's time scale; the wait after a death runs on Time::deltaTime instead.
double Now() {
    return Time::unscaledTime();
}

// Null while there is no ship or while it is being destroyed. Callers look it up afresh and test
// the result, so no pointer is kept across frames.
Player* Ship() {
    Player* ship = Player::UserPlayer();
    return ship && !ship->IsBeingDestroyed() ? ship : nullptr;
}

// Reads the same field that OnDoubleCoinsResult raises, so the stats page shows the doubled amount
// as soon as it is refreshed.
int CarriedCoins() {
    const Player* ship = Ship();
    return ship ? ship->m_iCarriedCoins : 0;
}

// The run's score: the distance at the moment of death (the wreck may drift on a little after).
float RunDistance() {
    const Player* ship = Ship();
    if (!ship) return 0;
    const float d = ship->isDead ? ship->DistanceAtDeath : ship->PlayerTravelDistance();
    // NaN, infinity and negative distances count as 0. UpdateStatsTexts casts the result to a
    // 64-bit integer, which is undefined for a value that does not fit.
    return std::isfinite(d) && d > 0 ? d : 0;
}

std::string LevelName() {
    return Player::LevelId();
}

// The wheel screen's own component, registered once the wheel is built: until then the wheel
// scene has nothing to spin, and a due spin waits (the play counter is kept for it).
bool FortuneWheelCanSpin() {
    return TypeRegistry::Get().Find("FortuneWheelUI") != nullptr;
}

// Points into the live player data, so the rank-up made through it changes the real progress. It
// is null until PlayerData exists, and the pages then show the first rank and no stars.
PersistentPlayerData* Progress() {
    PlayerData* data = PlayerData::Get();
    return data ? &data->data : nullptr;
}

}  // namespace

const char* PostGameUI::ModeName(PostGameMode mode) {
    switch (mode) {
        case INACTIVE:
            return "INACTIVE";
        case CONTINUE:
            return "CONTINUE";
        case GAMEOVER_STATS:
            return "GAMEOVER_STATS";
        case GAMEOVER_CHALLENGES:
            return "GAMEOVER_CHALLENGES";
        case GAMEOVER_RANKUP:
            return "GAMEOVER_RANKUP";
        case TUTORIAL_RETRY:
            return "TUTORIAL_RETRY";
        case TUTORIAL_COMPLETE:
            return "TUTORIAL_COMPLETE";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, compilers
    // can warn when a new mode has no name.
    return "INACTIVE";
}

// The button's authored x has to be read before the first continue page, because EnterContinue may
// overwrite it with 0.
void PostGameUI::OnStart() {
    if (Button* b = _coinsContinueButton.Get())
        if (const RectTransform* rt = b->GetComponent<RectTransform>())
            _coinsButtonX = rt->anchoredPosition.x;
    ConnectButtons();
    // Besides hiding the pages, this loads the wait after a death. The field starts at 0, so
    // without it the offer would come in the first frame after the first death.
    SetMode(INACTIVE);
}

// Binds every button that exists to its handler; a button missing from the layout is passed over
// and its operation simply has no control.
void PostGameUI::ConnectButtons() {
    using Handler = void (PostGameUI::*)();
    const std::pair<const ComponentRef<Button>*, Handler> bindings[] = {
        {&_coinsContinueButton, &PostGameUI::OnCoinsContinueButtonClicked},
        {&_adContinue, &PostGameUI::OnVideoAdContinueButtonClicked},
        {&_hangarButton, &PostGameUI::OnHangarButtonClicked},
        {&_doubleCoinsButton, &PostGameUI::OnDoubleCoinsButtonClicked},
        {&_statsNextButton, &PostGameUI::OnGameOverNextButtonClicked},
        {&_challengesNextButton, &PostGameUI::OnGameOverNextButtonClicked},
        {&_rankUpNextButton, &PostGameUI::OnGameOverNextButtonClicked},
        {&_tutorialRetryNextButton, &PostGameUI::OnTutorialRetryNextButtonClicked},
        {&_tutorialCompleteNextButton, &PostGameUI::OnTutorialCompleteNextButtonClicked},
        {&_settingsButton, &PostGameUI::OnSettingsButtonClicked},
        {&_restartButton, &PostGameUI::OnRestart},
        {&_countdownResumeButton, &PostGameUI::RestoreBackgroundFade},
    };
    for (const auto& [ref, handler] : bindings) {
        Button* b = ref->Get();
        if (!b) continue;
        // The handler is copied into the callback, since the table it comes from ends with this
        // function. The callback also holds a plain this, which is why OnDestroy must disconnect
        // it. The click sounds first, even if the handler then ignores the press because of the
        // mode.
        const int id = b->onClick.Connect([this, onClick = handler] {
            PlayClick();
            (this->*onClick)();
        });
        _connections.push_back({Ref<Button>(b), id});
    }
}

// A button may be gone before the panel is, so each is looked up through its Ref again. An id is
// meaningful only together with the button that gave it out.
void PostGameUI::OnDestroy() {
    for (const Connection& c : _connections)
        if (Button* b = c.button.Get()) b->onClick.Disconnect(c.id);
    _connections.clear();
}

void PostGameUI::PlayClick() {
    if (_clickSound && _clickSound->IsActiveAndEnabled()) _clickSound->Play();
}

// The order counts: the mode is stored first because ShowPages reads it, and the Enter function
// runs after the pages are shown, so it can still hide or show single parts of its page.
void PostGameUI::SetMode(PostGameMode i_eMode) {
    const PostGameMode previous = m_eMode;
    m_eMode = i_eMode;
    ShowPages();
    switch (i_eMode) {
        case INACTIVE:
            // Refills the wait each time the panel closes, so a second death after a paid continue
            // waits the full time again.
            m_fDeathTimeRemaining = m_fDeathTimeBeforeUI;
            break;
        case CONTINUE:
            EnterContinue();
            break;
        case GAMEOVER_STATS:
            EnterStats();
            Analytics::OnEnteredScreen(ModeName(GAMEOVER_STATS), ModeName(previous), "none");
            // Tested after EnterStats has decided on the container and ShowPages has shown its
            // page. An offer counts as made only if its parents are active too.
            if (Object* offer = _adDoubleCoinsContainer.Get(); offer && offer->activeInHierarchy())
                Analytics::OnAdvertOffered(Placement::PromptGameOverDoubleCoins, true);
            break;
        case GAMEOVER_CHALLENGES:
            EnterChallenges();
            Analytics::OnEnteredScreen(ModeName(GAMEOVER_CHALLENGES), ModeName(previous), "none");
            // When the stats page's Next button leads here, OnAfterDeath has already run, so the
            // coin balance sent is the one after that call.
            Analytics::OnGameOver(LevelName(), SaveDataManager::GetCoins(), RunDistance(),
                                  Ship() ? Ship()->NumDeaths : 0);
            break;
        case GAMEOVER_RANKUP:
            EnterRankUp();
            Analytics::OnEnteredScreen(ModeName(GAMEOVER_RANKUP), ModeName(previous), "none");
            break;
        // These two pages have no texts to fill; ShowPages has done all they need.
        case TUTORIAL_RETRY:
        case TUTORIAL_COMPLETE:
            break;
    }
    // Restarted on every mode change, so a reading time covers one page and not the whole panel.
    _timeStartedInGameOverScreen = Now();
}

// Derives the visibility of each page from m_eMode alone, so no page has to clean up after
// another. The stats and challenges pages share m_xGameOverPanel as their frame.
void PostGameUI::ShowPages() {
    const PostGameMode m = m_eMode;
    SetVisible(m_xContainer, m != INACTIVE);
    // Shown in every mode because the popups hide it: a confirmed coin continue goes straight to
    // INACTIVE without passing RestoreBackgroundFade.
    SetVisible(m_xBackgroundFadePanel, true);
    SetVisible(m_xContinuePanel, m == CONTINUE);
    SetVisible(m_xGameOverPanel, m == GAMEOVER_STATS || m == GAMEOVER_CHALLENGES);
    SetVisible(m_xGameOverStatsPanel, m == GAMEOVER_STATS);
    SetVisible(m_xGameOverChallengesPanel, m == GAMEOVER_CHALLENGES);
    SetVisible(m_xGameOverRankUpPanel, m == GAMEOVER_RANKUP);
    SetVisible(m_xTutorialRetryPanel, m == TUTORIAL_RETRY);
    SetVisible(m_xTutorialCompletePanel, m == TUTORIAL_COMPLETE);
    // The pause cover belongs to one countdown and must not stay up over another page.
    SetVisible(_countdownPausedPanel, false);
}

void PostGameUI::EnterContinue() {
    // Asked once on entry and used for both the button and the layout, so the row does not shift
    // while the player is choosing.
    const bool adOffered = AdvertisingManager::CanShowPromptedAd(Placement::PromptDeathContinue);
    if (Button* b = _adContinue.Get()) SetVisible(&b->object(), adOffered);
    // The coin offer takes the middle of the row when it is the only one.
    if (Button* b = _coinsContinueButton.Get())
        if (RectTransform* rt = b->GetComponent<RectTransform>())
            rt->anchoredPosition.x = adOffered ? _coinsButtonX : 0;
    Log::Info("Continue Ad available: {}", adOffered ? "True" : "False");
    SetText(_continueCostText, std::to_string(m_iContinueCoinsCost));
    const bool short_ = ShortOfCoinsForContinue();
    SetVisible(_coinsContinueShortLook, short_);
    if (short_) {
        SetText(_continueShortCostText, std::to_string(m_iContinueCoinsCost));
        // A negative balance is shown as 0.
        SetText(_continueBankText, "YOU HAVE " + std::to_string(std::max(0, SaveDataManager::GetCoins())));
    }
    // Each visit to this page starts a new countdown; nothing is carried over from an earlier
    // death.
    StartCountdown();
}

// Strictly less: at a price of 100, a bank of 100 can pay and 99 is short. This only drives the
// look of the offer; whether the payment goes through is decided by RemoveCoins.
bool PostGameUI::ShortOfCoinsForContinue() const {
    return SaveDataManager::GetCoins() < m_iContinueCoinsCost;
}

void PostGameUI::EnterStats() {
    UpdateRankTexts();
    UpdateStatsTexts();
    SetVisible(_adDoubleCoinsContainer,
               AdvertisingManager::CanShowPromptedAd(Placement::PromptGameOverDoubleCoins));
}

void PostGameUI::EnterChallenges() {
    UpdateRankTexts();
    UpdateChallengeRows();
}

// The new badge grows into place with a fanfare.
void PostGameUI::EnterRankUp() {
    // The rank has already been raised when the challenges page was left, so the texts and the
    // badge picture show the new one.
    UpdateRankUpTexts();
    if (SwitchImageUI* badge = m_xRankUpImage.Get()) {
        // The tween starts from the present scale, so the badge is first set to a fifth of its
        // size; it then reaches full size in 0.6 s. Left at 1, it would not grow at all.
        badge->transform().SetLocalScale(Vec3(0.2f));
        Tweens().Scale(&badge->object(), Vec3(1.f), kRankUpBadgeSeconds, Ease::CubicOut);
    }
    SoundEffects::Play(kRankUpSound);
}

void PostGameUI::OnUpdate() {
    // Read once, so the choice of page and the check for the tutorial's end below work on the same
    // answer within a frame.
    const bool tutorial = TutorialState::IsRunning();
    if (m_eMode == INACTIVE) {
        const Player* ship = Ship();
        if (ship && ship->isDead) {
            m_fDeathTimeRemaining -= Time::deltaTime();
            // The back key in the wait after a death brings the offer at once; nothing is lost by
            // it, the offer's countdown starts whole.
            if (m_fDeathTimeRemaining > 0 && TakeBackKey()) {
                Log::Info("Back key during the wait after the death: the offer comes now");
                m_fDeathTimeRemaining = 0;
            }
            // Either page leaves INACTIVE, so this happens once per death although the ship stays
            // dead.
            if (m_fDeathTimeRemaining <= 0) {
                if (tutorial) {
                    SetMode(TUTORIAL_RETRY);
                    Analytics::OnEnteredScreen("Tutorial Retry", "InGame", "none");
                } else {
                    SetMode(CONTINUE);
                    Analytics::OnEnteredScreen("Continue", "InGame", "none");
                    if (AdvertisingManager::CanShowPromptedAd(Placement::PromptDeathContinue))
                        Analytics::OnAdvertOffered(Placement::PromptDeathContinue, true);
                }
            }
        }
    }
    // Tested after the block above, so a continue page opened in this frame shows its number at
    // once.
    if (m_eMode == CONTINUE) UpdateCountdown();
    // Fires on the change from running to ended, and only with no page up.
    // OnTutorialRetryNextButtonClicked ends the tutorial while the retry page is still the mode,
    // so a failed attempt does not show the completion page.
    if (m_eMode == INACTIVE && m_bTutorialWasActive && !tutorial) SetMode(TUTORIAL_COMPLETE);
    // Stored last: any earlier and the test above would compare the value with itself.
    m_bTutorialWasActive = tutorial;
}

// The countdown, frozen while the player cannot act on it: a window that lost the focus or a back
// key press covers the page with a resume control (the ship is dead, so the run's own pause panel
// stays away).
void PostGameUI::FreezeCountdownForPause() {
    // An open popup or a video has already paused the countdown; it then gets no cover, and its
    // own callback does the resuming.
    if (_countdown.paused()) return;
    PauseTimer();
    SetVisible(_countdownPausedPanel, true);
    Log::Info("Continue countdown paused");
}

void PostGameUI::UpdateCountdown() {
    InputModule* input = Engine::Get().GetSystem<InputModule>();
    if (input && input->input().FocusLost()) FreezeCountdownForPause();
    // Paused and covered are different states. The back key resumes a covered countdown and
    // freezes a running one, but is not asked for here while a popup or a video holds it.
    const bool coverShown = _countdownPausedPanel && _countdownPausedPanel->activeSelf();
    if (coverShown) {
        if (TakeBackKey()) RestoreBackgroundFade();
    } else if (!_countdown.paused() && TakeBackKey()) {
        FreezeCountdownForPause();
    }
    // Without this a paused countdown would still be drawn and could end the offer behind a popup.
    if (_countdown.paused()) return;
    const int left = SecondsLeft();
    SetText(_continueCountdown, std::to_string(left));
    // Running out has the same result as declining with the hangar button.
    if (left == 0) SetMode(GAMEOVER_STATS);
}

int PostGameUI::SecondsLeft() const {
    return _countdown.SecondsLeft(Now());
}

// Start, pause, resume and the remaining seconds all have to use Now(); a second clock would make
// the remaining time jump.
void PostGameUI::StartCountdown() {
    _countdown.Start(Now());
}
void PostGameUI::PauseTimer() {
    _countdown.Pause(Now());
}
void PostGameUI::RestartTimer() {
    _countdown.Resume(Now());
}

// The common way back to a running countdown, used by the resume control, the back key, cancelled
// popups and failed videos. It undoes both kinds of covering, so callers need not know which one
// was up.
void PostGameUI::RestoreBackgroundFade() {
    SetVisible(m_xBackgroundFadePanel, true);
    SetVisible(_countdownPausedPanel, false);
    RestartTimer();
}

void PostGameUI::OnCoinsContinueButtonClicked() {
    if (m_eMode != CONTINUE) return;
    // Paused before the popup opens, so the offer cannot run out while the player is deciding.
    // Each path from here either resumes the countdown or leaves the page.
    PauseTimer();
    GenericPopupUI* popup = m_xCoinConfirmationPopup.Get();
    if (!popup) {
        Log::Warning("PostGameUI: no coin-continue confirmation popup; paying straight away");
        OnCoinContinueConfirmed();
        return;
    }
    SetVisible(m_xBackgroundFadePanel, false);
    popup->Activate1Arg([this] { OnCoinContinueConfirmed(); }, [this] { RestoreBackgroundFade(); },
                        std::to_string(m_iContinueCoinsCost));
}

void PostGameUI::OnCoinContinueConfirmed() {
    // The answer arrives later than the click, so the mode is checked again before any coins are
    // taken.
    if (m_eMode != CONTINUE) return;
    if (SaveDataManager::RemoveCoins(m_iContinueCoinsCost, "Continue")) {
        // Written at once on the next frame, so a crash after the payment cannot refund it.
        SaveDataManager::RequestSave();
        ContinueLevel();
        SaturatingIncrement(_numCoinContinues);
        Analytics::OnCoinsContinue(LevelName(), _numCoinContinues);
        return;
    }
    GenericPopupUI* refused = m_xInsufficientCoinsPopup.Get();
    if (!refused) {
        Log::Warning("PostGameUI: not enough coins for a continue, and no popup to say so");
        RestoreBackgroundFade();
        return;
    }
    SetVisible(m_xBackgroundFadePanel, false);
    // Both answers do the same, as there is nothing to choose: the player returns to the offer
    // with the countdown going on from where it was paused.
    refused->ActivateSimple([this] { RestoreBackgroundFade(); }, [this] { RestoreBackgroundFade(); });
}

// Closing the panel refills the death wait before the ship is told to continue. With no ship, only
// the panel closes.
void PostGameUI::ContinueLevel() {
    SetMode(INACTIVE);
    if (Player* ship = Ship()) ship->OnContinue();
}

void PostGameUI::OnVideoAdContinueButtonClicked() {
    if (m_eMode != CONTINUE) return;
    PauseTimer();
    GenericPopupUI* popup = m_xVideoAdConfirmationPopup.Get();
    if (!popup) {
        OnVideoAdContinueConfirmed();
        return;
    }
    SetVisible(m_xBackgroundFadePanel, false);
    popup->ActivateSimple([this] { OnVideoAdContinueConfirmed(); }, [this] { RestoreBackgroundFade(); });
}

void PostGameUI::OnVideoAdContinueConfirmed() {
    if (m_eMode != CONTINUE) return;
    RestoreBackgroundFade();
    // RestoreBackgroundFade brings the fade back after the popup but also resumes the countdown,
    // so it is paused again at once and stays so during the video.
    PauseTimer();
    // The video can outlast the panel, so the callback holds a Ref; a result that comes after the
    // panel is gone is dropped.
    Ref<PostGameUI> self(this);
    const bool started =
        AdvertisingManager::ShowPromptedAd(Placement::PromptDeathContinue, [self](ShowResult r) {
            if (PostGameUI* panel = self.Get()) panel->OnVideoAdContinueResult(r);
        });
    // A video that never started would leave the countdown frozen for good: it counts as failed.
    if (!started) OnVideoAdContinueResult(ShowResult::Failed);
}

void PostGameUI::OnVideoAdContinueResult(ShowResult result) {
    // A late result must not revive the ship once the player has left the continue page.
    if (m_eMode != CONTINUE) return;
    // A skipped or failed video costs only the time before it: the countdown resumes with the
    // seconds it had left.
    if (result != ShowResult::Finished) {
        RestoreBackgroundFade();
        Analytics::OnAdvertSkipped(Placement::PromptDeathContinue, true);
        return;
    }
    ContinueLevel();
    SaturatingIncrement(_numAdContinues);
    Analytics::OnAdContinue(LevelName(), _numAdContinues, SaveDataManager::GetCoins() >= 100);
    Analytics::OnAdvertWatched(Placement::PromptDeathContinue, true);
    Analytics::OnAdvertReward(Placement::PromptDeathContinue, "life", 1);
}

void PostGameUI::OnHangarButtonClicked() {
    if (m_eMode == CONTINUE) SetMode(GAMEOVER_STATS);
}

void PostGameUI::OnDoubleCoinsButtonClicked() {
    // The doubling is offered on the stats page and granted once in the life of this panel;
    // nothing here clears the flag.
    if (m_eMode != GAMEOVER_STATS || m_bCoinsDoubled) return;
    Ref<PostGameUI> self(this);
    const bool started =
        AdvertisingManager::ShowPromptedAd(Placement::PromptGameOverDoubleCoins, [self](ShowResult r) {
            if (PostGameUI* panel = self.Get()) panel->OnDoubleCoinsResult(r);
        });
    if (!started) OnDoubleCoinsResult(ShowResult::Failed);
}

void PostGameUI::OnDoubleCoinsResult(ShowResult result) {
    // The flag is tested again because a second video can be asked for before the first has
    // reported. Two finished videos still double the coins once.
    if (result != ShowResult::Finished || m_bCoinsDoubled) {
        Analytics::OnAdvertSkipped(Placement::PromptGameOverDoubleCoins, true);
        return;
    }
    Player* ship = Ship();
    // The present amount is added to itself: 40 carried coins become 80, and the reward reported
    // is 40. The addition stops at the integer limit instead of wrapping.
    const int added = ship ? ship->m_iCarriedCoins : 0;
    if (ship) ship->m_iCarriedCoins = SaturatingAdd(ship->m_iCarriedCoins, added);
    // Set before the refresh, since UpdateStatsTexts hides the doubling container by this flag.
    m_bCoinsDoubled = true;
    UpdateStatsTexts();
    Analytics::OnAdvertWatched(Placement::PromptGameOverDoubleCoins, true);
    Analytics::OnAdvertReward(Placement::PromptGameOverDoubleCoins, "coins", added);
}

void PostGameUI::OnGameOverNextButtonClicked() {
    // Further presses while the next scene is on its way would otherwise repeat the steps of
    // leaving.
    if (_leaving) return;
    // The page and its time are taken before SetMode, which changes the mode and restarts the
    // clock. Read afterwards, they would give the new page and about 0 seconds.
    const PostGameMode page = m_eMode;
    const double reading = Now() - _timeStartedInGameOverScreen;
    switch (page) {
        case GAMEOVER_STATS:
            if (Player* ship = Ship()) ship->OnAfterDeath();
            SetMode(GAMEOVER_CHALLENGES);
            SendReadingTime(page, reading);
            break;
        case GAMEOVER_CHALLENGES: {
            PersistentPlayerData* progress = Progress();
            // The rank-up happens here, not on its page, so the call both decides the way on and
            // changes the progress. Without player data the run goes straight back.
            if (progress && progress->PerformRankUpIfPossible()) {
                SetMode(GAMEOVER_RANKUP);
            } else {
                RateApp::TryRateApp(RateApp::RequestPlacement::GameOverReturnToHangar);
                ReturnToHangar();
            }
            SendReadingTime(page, reading);
            break;
        }
        case GAMEOVER_RANKUP:
            RateApp::TryRateApp(RateApp::RequestPlacement::PostRankUp);
            ReturnToHangar();
            break;
        default:
            break;
    }
}

void PostGameUI::SendReadingTime(PostGameMode page, double seconds) {
    // A negative span is sent as 0.
    Analytics::OnReadGameOverScreen(ModeName(page), static_cast<float>(std::max(0.0, seconds)));
}

// The position is cached while the tutorial and the level are still in place; ending the one and
// leaving the other come after it.
void PostGameUI::OnTutorialRetryNextButtonClicked() {
    if (m_eMode != TUTORIAL_RETRY || _leaving) return;
    TutorialManager::CachePlayerPosition();
    TutorialManager::EndActiveTutorial(false);
    LeaveLevelFor("Main");
}

void PostGameUI::OnTutorialCompleteNextButtonClicked() {
    if (m_eMode == TUTORIAL_COMPLETE) ReturnToHangar();
}

void PostGameUI::OnSettingsButtonClicked() {
    SettingsUI::OnSettingsButtonPressed(ModeName(m_eMode), nullptr);
}

void PostGameUI::OnRestart() {
    if (!_leaving) LeaveLevelFor("Main");
}

// Leaving the level by any way parks and forgets the pooled objects first, so none of this run's
// survives into the next scene.
void PostGameUI::EmptyCaches() {
    // Set first, so the button handlers that test it do nothing from here on.
    _leaving = true;
    // The caches go before the unused assets are unloaded, so assets that only pooled objects used
    // can be released too.
    GameObjectManager::DestroyAllCaches();
    Engine::Get().resources().UnloadUnusedAssets();
}

void PostGameUI::LeaveLevelFor(const char* scene) {
    // ReturnToHangar has already emptied the caches when it gets here; the retry and restart
    // buttons have not.
    if (!_leaving) EmptyCaches();
    // The end of every run writes what the run counted.
    StoreLifetimeRecords();
    Engine::Get().scenes().LoadScene(scene, LoadSceneMode::Single);
}

// EmptyCaches sets _leaving, so the guard above it admits one call per panel. The game-over save
// step and the ad come before the scene change, and the ad has no callback because leaving does
// not wait for its result.
void PostGameUI::ReturnToHangar() {
    if (_leaving) return;
    TutorialManager::ClearGameData();
    EmptyCaches();
    SaveDataManager::OnGameOver();
    AdvertisingManager::ShowAutoAd(Placement::OnGameOverReturnToHangar, nullptr);
    const bool storage = Engine::Get().GetSystem<StorageModule>() != nullptr;
    // Without a storage module the preferences are not touched and the count is taken as 0.
    const int plays = storage ? Prefs().GetInt(kPlaysSinceFortuneWheel, 0) : 0;
    // With the default of 1, a count of 0 leads to the hangar and 1 makes the wheel due.
    const bool wheelDue = plays >= m_iNumPlaysForFortuneWheel;
    const char* next = wheelDue && FortuneWheelCanSpin() ? "FortuneWheel" : "Hangar";
    Log::Info("Leaving the run for {} ({} plays since the fortune wheel{})", next, plays,
              wheelDue && !FortuneWheelCanSpin() ? "; the wheel cannot be spun yet" : "");
    LeaveLevelFor(next);
    Analytics::OnEnteredScreen(next, "PostGame", "none");
}

void PostGameUI::UpdateRankTexts() {
    const PersistentPlayerData* progress = Progress();
    const auto ranks = GameDataManager::GetPlayerRankData();
    const int numRanks = ranks ? ranks->GetNumRanks() : 1;
    // Ranks count from 0 and are shown from 1. The upper bound is held at 0 or more because
    // std::clamp needs its bounds in order even when the rank table is empty.
    const int rank = progress ? std::clamp(progress->currentRank, 0, std::max(0, numRanks - 1)) : 0;
    // The last rank is its own next one: with five ranks, index 1 shows "Rank 2" and "Rank 3",
    // while index 4 shows "Rank 5" twice.
    const int next = std::min(rank + 1, std::max(0, numRanks - 1));
    SetText(m_xCurrentRankText, "Rank " + std::to_string(rank + 1));
    SetText(m_xNextRankText, "Rank " + std::to_string(next + 1));
    if (SwitchImageUI* s = m_xCurrentRankImage.Get()) s->SetSpriteIndex(rank);
    if (SwitchImageUI* s = m_xNextRankImage.Get()) s->SetSpriteIndex(next);
    const int stars = progress ? progress->totalStars : 0;
    const int needed = ranks ? ranks->GetStarsToRankUp(rank) : 0;
    SetText(m_xRankProgressText, "Next rank " + std::to_string(stars) + "/" + std::to_string(needed));
}

void PostGameUI::UpdateStatsTexts() {
    // Whole metres, cut and not rounded: 1234.9 shows as "1234 m". The same whole number is
    // compared with the high score below.
    const auto distance = static_cast<std::int64_t>(RunDistance());
    SetText(m_xDistanceTravelledText, std::to_string(distance) + " m");
    SetText(m_xCoinsCollectedText, std::to_string(CarriedCoins()));
    SetVisible(m_xDoubleCoinsContainer, !m_bCoinsDoubled);
    const std::string board = GameCenter::getLeaderboardIDByLevel(LevelName());
    // The run must beat the stored score; equalling it shows no badge.
    SetVisible(_highscoreImg, SaveDataManager::GetHighscore(board) < distance);
}

void PostGameUI::UpdateChallengeRows() {
    const ChallengesManager* manager = ChallengesManager::instance();
    // Empty slots are left out, so the rows fill from the top without gaps: slots A, empty, B give
    // A and B in the first two rows, and a third row is hidden. Challenges beyond the number of
    // rows are not shown.
    std::vector<const ChallengeData*> tracked;
    if (manager)
        for (const ChallengeData& slot : manager->getTrackingChallenges())
            if (!slot.empty()) tracked.push_back(&slot);
    bool anyComplete = false;
    for (std::size_t i = 0; i < m_axChallengePanels.size(); ++i) {
        ChallengePanelUI* row = m_axChallengePanels[i].Get();
        if (!row) continue;
        if (i < tracked.size()) {
            row->SetChallengeData(*tracked[i]);
            // Asked after the row has its data, because the answer is about what the row now
            // shows.
            anyComplete = anyComplete || row->shownComplete();
        } else {
            row->SetUIActive(false);
        }
    }
    // Also shown when there is no challenge manager, since the list is then empty.
    SetVisible(_noChallengesText, tracked.empty());
    // The tick of a finished challenge is heard once, when its page first shows.
    if (anyComplete && !_tickPlayed) {
        _tickPlayed = true;
        SoundEffects::Play(ChallengePanelUI::kTickSound);
    }
}

// Uses the stored rank as it is: index 2 gives "RANK 3" and picture 2. Without a rank table the
// description is blank.
void PostGameUI::UpdateRankUpTexts() {
    const PersistentPlayerData* progress = Progress();
    const int rank = progress ? progress->currentRank : 0;
    const auto ranks = GameDataManager::GetPlayerRankData();
    SetText(m_xRankUpLevelText, "LEVEL UP - RANK " + std::to_string(rank + 1));
    SetText(m_xRankUpDescriptionText, ranks ? ranks->GetDescriptionForRank(rank) : std::string());
    if (SwitchImageUI* s = m_xRankUpImage.Get()) s->SetSpriteIndex(rank);
}

// Also registers the challenge row type, so one call covers both. The strings are the names the
// registry knows, separate from the C++ names: renaming a member leaves them valid, while changing
// a string breaks whatever looks it up. Run-time state such as m_eMode and m_bCoinsDoubled is not
// registered.
void RegisterPostGameUIType() {
    RegisterChallengePanelUIType();
    TypeRegistry::Get()
        .Component<PostGameUI>("PostGameUI")
        .Field("m_xContainer", &PostGameUI::m_xContainer)
        .Field("m_xBackgroundFadePanel", &PostGameUI::m_xBackgroundFadePanel)
        .Field("m_xContinuePanel", &PostGameUI::m_xContinuePanel)
        .Field("m_xGameOverPanel", &PostGameUI::m_xGameOverPanel)
        .Field("m_xGameOverStatsPanel", &PostGameUI::m_xGameOverStatsPanel)
        .Field("m_xGameOverChallengesPanel", &PostGameUI::m_xGameOverChallengesPanel)
        .Field("m_xGameOverRankUpPanel", &PostGameUI::m_xGameOverRankUpPanel)
        .Field("m_xTutorialRetryPanel", &PostGameUI::m_xTutorialRetryPanel)
        .Field("m_xTutorialCompletePanel", &PostGameUI::m_xTutorialCompletePanel)
        .Field("m_xCoinConfirmationPopup", &PostGameUI::m_xCoinConfirmationPopup)
        .Field("m_xInsufficientCoinsPopup", &PostGameUI::m_xInsufficientCoinsPopup)
        .Field("m_xVideoAdConfirmationPopup", &PostGameUI::m_xVideoAdConfirmationPopup)
        .Field("m_xCurrentRankText", &PostGameUI::m_xCurrentRankText)
        .Field("m_xNextRankText", &PostGameUI::m_xNextRankText)
        .Field("m_xRankProgressText", &PostGameUI::m_xRankProgressText)
        .Field("m_xCurrentRankImage", &PostGameUI::m_xCurrentRankImage)
        .Field("m_xNextRankImage", &PostGameUI::m_xNextRankImage)
        .Field("m_xRankUpImage", &PostGameUI::m_xRankUpImage)
        .Field("m_xDistanceTravelledText", &PostGameUI::m_xDistanceTravelledText)
        .Field("m_xCoinsCollectedText", &PostGameUI::m_xCoinsCollectedText)
        .Field("m_xDoubleCoinsContainer", &PostGameUI::m_xDoubleCoinsContainer)
        .Field("_adDoubleCoinsContainer", &PostGameUI::_adDoubleCoinsContainer)
        .Field("_highscoreImg", &PostGameUI::_highscoreImg)
        .Field("m_axChallengePanels", &PostGameUI::m_axChallengePanels)
        .Field("_noChallengesText", &PostGameUI::_noChallengesText)
        .Field("m_xRankUpLevelText", &PostGameUI::m_xRankUpLevelText)
        .Field("m_xRankUpDescriptionText", &PostGameUI::m_xRankUpDescriptionText)
        .Field("_continueCountdown", &PostGameUI::_continueCountdown)
        .Field("_continueCostText", &PostGameUI::_continueCostText)
        .Field("_coinsContinueShortLook", &PostGameUI::_coinsContinueShortLook)
        .Field("_continueShortCostText", &PostGameUI::_continueShortCostText)
        .Field("_continueBankText", &PostGameUI::_continueBankText)
        .Field("_adContinue", &PostGameUI::_adContinue)
        .Field("_coinsContinueButton", &PostGameUI::_coinsContinueButton)
        .Field("_adsContinueButton", &PostGameUI::_adsContinueButton)
        .Field("_restartButton", &PostGameUI::_restartButton)
        .Field("_countdownPausedPanel", &PostGameUI::_countdownPausedPanel)
        .Field("_countdownResumeButton", &PostGameUI::_countdownResumeButton)
        .Field("_hangarButton", &PostGameUI::_hangarButton)
        .Field("_doubleCoinsButton", &PostGameUI::_doubleCoinsButton)
        .Field("_statsNextButton", &PostGameUI::_statsNextButton)
        .Field("_challengesNextButton", &PostGameUI::_challengesNextButton)
        .Field("_rankUpNextButton", &PostGameUI::_rankUpNextButton)
        .Field("_tutorialRetryNextButton", &PostGameUI::_tutorialRetryNextButton)
        .Field("_tutorialCompleteNextButton", &PostGameUI::_tutorialCompleteNextButton)
        .Field("_settingsButton", &PostGameUI::_settingsButton)
        .Field("_clickSound", &PostGameUI::_clickSound)
        .Field("m_fDeathTimeBeforeUI", &PostGameUI::m_fDeathTimeBeforeUI)
        .Field("m_iContinueCoinsCost", &PostGameUI::m_iContinueCoinsCost)
        .Field("m_iNumPlaysForFortuneWheel", &PostGameUI::m_iNumPlaysForFortuneWheel)
        .Method("OnCoinsContinueButtonClicked", &PostGameUI::OnCoinsContinueButtonClicked)
        .Method("OnVideoAdContinueButtonClicked", &PostGameUI::OnVideoAdContinueButtonClicked)
        .Method("OnHangarButtonClicked", &PostGameUI::OnHangarButtonClicked)
        .Method("OnDoubleCoinsButtonClicked", &PostGameUI::OnDoubleCoinsButtonClicked)
        .Method("OnGameOverNextButtonClicked", &PostGameUI::OnGameOverNextButtonClicked)
        .Method("OnRestart", &PostGameUI::OnRestart);
}

}  // namespace brisal
