/*
 * Runs the main menu: shows the controls that apply now and turns each press into a scene change,
 * an overlay, a popup or a video offer. OnStart connects the buttons, and OnUpdate works out again
 * on each frame what is shown, so a change in the tutorials, the sign-in or the ready videos
 * appears without an event. The handlers that leave for the hangar, the pre-game screen or a level
 * set leaving_ first, which makes later taps on them do nothing. Connections are kept in
 * connections_ and must be undone in OnDestroy, because their handlers hold a plain pointer to the
 * menu.
 */
#include "ui/MainMenuUI.h"

#include "core/StartGame.h"
#include "data/PlayerData.h"
#include "goals/GameCenter.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/AppShell.h"
#include "platform/storage/StorageModule.h"
#include "rewards/DailyRewardsInitialise.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "shared/EngineStatics.h"
#include "tutorial/TutorialManager.h"
#include "ui/AdsForCoins.h"
#include "ui/AdsForEquipment.h"
#include "ui/BackKey.h"
#include "ui/GenericUI.h"
#include "ui/HangarUI.h"
#include "ui/PreGameUI.h"
#include "ui/ScreenWidgets.h"
#include "ui/SettingsUI.h"

namespace brisal {

namespace {
// Kept outside the component, so it outlives one menu and still holds on later visits in the same
// session.
bool s_saveWarningShown = false;

using screen::ObjectOf;
using screen::SetShown;
}  // namespace

void MainMenuUI::OnCreate() {
    // The erase and skip controls are for development; nothing in the game shows them.
    SetShown(_debugButtonContainer.Get(), false);
    // Both offers stay hidden until the first RefreshButtons, which decides from the tutorials and
    // the ready videos.
    SetShown(_adsForCoins.Get(), false);
    SetShown(_adsForEquipment.Get(), false);
}

void MainMenuUI::OnStart() {
    DailyRewardsInitialise::FetchWorldTime();
    // The menu's own sources follow the stored sound-effects switch from the first frame.
    SettingsUI::ProcessAllAudioComponents();
    ShowSaveWarningOnce();
    Bind(_settingsButton, &MainMenuUI::OnSettingsButtonClicked);
    Bind(_quickStartButton, &MainMenuUI::OnQuickStart);
    Bind(_startButton, &MainMenuUI::OnStartButtonClicked);
    Bind(_flightSchoolButton, &MainMenuUI::OnFlightSchoolClicked);
    Bind(_skipTutorialButton, &MainMenuUI::OnSkipTutorialButtonClicked);
    Bind(_eraseSaveDataButton, &MainMenuUI::OnEraseSaveDataButtonClicked);
    Bind(_leaderboardButton, &MainMenuUI::OnLeaderboardButtonClicked);
    Bind(_achievementsButton, &MainMenuUI::OnAchievementsButtonClicked);
    BindObject(_adsForEquipment, &MainMenuUI::OnAdRewardEquipment);
    BindObject(_adsForCoins, &MainMenuUI::OnAdRewardCoins);
    AdsForEquipment::ConfigureAdRewardPanel(_adsForEquipment.Get());
    RefreshButtons();
}

// The offers are object references, so the button is looked up on the object itself. An unset
// reference, or an object without a Button, gets no connection.
void MainMenuUI::BindObject(ObjectRef& object, void (MainMenuUI::*handler)()) {
    if (Button* b = object.Get() ? object.Get()->GetComponent<Button>() : nullptr)
        connections_.emplace_back(Ref<Button>(b),
                                  b->onClick.Connect([this, handler] { (this->*handler)(); }));
}

// Stores the id from Connect beside a Ref to the button, the pair OnDestroy needs to disconnect. A
// button the scene leaves unset is skipped, so the menu works without it.
void MainMenuUI::Bind(ComponentRef<Button>& button, void (MainMenuUI::*handler)()) {
    if (Button* b = button.Get())
        connections_.emplace_back(Ref<Button>(b),
                                  b->onClick.Connect([this, handler] { (this->*handler)(); }));
}

// The log has said why already (a full disk, a folder that cannot be written); the player is
// told once a session, on the first menu they see.
void MainMenuUI::ShowSaveWarningOnce() {
    // Hidden before the test, so a banner left visible in the scene goes away on visits where no
    // warning is due.
    if (Object* banner = _saveWarning.Get()) banner->SetActive(false);
    if (ProgressCanBeSaved() || s_saveWarningShown) return;
    // A static flag would otherwise survive into an engine started again in the same process, and
    // that session would get no warning.
    EngineStatics::ResetAtTeardown(&s_saveWarningShown, [] { s_saveWarningShown = false; });
    s_saveWarningShown = true;
    Log::Warning("MainMenu: progress cannot be saved this session; the player is told");
    if (Object* banner = _saveWarning.Get()) banner->SetActive(true);
}

void MainMenuUI::EnterMainMenu(const std::string& from, bool loadScene) {
    if (loadScene) Engine::Get().scenes().LoadScene(kSceneName, LoadSceneMode::Single);
    Analytics::OnEnteredScreen(kSceneName, from, "none");
}

// The handlers capture this, so a button that outlived the menu would call into a destroyed object
// if left connected. A button destroyed earlier reads as null through its Ref and is passed over.
void MainMenuUI::OnDestroy() {
    for (auto& [button, id] : connections_)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    connections_.clear();
}

// Both halves matter: OnFlightSchoolClicked takes its level name from the same call after this
// test, so it never starts a level with an empty name.
bool MainMenuUI::FlightSchoolAvailable() const {
    return !TutorialManager::GetCurrentTutorialLevel().empty() && TutorialManager::IsPassiveTutorialActive();
}

// The service buttons show as the services allow: the offers while a video is ready (the
// power-up first, and not while one waits), the leaderboards and achievements while signed in.
void MainMenuUI::RefreshButtons() {
    const bool done = TutorialManager::TutorialsCompleted();
    SetShown(ObjectOf(_flightSchoolButton), done && FlightSchoolAvailable());
    // At most one offer shows. With both videos ready and no boost waiting, powerUp is true and
    // the coins stay hidden; once a boost is held, powerUp turns false and the coins may appear.
    // leaving_ hides both, so no video is offered during a scene change.
    const bool powerUp = done && !leaving_ &&
                         AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward) &&
                         !SaveDataManager::HasVideoAdBoost();
    SetShown(_adsForEquipment.Get(), powerUp);
    SetShown(_adsForCoins.Get(), done && !leaving_ && !powerUp &&
                                     AdvertisingManager::CanShowPromptedAd(Placement::PromptAdForCoins));
    SetShown(ObjectOf(_leaderboardButton), GameCenter::Authenticated());
    SetShown(ObjectOf(_achievementsButton), GameCenter::Authenticated());
    // Comes after the SetShown calls because it reads which offers are active.
    SendAnalytics();
    // A new pilot's eye goes to the way into the first lesson.
    GenericUI::SetButtonBounce(ObjectOf(done ? _quickStartButton : _startButton), true);
    GenericUI::SetButtonBounce(ObjectOf(done ? _startButton : _quickStartButton), false);
}

