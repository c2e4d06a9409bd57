/*
 * Runs the level and challenges pages as a small state machine over m_eMode, with a third mode
 * that hides both while the animals overlay is up. OnCreate repairs the level list and leaves at
 * least one entry, which OnStart and the page code rely on when they index it. OnStart picks the
 * selected level, wires the buttons and enters the first mode. Mode changes go through SetMode;
 * OnUpdate then redraws the level page and the offers and reads the keys. Once leaving_ is set, on
 * the way to a run or the hangar, it stays set and the click handlers refuse further input.
 */
#include "ui/PreGameUI.h"

#include <algorithm>
#include <cmath>

#include "animals/AnimalsUI.h"
#include "core/StartGame.h"
#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/ChallengesManager.h"
#include "goals/GameCenter.h"
#include "goals/PlayerRankData.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "rewards/DailyRewardsUI.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "shared/OverlayHost.h"
#include "tutorial/TutorialManager.h"
#include "ui/AdsForCoins.h"
#include "ui/AdsForEquipment.h"
#include "ui/BackKey.h"
#include "ui/GenericUI.h"
#include "ui/HangarUI.h"
#include "ui/ScreenWidgets.h"
#include "ui/SettingsUI.h"

namespace brisal {
namespace {

// Set in OnCreate and reset in OnDestroy. A newer screen may take the slot before the older one is
// destroyed.
Ref<PreGameUI> s_current;

using screen::Show;
using screen::ShowButton;
using screen::Write;

// One step of a critically damped spring from rest toward target, as far as smoothTime allows in dt.
float SmoothStep(float current, float target, float smoothTime, float dt) {
    // Written as negated comparisons so that NaN also lands on the target instead of spreading
    // into the position. A zero dt or a near-zero smoothTime would otherwise stall or divide by
    // almost nothing.
    if (!(smoothTime > 1e-4f) || !(dt > 0.f)) return target;
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = omega * change * dt;
    return target + (change + temp) * decay;
}

}  // namespace

// These names go to analytics and to the other screens as the place the player came from. A value
// outside the enum is reported as LEVEL_SELECT.
const char* PreGameModeName(PreGameUI::PreGameMode mode) {
    switch (mode) {
        case PreGameUI::PreGameMode::LEVEL_SELECT:
            return "LEVEL_SELECT";
        case PreGameUI::PreGameMode::CHALLENGES:
            return "CHALLENGES";
        case PreGameUI::PreGameMode::ANIMALS:
            return "ANIMALS";
    }
    return "LEVEL_SELECT";
}

// The entry is reported as LEVEL_SELECT even when SkipLevelSelect is set; in that case OnStart's
// second SetMode reports the move on to CHALLENGES.
void PreGameUI::EnterPreGame(const std::string& from, const std::string& reason) {
    Engine::Get().scenes().LoadScene(kSceneName, LoadSceneMode::Single);
    Analytics::OnEnteredScreen("LEVEL_SELECT", from, reason);
}

PreGameUI* PreGameUI::Current() {
    return s_current.Get();
}

// Repairs the scene's data before OnStart uses it: each bad entry is logged and corrected in place
// rather than dropped, so the indices of the row, and the level numbers shown from them, stay as
// authored.
void PreGameUI::OnCreate() {
    s_current = Ref<PreGameUI>(this);
    for (size_t i = 0; i < m_axLevelData.size(); ++i) {
        LevelSettings& level = m_axLevelData[i];
        if (level.unlockPrice < 0) {
            Log::Error(
                "Scenes/PreGame.json: m_axLevelData[{}].unlockPrice: {} is negative; the level is free", i,
                level.unlockPrice);
            level.unlockPrice = 0;
        }
        // An unknown generatorName would otherwise reach activeLevel and the run. The log takes at
        // most 64 characters of it, so a broken scene file can't flood the line.
        if (!StartGame::IsKnownLevel(level.generatorName)) {
            Log::Error(
                "Scenes/PreGame.json: m_axLevelData[{}].generatorName: \"{}\" is no level; {} is flown "
                "instead",
                i, level.generatorName.substr(0, 64), StartGame::kDefaultLevel);
            level.generatorName = StartGame::kDefaultLevel;
        }
    }
    // The list must not stay empty: OnStart calls front() on it, and the clamp in
    // OnLevelChangeButtonClicked needs an upper bound of at least 0.
    if (m_axLevelData.empty()) {
        Log::Error("Scenes/PreGame.json: m_axLevelData is empty; the row offers the default level");
        LevelSettings fallback;
        fallback.generatorName = StartGame::kDefaultLevel;
        m_axLevelData.push_back(fallback);
    }
}

// Order matters here: the selected index is settled before the first SetMode, because SetMode
// moves the pivot and fills the page from that index.
void PreGameUI::OnStart() {
    PlayerData* player = PlayerData::Get();
    // Records the first level as purchased in the player's data too, in line with SelectedOwned,
    // which treats index 0 as owned without asking.
    if (player && !player->isLevelPurchased(m_axLevelData.front().generatorName))
        player->purchaseLevel(m_axLevelData.front().generatorName);
    // Index 0 stands when there is no player data or the active level isn't in the row. If two
    // entries share a generatorName, the later one is selected.
    m_iSelectedLevelIndex = 0;
    if (player)
        for (size_t i = 0; i < m_axLevelData.size(); ++i)
            if (m_axLevelData[i].generatorName == player->activeLevel.generatorName)
                m_iSelectedLevelIndex = int(i);

    Connect(m_xReadyButton.Get(), [this] { OnPlayButtonClicked(); });
    Connect(m_xBackButton.Get(), [this] { OnBackButtonClicked(); });
    Connect(_settingsButton.Get(), [this] { OnSettingsButtonClicked(); });
    Connect(_leaderboardButton.Get(), [this] { OnLeaderboardButtonClicked(); });
    Connect(_dailyRewardButton.Get(), [this] { OnDailyRewardButtonClicked(); });
    Connect(_animalButton.Get(), [this] { OnShowAnimalsButtonClicked(); });
    // These references hold plain objects, so the Button is looked up on them. An unset reference
    // or an object without a Button gives null, which Connect ignores.
    auto buttonOf = [](const ObjectRef& ref) {
        return ref.Get() ? ref.Get()->GetComponent<Button>() : nullptr;
    };
    Connect(buttonOf(m_xLeftLevelSelectButton), [this] { OnLevelChangeButtonClicked(-1); });
    Connect(buttonOf(m_xRightLevelSelectButton), [this] { OnLevelChangeButtonClicked(+1); });
    Connect(buttonOf(m_xVideoAdButton), [this] { OnVideoAdButtonClicked(); });
    Connect(buttonOf(_adForEquipment), [this] { OnVideoAdButtonClicked(); });
    Connect(buttonOf(_adForCoins), [this] { OnAdRewardCoins(); });
    // The purchase button handles the price check and popups, then calls back here to do the
    // buying. Popups already set on the button are kept; this screen's own fill the gaps.
    if (PurchaseButtonUI* unlock = m_xPurchaseLevelButton.Get()) {
        unlock->m_xPurchaseConfirmedEvent = [this](int cost) { return OnPurchaseLevelConfirmed(cost); };
        if (!unlock->m_xConfirmationPopup) unlock->m_xConfirmationPopup = m_xConfirmationPopup;
        if (!unlock->m_xInsufficientCreditsPopup)
            unlock->m_xInsufficientCreditsPopup = m_xInsufficientCreditsPopup;
    }

    // Lays out the level page first even when it is about to be skipped. m_eMode already starts as
    // LEVEL_SELECT, so this call reports no screen change.
    SetMode(PreGameMode::LEVEL_SELECT);
    if (SkipLevelSelect) {
        // Cleared before use, so the request counts for one screen and the next one opens on the
        // levels again.
        SkipLevelSelect = false;
        // Straight to the challenges: the run flies the level's own record from the list, and an
        // unknown or unowned level gives way to the first one.
        if (!SelectedOwned()) m_iSelectedLevelIndex = 0;
        if (player && !m_axLevelData.empty())
            player->activeLevel = m_axLevelData[size_t(m_iSelectedLevelIndex)];
        SetMode(PreGameMode::CHALLENGES);
    }
    RefreshButtons();
    if (_dailyRewardButton.Get()) {
        ShowButton(_dailyRewardButton, DailyRewardsUI::ScreenAvailable());
        GenericUI::SetDailyRewardButtonBounce(&_dailyRewardButton.Get()->object());
    }
    ShowButton(_animalButton, AnimalsUI::ScreenAvailable());
    // The overlay host keeps this callback beyond the call, so it holds a Ref and checks it
    // instead of capturing this. OnDestroy withdraws it through OverlayHost::Clear.
    OverlayHost::SetRestore(this, [self = Ref<PreGameUI>(this)] {
        if (PreGameUI* screen = self.Get()) screen->OnShowPregameContent();
    });
    SettingsUI::ProcessAllAudioComponents();
}

void PreGameUI::OnDestroy() {
    // The handlers capture this, so they must be disconnected before the screen is gone. A button
    // may have been destroyed first, hence the test on each Ref.
    for (auto& [button, id] : connections_)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    connections_.clear();
    OverlayHost::Clear(this);
    // Resets the slot only if it still holds this screen, so that a late destruction doesn't wipe
    // out a newer screen that has already registered itself.
    if (s_current.Get() == this) s_current.Reset();
}

// Keeps each button with its connection id so that OnDestroy can undo it. A null button is
// skipped, which lets a scene leave out optional buttons.
void PreGameUI::Connect(Button* button, std::function<void()> fn) {
    if (button) connections_.emplace_back(Ref<Button>(button), button->onClick.Connect(std::move(fn)));
}

// Index 0 counts as owned even without player data; other levels need both the data and a recorded
// purchase.
bool PreGameUI::SelectedOwned() const {
    const PlayerData* player = PlayerData::Get();
    if (m_iSelectedLevelIndex == 0) return true;
    return player && player->isLevelPurchased(m_axLevelData[size_t(m_iSelectedLevelIndex)].generatorName);
}

// Switches the panels and fills the page being entered. Calling it with the current mode is
// allowed: it reports nothing to analytics but still lays out the page again.
void PreGameUI::SetMode(PreGameMode i_eMode) {
    if (i_eMode != m_eMode)
        Analytics::OnEnteredScreen(PreGameModeName(i_eMode), PreGameModeName(m_eMode), "none");
    m_eMode = i_eMode;
    Show(m_xLevelSelectPanel, i_eMode == PreGameMode::LEVEL_SELECT);
    Show(m_xChallengesPanel, i_eMode == PreGameMode::CHALLENGES);
    Show(_buttonTray, i_eMode != PreGameMode::ANIMALS);
    // Jumps rather than slides, so the row is already in place when a page appears, for instance
    // after OnStart picked the third level.
    SlidePivot(true);
    if (i_eMode == PreGameMode::CHALLENGES) {
        _timeEnteredPregameChallenges = float(Time::unscaledTime());
        // Comes before FillChallengesPage, so the rows show the tracked challenges as they stand
        // after this call.
        if (ChallengesManager* challenges = ChallengesManager::instance())
            challenges->nextTrackingChallenges();
        FillChallengesPage();
    } else if (i_eMode == PreGameMode::LEVEL_SELECT) {
        RefreshLevelPage();
    }
}

// The row has ends and doesn't wrap: with three levels, index 2 and direction +1 clamp back to 2
// and nothing is redrawn.
void PreGameUI::OnLevelChangeButtonClicked(int i_iDirection) {
    const int next = std::clamp(m_iSelectedLevelIndex + i_iDirection, 0, int(m_axLevelData.size()) - 1);
    if (next == m_iSelectedLevelIndex) return;
    m_iSelectedLevelIndex = next;
    RefreshLevelPage();
}

float PreGameUI::pivotX() const {
    Object* pivot = m_xLevelSelectPivot.Get();
    RectTransform* rect = pivot ? pivot->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition.x : 0.f;
}

void PreGameUI::SlidePivot(bool jump) {
    Object* pivot = m_xLevelSelectPivot.Get();
    RectTransform* rect = pivot ? pivot->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // The row moves left as the index grows: at the default separation of 1000, index 2 puts the
    // pivot at -2000.
    const float target = -m_fLevelSelectSeparationDistance * float(m_iSelectedLevelIndex);
    const float x = jump ? target
                         : SmoothStep(rect->anchoredPosition.x, target, m_fLevelSelectSmoothTime,
                                      Time::unscaledDeltaTime());
    // The spring covers a share of the remaining distance at each step and would creep on for
    // long, so the last half unit is snapped.
    rect->anchoredPosition.x = std::abs(x - target) < 0.5f ? target : x;
}

// Runs every frame while the level page is up, besides after a selection or a purchase. It must
// therefore stay cheap and give the same result when nothing has changed, apart from SlidePivot,
// which moves the row one step further.
void PreGameUI::RefreshLevelPage() {
    const LevelSettings& level = m_axLevelData[size_t(m_iSelectedLevelIndex)];
    const bool owned = SelectedOwned();
    Show(m_xLeftLevelSelectButton, m_iSelectedLevelIndex > 0);
    Show(m_xRightLevelSelectButton, m_iSelectedLevelIndex < int(m_axLevelData.size()) - 1);
    Show(m_xLevelLockedBadge, !owned);
    if (PurchaseButtonUI* unlock = m_xPurchaseLevelButton.Get()) {
        unlock->object().SetActive(!owned);
        unlock->m_sPopupItemName = "level " + std::to_string(m_iSelectedLevelIndex + 1);
        // SetCoinCost also re-enables and redraws the button, so it is called only when the price
        // differs, not on each frame.
        if (!owned && unlock->m_iCoinCost != level.unlockPrice) unlock->SetCoinCost(level.unlockPrice);
    }
    // The button image uses index 0 for a locked level, 1 for an owned one and 2 on the challenges
    // page.
    if (SwitchImageUI* image = m_xReadyButtonImage.Get()) image->SetSpriteIndex(owned ? 1 : 0);
    if (Button* play = m_xReadyButton.Get()) play->SetInteractable(owned && !leaving_);
    SlidePivot(false);
}

// Filled on entering the challenges page, not each frame; a change made while the page is up
// appears at the next SetMode.
void PreGameUI::FillChallengesPage() {
    std::vector<const ChallengeData*> tracked;
    if (const ChallengesManager* manager = ChallengesManager::instance())
        for (const ChallengeData& slot : manager->getTrackingChallenges())
            if (!slot.empty()) tracked.push_back(&slot);
    for (size_t i = 0; i < m_axChallengePanels.size(); ++i) {
        ChallengePanelUI* row = m_axChallengePanels[i].Get();
        if (!row) continue;
        if (i < tracked.size())
            row->SetChallengeData(*tracked[i]);
        else
            row->SetUIActive(false);
    }
    Show(m_xNoChallengesText, tracked.empty());
    Write(m_xChallengeLevelText, "Level " + std::to_string(m_iSelectedLevelIndex + 1));
    // The record is the best distance flown on this level on this device until the leaderboard
    // service answers with the best of all players.
    const std::string& level = m_axLevelData[size_t(m_iSelectedLevelIndex)].generatorName;
    const std::int64_t best = SaveDataManager::GetHighscore(GameCenter::getLeaderboardIDByLevel(level));
    // A best of 0 means there is no record to show, so the text is blanked instead of reading "0
    // m".
    Write(m_xChallengeRecordText, best > 0 ? "Record : " + std::to_string(best) + " m" : std::string());
    const PlayerData* player = PlayerData::Get();
    const auto ranks = GameDataManager::GetPlayerRankData();
    const int numRanks = ranks ? ranks->GetNumRanks() : 1;
    // Keeps a saved rank inside the table: rank 12 with 10 ranks becomes 9 and shows as "Rank 10".
    // The inner max keeps the upper bound at 0 for an empty table, since clamp needs low not above
    // high.
    const int rank = player ? std::clamp(player->data.currentRank, 0, std::max(0, numRanks - 1)) : 0;
    Write(m_xChallengeRankText, "Rank " + std::to_string(rank + 1));
    if (SwitchImageUI* image = m_xChallengeRankImage.Get()) image->SetSpriteIndex(rank);
    const int stars = player ? player->data.totalStars : 0;
    Write(m_xChallengeRankProgressText, "Next rank " + std::to_string(stars) + "/" +
                                            std::to_string(ranks ? ranks->GetStarsToRankUp(rank) : 0));
    if (SwitchImageUI* image = m_xReadyButtonImage.Get()) image->SetSpriteIndex(2);
    if (Button* play = m_xReadyButton.Get()) play->SetInteractable(!leaving_);
    // Looks at the video alone; RefreshButtons, run on each update, also hides the button while
    // the player holds a boost.
    const bool offered = AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward);
    Log::Info("PromptPreGameReward Ad available: {}", offered ? "True" : "False");
    Show(m_xVideoAdButton, offered);
}

// PLAY takes two presses: the first stores the chosen level as the active one and opens the
// challenges, the second starts the run. In the ANIMALS mode it does nothing.
void PreGameUI::OnPlayButtonClicked() {
    if (leaving_) return;
    if (m_eMode == PreGameMode::LEVEL_SELECT) {
        if (!SelectedOwned()) return;
        if (PlayerData* player = PlayerData::Get())
            player->activeLevel = m_axLevelData[size_t(m_iSelectedLevelIndex)];
        SetMode(PreGameMode::CHALLENGES);
    } else if (m_eMode == PreGameMode::CHALLENGES) {
        // Set before EnterGame so that a second press, by click or key, can't start the run twice.
        leaving_ = true;
        if (Button* play = m_xReadyButton.Get()) play->SetInteractable(false);
        Log::Info("PreGame: playing {}", m_axLevelData[size_t(m_iSelectedLevelIndex)].generatorName);
        StartGame::EnterGame(PreGameModeName(m_eMode), "PlayButton");
    }
}

void PreGameUI::OnBackButtonClicked() {
    if (leaving_) return;
    if (m_eMode == PreGameMode::CHALLENGES) {
        SetMode(PreGameMode::LEVEL_SELECT);
    } else if (m_eMode == PreGameMode::LEVEL_SELECT) {
        leaving_ = true;
        HangarUI::EnterHangar("LEVEL_SELECT", true);
    }
}