// Reached on every frame through RefreshButtons, so each offer is reported under its own once-only
// key.
void MainMenuUI::SendAnalytics() {
    if (Object* o = _adsForEquipment.Get(); o && o->activeSelf())
        Analytics::SendScreenAnalyticsOnce(
            "AdForEquipment", [] { Analytics::OnAdvertOffered(Placement::PromptPreGameReward, true); });
    if (Object* o = _adsForCoins.Get(); o && o->activeSelf())
        Analytics::SendScreenAnalyticsOnce(
            "AdForCoins", [] { Analytics::OnAdvertOffered(Placement::PromptAdForCoins, true); });
}

void MainMenuUI::OnLeaderboardButtonClicked() {
    if (!leaving_) GameCenter::ShowLeaderboards(kSceneName);
}

void MainMenuUI::OnAchievementsButtonClicked() {
    if (!leaving_) GameCenter::ShowAchievements(kSceneName);
}

void MainMenuUI::OnAdRewardEquipment() {
    // The video may have gone since the last refresh, so readiness is asked again at the press.
    if (leaving_ || !AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward)) return;
    Ref<MainMenuUI> self(this);
    // The reward may arrive after the menu is destroyed or while it is leaving, hence the Ref and
    // the second look at leaving_.
    AdsForEquipment::ShowAdForEquipment(kSceneName, nullptr, [self] {
        if (MainMenuUI* menu = self.Get(); menu && !menu->leaving_) menu->OnQuickStart();
    });
    RefreshButtons();
}