// The coins and the level are saved together (SaveDataManager::PurchaseLevel), so a kill at any
// instant leaves the purchase whole or absent.
bool PreGameUI::OnPurchaseLevelConfirmed(int i_iCost) {
    const LevelSettings& level = m_axLevelData[size_t(m_iSelectedLevelIndex)];
    PlayerData* player = PlayerData::Get();
    if (!player || SelectedOwned()) return false;
    // The price was fixed when the popup opened, but the level is read now. If 500 was confirmed
    // and the selected level costs 800, the purchase is refused rather than charged at either
    // price.
    if (i_iCost != level.unlockPrice) {
        Log::Warning("PreGame: {} now costs {}, not the {} confirmed; nothing bought", level.generatorName,
                     level.unlockPrice, i_iCost);
        return false;
    }
    if (!SaveDataManager::PurchaseLevel(level.generatorName, i_iCost)) return false;
    Log::Info("PreGame: unlocked {} for {} coins", level.generatorName, i_iCost);
    RefreshLevelPage();
    return true;
}

void PreGameUI::OnSettingsButtonClicked() {
    if (leaving_ || TutorialManager::IsTutorialActive()) return;
    SettingsUI::OnSettingsButtonPressed(PreGameModeName(m_eMode), nullptr);
}

void PreGameUI::OnLeaderboardButtonClicked() {
    if (leaving_) return;
    GameCenter::ShowLeaderboards(PreGameModeName(m_eMode));
}

void PreGameUI::OnDailyRewardButtonClicked() {
    if (leaving_ || m_eMode == PreGameMode::ANIMALS) return;
    DailyRewardsUI::EnterDailyRewards(PreGameModeName(m_eMode));
}

void PreGameUI::OnShowAnimalsButtonClicked() {
    if (leaving_ || m_eMode == PreGameMode::ANIMALS || !AnimalsUI::ScreenAvailable()) return;
    // The page is hidden before the overlay opens; if the overlay can't open, it is brought back
    // at once, so the player isn't left with an empty screen.
    HidePregameContent();
    if (!AnimalsUI::EnterBrisal("ANIMALS")) OnShowPregameContent();
}

void PreGameUI::HidePregameContent() {
    // A second call must not overwrite _cachedMode with ANIMALS, or OnShowPregameContent would
    // have no page to return to.
    if (m_eMode == PreGameMode::ANIMALS) return;
    _cachedMode = m_eMode;
    SetMode(PreGameMode::ANIMALS);
}

// Returning goes through SetMode, so the page is filled afresh, and for the challenges
// nextTrackingChallenges is called again. If the page wasn't hidden, only the daily reward
// button's bounce is set again.
void PreGameUI::OnShowPregameContent() {
    if (m_eMode == PreGameMode::ANIMALS) SetMode(_cachedMode);
    if (_dailyRewardButton.Get()) GenericUI::SetDailyRewardButtonBounce(&_dailyRewardButton.Get()->object());
}