void MainMenuUI::OnAdRewardCoins() {
    if (leaving_ || !AdvertisingManager::CanShowPromptedAd(Placement::PromptAdForCoins)) return;
    Ref<MainMenuUI> self(this);
    AdsForCoins::ShowAdForCoins(kSceneName, nullptr, [self] {
        // Coins keep the player on this screen, so only the buttons are brought up to date.
        if (MainMenuUI* menu = self.Get(); menu && !menu->leaving_) menu->RefreshButtons();
    });
    RefreshButtons();
}

void MainMenuUI::OnStartButtonClicked() {
    if (leaving_) return;
    // Set before the call and not cleared anywhere in this class, so a second tap while the hangar
    // loads stops at the test above.
    leaving_ = true;
    HangarUI::EnterHangar(kSceneName, true);
}

std::string MainMenuUI::QuickStartLevel() {
    const std::string last = SaveDataManager::LastPlayedLevelID();
    if (last.empty()) return StartGame::kDefaultLevel;
    const PlayerData* player = PlayerData::Get();
    // Existence is tested before ownership, so an unknown id gets its own log line. The id is cut
    // to 64 characters there because stored text that matches no level could be of any length.
    if (!StartGame::IsKnownLevel(last)) {
        Log::Warning("Quick start: the last level played, \"{}\", is no level; flying \"{}\"",
                     last.substr(0, 64), StartGame::kDefaultLevel);
        return StartGame::kDefaultLevel;
    }
    // The default level is exempt, so it can be flown without a purchase record and the fallback
    // cannot be refused. Without a PlayerData the ownership test is skipped and the stored level
    // is used.
    if (last != StartGame::kDefaultLevel && player && !player->isLevelPurchased(last)) {
        Log::Warning("Quick start: the last level played, \"{}\", is not owned; flying \"{}\"", last,
                     StartGame::kDefaultLevel);
        return StartGame::kDefaultLevel;
    }
    return last;
}

void MainMenuUI::OnQuickStart() {
    if (leaving_) return;
    leaving_ = true;
    // Until the tutorials are done this does the same as the start button and leaves activeLevel
    // as it was.
    if (!TutorialManager::TutorialsCompleted()) {
        HangarUI::EnterHangar(kSceneName, true);
        return;
    }
    if (PlayerData* player = PlayerData::Get()) {
        // A fresh record: the pre-game screen gives it the level's own price and rank.
        LevelSettings level;
        level.generatorName = QuickStartLevel();
        player->activeLevel = level;
    }
    // Set before entering, so the pre-game screen already finds it when it opens.
    PreGameUI::SkipLevelSelect = true;
    PreGameUI::EnterPreGame(kSceneName, "QuickStart");
}

void MainMenuUI::OnFlightSchoolClicked() {
    if (leaving_ || !FlightSchoolAvailable()) return;
    leaving_ = true;
    // A fresh record with rank and price 0, so nothing from the level chosen before carries over
    // into the lesson.
    LevelSettings level;
    level.generatorName = TutorialManager::GetCurrentTutorialLevel();
    level.unlockRank = 0;
    level.unlockPrice = 0;
    if (PlayerData* player = PlayerData::Get()) player->activeLevel = level;
    StartGame::EnterGame(kSceneName, "FlightSchool");
}