// The offers show only while the video service has a video ready. Once a video is over the
// offers are laid out again, unless the screen was left meanwhile.
void PreGameUI::OnVideoAdButtonClicked() {
    if (leaving_ || !AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward)) return;
    // The video can outlast this screen, so the callback holds a Ref and does nothing when the
    // screen is gone or being left.
    Ref<PreGameUI> self(this);
    AdsForEquipment::ShowAdForEquipment(PreGameModeName(m_eMode), m_xVideoAdResultPopup.Get(), [self] {
        if (PreGameUI* screen = self.Get(); screen && !screen->leaving_) screen->RefreshButtons();
    });
    RefreshButtons();
}

void PreGameUI::OnAdRewardCoins() {
    if (leaving_ || !AdvertisingManager::CanShowPromptedAd(Placement::PromptAdForCoins)) return;
    Ref<PreGameUI> self(this);
    AdsForCoins::ShowAdForCoins(PreGameModeName(m_eMode), _adForCoinsPopup.Get(), [self] {
        if (PreGameUI* screen = self.Get(); screen && !screen->leaving_) screen->RefreshButtons();
    });
    RefreshButtons();
}

// Run on each update because the services can become ready or drop out at any moment. With both
// videos ready and no boost held, the level page offers the power-up; once a boost is held, it
// offers the coins.
void PreGameUI::RefreshButtons() {
    const bool levels = m_eMode == PreGameMode::LEVEL_SELECT;
    const bool powerUp = AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward) &&
                         !SaveDataManager::HasVideoAdBoost();
    Show(_adForEquipment, levels && powerUp);
    Show(_adForCoins,
         levels && !powerUp && AdvertisingManager::CanShowPromptedAd(Placement::PromptAdForCoins));
    Show(m_xVideoAdButton, m_eMode == PreGameMode::CHALLENGES && powerUp);
    ShowButton(_leaderboardButton, m_eMode != PreGameMode::ANIMALS && GameCenter::Authenticated());
}

namespace {

// True while a popup, the settings or a further loaded scene is in front, or the screen is being
// left; a key meant for those must not also browse or press PLAY here.
bool KeysBelongElsewhere(const PreGameUI& ui, bool leaving) {
    const GenericPopupUI* confirm = ui.m_xConfirmationPopup.Get();
    const GenericPopupUI* shortOf = ui.m_xInsufficientCreditsPopup.Get();
    return leaving || (confirm && confirm->IsShown()) || (shortOf && shortOf->IsShown()) ||
           SettingsUI::IsOpen() || Engine::Get().scenes().sceneCount() > 1;
}

}  // namespace

void PreGameUI::HandleKeys() {
    // Once the focus frame shows, the arrows, Return and the pad's A move and press the focused
    // button instead; A/D still browse. The frame is read as it was before this frame's keys,
    // which may have just shown it.
    const bool arrows = !focusShownBefore_;
    // Updated before the early return below, so the value is right on the first frame after a
    // popup closes.
    focusShownBefore_ = UiSystem::Current() && UiSystem::Current()->FocusShown();
    if (KeysBelongElsewhere(*this, leaving_)) return;
    // Asked only after the check above, so a back press meant for a popup or overlay isn't taken
    // here.
    if (TakeBackKey()) {
        OnBackButtonClicked();
        return;
    }
    const InputSystem& in = Input().input();
    if (m_eMode == PreGameMode::LEVEL_SELECT) {
        if ((arrows && in.ScancodeDown(scancodes::kLeft)) || in.ScancodeDown(scancodes::kA) ||
            in.KeyDown(keys::kGamepadLeftShoulder))
            OnLevelChangeButtonClicked(-1);
        if ((arrows && in.ScancodeDown(scancodes::kRight)) || in.ScancodeDown(scancodes::kD) ||
            in.KeyDown(keys::kGamepadRightShoulder))
            OnLevelChangeButtonClicked(+1);
    }
    if (arrows && (in.KeyDown(keys::kReturn) || in.KeyDown(keys::kSpace) || in.KeyDown(keys::kGamepadA)))
        if (Button* play = m_xReadyButton.Get()) play->Click();
}