void MainMenuUI::OnSettingsButtonClicked() {
    Object* menu = _menuObject ? _menuObject.Get() : &object();
    // The overlay may close after the menu object is gone, so the callback holds a Ref and then
    // does nothing. It shows the same object that is hidden here, even if _menuObject changes
    // meanwhile.
    Ref<Object> shown(menu);
    menu->SetActive(false);
    SettingsUI::OnSettingsButtonPressed("MainMenu", [shown] {
        if (Object* o = shown.Get()) o->SetActive(true);
    });
}

void MainMenuUI::OnSkipTutorialButtonClicked() {
    TutorialManager::SkipAllTutorials();
    RefreshButtons();
}

// Everything the player has is lost, so it asks first.
void MainMenuUI::OnEraseSaveDataButtonClicked() {
    // Captures nothing, so it does not depend on the menu still being there when the player
    // confirms.
    auto erase = [] {
        Log::Info("MainMenu: erasing all progress");
        // The tutorials, statistics and the rest forget their progress with the records.
        SaveDataManager::EraseAllSavedData();
    };
    if (GenericPopupUI* popup = _eraseConfirmPopup.Get())
        popup->ActivateSimple(erase, nullptr);
    else
        Log::Warning("MainMenu: no confirmation for erasing progress; nothing was erased");
}

// A popup the scene leaves unset counts as not shown.
bool MainMenuUI::PopupShown() const {
    const GenericPopupUI* quit = _quitAppPopup.Get();
    const GenericPopupUI* erase = _eraseConfirmPopup.Get();
    return (quit && quit->IsShown()) || (erase && erase->IsShown());
}

void MainMenuUI::OnUpdate() {
    // Done before the early returns, so the buttons stay current under an overlay or a popup too.
    RefreshButtons();
    // An overlay on top takes the back key, and a shown popup closes on it itself.
    if (Engine::Get().scenes().sceneCount() > 1 || SettingsUI::IsOpen()) return;
    if (!_quitAppPopup || PopupShown()) return;
    // Asked last because taking the key claims the press: asked earlier, it would swallow one
    // meant for an overlay or a popup.
    if (!TakeBackKey()) return;
    _quitAppPopup->ActivateSimple(
        [] {
            Log::Info("Quitting app");
            QuitApplication();
        },
        nullptr);
}

// The strings are the names the registry knows the members by. If a member is renamed, its string
// has to stay, or content that uses the old name no longer finds it.
void RegisterMainMenuType() {
    TypeRegistry::Get()
        .Component<MainMenuUI>("MainMenuUI")
        .Field("_quitAppPopup", &MainMenuUI::_quitAppPopup)
        .Field("_eraseConfirmPopup", &MainMenuUI::_eraseConfirmPopup)
        .Field("_settingsButton", &MainMenuUI::_settingsButton)
        .Field("_quickStartButton", &MainMenuUI::_quickStartButton)
        .Field("_startButton", &MainMenuUI::_startButton)
        .Field("_flightSchoolButton", &MainMenuUI::_flightSchoolButton)
        .Field("_leaderboardButton", &MainMenuUI::_leaderboardButton)
        .Field("_achievementsButton", &MainMenuUI::_achievementsButton)
        .Field("_eraseSaveDataButton", &MainMenuUI::_eraseSaveDataButton)
        .Field("_skipTutorialButton", &MainMenuUI::_skipTutorialButton)
        .Field("_adsForCoins", &MainMenuUI::_adsForCoins)
        .Field("_adsForEquipment", &MainMenuUI::_adsForEquipment)
        .Field("_debugButtonContainer", &MainMenuUI::_debugButtonContainer)
        .Field("_menuObject", &MainMenuUI::_menuObject)
        .Field("_saveWarning", &MainMenuUI::_saveWarning)
        .Method("OnSettingsButtonClicked", &MainMenuUI::OnSettingsButtonClicked)
        .Method("OnQuickStart", &MainMenuUI::OnQuickStart)
        .Method("OnStartButtonClicked", &MainMenuUI::OnStartButtonClicked)
        .Method("OnFlightSchoolClicked", &MainMenuUI::OnFlightSchoolClicked);
}

}  // namespace brisal