void PreGameUI::OnUpdate() {
    // Needed each frame for the slide to advance. The keys come last and act on a page that is
    // already up to date.
    if (m_eMode == PreGameMode::LEVEL_SELECT) RefreshLevelPage();
    RefreshButtons();
    HandleKeys();
}

// The strings are the names by which scene data finds the fields and methods, so renaming one here
// breaks scenes that use the old name.
void RegisterPreGameUIType() {
    using P = PreGameUI;
    TypeRegistry::Get()
        .Component<PreGameUI>("PreGameUI")
        .Field("m_xLevelSelectPanel", &P::m_xLevelSelectPanel)
        .Field("m_xChallengesPanel", &P::m_xChallengesPanel)
        .Field("_buttonTray", &P::_buttonTray)
        .Field("m_xReadyButtonImage", &P::m_xReadyButtonImage)
        .Field("m_xReadyButton", &P::m_xReadyButton)
        .Field("m_xBackButton", &P::m_xBackButton)
        .Field("_settingsButton", &P::_settingsButton)
        .Field("_leaderboardButton", &P::_leaderboardButton)
        .Field("_dailyRewardButton", &P::_dailyRewardButton)
        .Field("_animalButton", &P::_animalButton)
        .Field("m_xVideoAdButton", &P::m_xVideoAdButton)
        .Field("_adForEquipment", &P::_adForEquipment)
        .Field("_adForCoins", &P::_adForCoins)
        .Field("m_xVideoAdResultPopup", &P::m_xVideoAdResultPopup)
        .Field("_adForCoinsPopup", &P::_adForCoinsPopup)
        .Field("m_xLevelSelectPivot", &P::m_xLevelSelectPivot)
        .Field("m_xLeftLevelSelectButton", &P::m_xLeftLevelSelectButton)
        .Field("m_xRightLevelSelectButton", &P::m_xRightLevelSelectButton)
        .Field("m_xPurchaseLevelButton", &P::m_xPurchaseLevelButton)
        .Field("m_xLevelLockedBadge", &P::m_xLevelLockedBadge)
        .Field("m_fLevelSelectSeparationDistance", &P::m_fLevelSelectSeparationDistance)
        .Field("m_fLevelSelectSmoothTime", &P::m_fLevelSelectSmoothTime)
        .Field("m_xChallengeLevelText", &P::m_xChallengeLevelText)
        .Field("m_xChallengeRecordText", &P::m_xChallengeRecordText)
        .Field("m_xChallengeRankText", &P::m_xChallengeRankText)
        .Field("m_xChallengeRankProgressText", &P::m_xChallengeRankProgressText)
        .Field("m_xChallengeRankImage", &P::m_xChallengeRankImage)
        .Field("m_axChallengePanels", &P::m_axChallengePanels)
        .Field("m_xNoChallengesText", &P::m_xNoChallengesText)
        .Field("m_axLevelData", &P::m_axLevelData)
        .Field("m_xConfirmationPopup", &P::m_xConfirmationPopup)
        .Field("m_xInsufficientCreditsPopup", &P::m_xInsufficientCreditsPopup)
        .Method("OnPlayButtonClicked", &P::OnPlayButtonClicked)
        .Method("OnBackButtonClicked", &P::OnBackButtonClicked)
        .Method("OnShowPregameContent", &P::OnShowPregameContent);
}

}  // namespace brisal
