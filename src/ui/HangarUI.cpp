/*
 * Runs the hangar screen, where the player browses ships, unlocks them, opens the upgrade pages
 * and leaves for a run or another screen. OnStart resolves the saved ship to a catalogue index,
 * and ShowShip turns that index into the wrapper the controls and stats are read from. The upgrade
 * mode decides what LayOut shows: DISABLED is the ship's own view, and the other stored modes are
 * pages. OnUpdate refreshes the view each frame and then reads the keys, which lead to the same
 * handlers as the buttons. Two flags guard the handlers: contentShown_ is false while the content
 * is hidden for an overlay, and leaving_ is set once a way out has been taken.
 */
#include "ui/HangarUI.h"

#include <algorithm>
#include <cctype>

#include "animals/AnimalsUI.h"
#include "core/Bootstrap.h"
#include "core/StartGame.h"
#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "goals/GameCenter.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/render/Light.h"
#include "platform/ui/UiSystem.h"
#include "rewards/DailyRewardsUI.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "shared/LevelSettings.h"
#include "shared/OverlayHost.h"
#include "tutorial/TutorialManager.h"
#include "ui/AdsForCoins.h"
#include "ui/AdsForEquipment.h"
#include "ui/BackKey.h"
#include "ui/GenericUI.h"
#include "ui/HangarUIConstants.h"
#include "ui/MainMenuUI.h"
#include "ui/PreGameUI.h"
#include "ui/ScreenWidgets.h"
#include "ui/SettingsUI.h"

namespace brisal {
namespace {

// Set in OnCreate and reset in OnDestroy, so Current() can answer before OnStart has run.
Ref<HangarUI> s_current;

using screen::ObjectOf;
using screen::Show;
using screen::ShowButton;
using screen::Write;

// A value of 3 with a maximum of 5 is written as "3/5".
void WriteOutOf(const ComponentRef<Text>& ref, int value, int max) {
    Write(ref, std::to_string(value) + "/" + std::to_string(max));
}

void Picture(const ComponentRef<SwitchImageUI>& ref, int index) {
    if (SwitchImageUI* image = ref.Get()) image->SetSpriteIndex(index);
}

// False for DISABLED and also for LAST, so LAST has to be turned into a real page before this test
// means anything.
bool IsPage(HangarUI::UpgradeMode mode) {
    return mode == HangarUI::UpgradeMode::EQUIP || mode == HangarUI::UpgradeMode::GUNS ||
           mode == HangarUI::UpgradeMode::BOMBS_MISSILES;
}

// "Ship3" for "Ships/Ship3", capitals with a space before the number: "SHIP 3".
std::string Title(const std::string& name) {
    std::string out;
    // The limit of 32 counts characters read, not written, so an added space does not use it up.
    for (size_t i = 0; i < name.size() && i < 32; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += static_cast<char>(std::toupper(c));
    }
    return out.empty() ? "SHIP" : out;
}

// Tab: from the ship to the page left last, then on through the three pages in turn.
HangarUI::UpgradeMode NextPage(HangarUI::UpgradeMode mode) {
    switch (mode) {
        case HangarUI::UpgradeMode::EQUIP:
            return HangarUI::UpgradeMode::GUNS;
        case HangarUI::UpgradeMode::GUNS:
            return HangarUI::UpgradeMode::BOMBS_MISSILES;
        case HangarUI::UpgradeMode::BOMBS_MISSILES:
            return HangarUI::UpgradeMode::EQUIP;
        // DISABLED ends up here. LAST is only a request, which SetUpgradeMode replaces with the
        // remembered page.
        default:
            return HangarUI::UpgradeMode::LAST;
    }
}

}  // namespace

const char* UpgradeModeName(HangarUI::UpgradeMode mode) {
    switch (mode) {
        case HangarUI::UpgradeMode::DISABLED:
            return "DISABLED";
        case HangarUI::UpgradeMode::EQUIP:
            return "EQUIP";
        case HangarUI::UpgradeMode::GUNS:
            return "GUNS";
        case HangarUI::UpgradeMode::BOMBS_MISSILES:
            return "BOMBS_MISSILES";
        case HangarUI::UpgradeMode::LAST:
            return "LAST";
    }
    // Reached only by a value that matches none of the enumerators, since every case above
    // returns.
    return "DISABLED";
}

// With loadScene false only the screen event is recorded and no scene is loaded.
void HangarUI::EnterHangar(const std::string& from, bool loadScene) {
    if (loadScene) Engine::Get().scenes().LoadScene(kSceneName, LoadSceneMode::Single);
    Analytics::OnEnteredScreen(kSceneName, from, "none");
}

HangarUI* HangarUI::Current() {
    return s_current.Get();
}

int HangarUI::catalogueSize() const {
    // A missing list counts as an empty one, so callers need only the one test for zero before
    // they index the catalogue.
    return m_xShipList ? static_cast<int>(m_xShipList->m_xShipData.size()) : 0;
}

// The hangar may be the first screen of a development start: the services it reads are made then.
void HangarUI::OnCreate() {
    Bootstrap::LoadSingletonDependencies();
    // Done here rather than in OnStart so that code running between the two can already find the
    // hangar.
    s_current = Ref<HangarUI>(this);
    SettingsUI::ProcessAllAudioComponents();
    Show(_debugButtonContainer, false);
}

void HangarUI::OnStart() {
    Engine::Get().resources().UnloadUnusedAssets();
    m_xShipList = GameDataManager::GetShipDataList();
    m_iActiveShipIndex = 0;
    // An empty catalogue does not stop the start: the buttons are still bound below, so the player
    // can still go back or open the settings. The methods that need a ship test for one
    // themselves.
    if (catalogueSize() == 0) {
        Log::Error("Hangar: the ship catalogue is empty; there is no ship to show or fly");
    } else {
        // The lookup reports the position through this variable. Starting from -1 makes a lookup
        // that never sets it count as not found.
        int index = -1;
        const ShipData2* saved = m_xShipList->GetShipDataFromID(SaveDataManager::GetActiveShipID(), index);
        if (!saved || index < 0) {
            Log::Error("Save data active ship data can't be found. Using first ship.");
            // Corrected once, so the next start does not meet the same missing ship.
            SaveDataManager::SetActiveShipID(m_xShipList->m_xShipData.front().m_id);
            SaveDataManager::RequestSave();
            index = 0;
        }
        // The models need the catalogue before ShowShip, which asks them to change to a ship by
        // its index.
        if (ShipsUI* models = _shipUI.Get()) models->SetCatalogue(m_xShipList);
        ShowShip(index);
    }
    BindButtons();
    BindRows();
    ApplyLockLook();
    GenericUI::SetUpgradeButtonBounce(m_xUpgradeButton.Get());
    GenericUI::SetDailyRewardButtonBounce(ObjectOf(_dailyRewardButton));
    // The callback holds a Ref and tests it instead of using this directly, so a call after the
    // hangar has gone does nothing. OnDestroy also clears the registration.
    OverlayHost::SetRestore(this, [self = Ref<HangarUI>(this)] {
        if (HangarUI* hangar = self.Get()) hangar->OnShowHangarContent();
    });
    // Run once here so that the screen is already right before the first OnUpdate.
    LayOut();
    RefreshButtons();
    RefreshShipControls();
    RefreshStats();
}

void HangarUI::OnDestroy() {
    // The handlers capture this, so they must be disconnected before the hangar goes. A button may
    // have been destroyed first, which is why each Ref is tested.
    for (auto& [button, id] : connections_)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    connections_.clear();
    OverlayHost::Clear(this);
    // Another hangar may have registered itself before this one is destroyed; its entry must stay.
    if (s_current.Get() == this) s_current.Reset();
}

// A null button is skipped, so a scene may leave out a control. Each connection is recorded with
// its id, because OnDestroy disconnects just what is in this list; a handler connected without it
// would be left behind.
void HangarUI::Connect(Button* button, std::function<void()> fn) {
    if (button) connections_.emplace_back(Ref<Button>(button), button->onClick.Connect(std::move(fn)));
}

void HangarUI::BindButtons() {
    // Some references name a whole object and the tabs name their picture component. Both helpers
    // reach the Button through GetComponent and give null when the reference is empty, which
    // Connect accepts.
    auto buttonOf = [](const ObjectRef& ref) {
        return ref.Get() ? ref.Get()->GetComponent<Button>() : nullptr;
    };
    auto tabButton = [](const ComponentRef<SwitchImageUI>& ref) {
        return ref.Get() ? ref.Get()->GetComponent<Button>() : nullptr;
    };
    Connect(m_xReadyButton.Get(), [this] { OnPlayButtonClicked(); });
    Connect(m_xBackButton.Get(), [this] { OnBackButtonClicked(); });
    Connect(_settingsButton.Get(), [this] { OnSettingsButtonClicked(); });
    Connect(_leaderboardButton.Get(), [this] { OnLeaderboardButtonClicked(); });
    Connect(_dailyRewardButton.Get(), [this] { OnDailyRewardButtonClicked(); });
    Connect(_animalButton.Get(), [this] { OnShowAnimalsButtonClicked(); });
    Connect(buttonOf(_adForCoins), [this] { OnAdRewardCoins(); });
    Connect(buttonOf(_adForEquipment), [this] { OnAdRewardEquipment(); });
    Connect(buttonOf(m_xLeftShipButton), [this] { OnShipChangeButtonClicked(-1); });
    Connect(buttonOf(m_xRightShipButton), [this] { OnShipChangeButtonClicked(+1); });
    Connect(buttonOf(m_xUpgradeButton), [this] { OnUpgradeButtonClicked(); });
    Connect(tabButton(m_xEquipButton), [this] { OnEquipButtonClicked(); });
    Connect(tabButton(m_xGunsButton), [this] { OnGunsButtonClicked(); });
    Connect(tabButton(m_xBombsMissilesButton), [this] { OnBombsMissilesButtonClicked(); });
    // The index t is captured by value, so each button keeps its own type number after the loop
    // has moved on.
    for (int t = 0; t < int(m_axUpgradeSelectedBombUI.size()); ++t)
        Connect(tabButton(m_axUpgradeSelectedBombUI[size_t(t)]), [this, t] { OnBombSelectButtonClicked(t); });
    for (int t = 0; t < int(m_axUpgradeSelectedMissileUI.size()); ++t)
        Connect(tabButton(m_axUpgradeSelectedMissileUI[size_t(t)]),
                [this, t] { OnMissileSelectButtonClicked(t); });
    if (PurchaseButtonUI* unlock = m_xPurchaseShipButton.Get()) {
        unlock->m_xPurchaseConfirmedEvent = [this](int cost) { return OnShipPurchaseConfirmed(cost); };
        // A popup already set on the purchase button is kept; the hangar's own popups only fill
        // the gaps.
        if (!unlock->m_xConfirmationPopup) unlock->m_xConfirmationPopup = m_xConfirmationPopup;
        if (!unlock->m_xInsufficientCreditsPopup)
            unlock->m_xInsufficientCreditsPopup = m_xInsufficientCreditsPopup;
    }
}

// The index must lie from 0 to catalogueSize() - 1, as it is used without a check. This changes
// the ship, its name and its model only: the caller must follow with ApplyLockLook,
// RefreshShipControls and RefreshStats, or the screen keeps the previous ship's lock, arrows and
// numbers.
void HangarUI::ShowShip(int index) {
    m_iActiveShipIndex = index;
    const ShipData2* data = &m_xShipList->m_xShipData[size_t(index)];
    // The wrapper joins the catalogue entry with the player's saved state for that ship, and
    // replaces the wrapper of the ship shown before.
    m_xActiveShipData.emplace(m_xShipList, data, SaveDataManager::GetShipSaveData(data));
    Write(m_xShipNameText, Title(data->ShipName()));
    if (PurchaseButtonUI* unlock = m_xPurchaseShipButton.Get())
        unlock->m_sPopupItemName = Title(data->ShipName());
    ShipsUI* models = _shipUI.Get();
    if (models) models->OnShipChange(index);
    // The flat picture stands in when there is no model for this ship, or no model component at
    // all; otherwise the two would show together.
    if (UiImage* picture = m_xShipImage.Get())
        picture->object().SetActive(!(models && models->HasModel(index)));
}

// A locked ship is its own picture in shadow under the lock badge (or the locked picture, when
// the scene names one), so the player sees what the coins would buy.
void HangarUI::ApplyLockLook() {
    UiImage* image = m_xShipImage.Get();
    const ShipDataWrapper* ship = shownShip();
    const bool unlocked = ship && ship->IsUnlocked();
    Show(m_xShipLockedBadge, ship && !unlocked);
    if (ShipsUI* models = _shipUI.Get()) models->SetLocked(ship && !unlocked);
    // The badge and the model's lock state are already set by now, so a scene without the flat
    // picture still shows the lock.
    if (!image) return;
    const size_t i = size_t(m_iActiveShipIndex);
    // A ship beyond the end of the sprite list gets an empty name, and the test below then leaves
    // the current sprite in place.
    const std::string own = i < m_axShipSprites.size() ? m_axShipSprites[i] : std::string();
    const std::string& look = unlocked || m_xShipLockedSprite.empty() ? own : m_xShipLockedSprite;
    if (!look.empty() && image->sprite != look) image->SetSprite(look);
    // The dark tint goes over whichever picture was chosen, so it also darkens a separate locked
    // picture. Unlocking has to set the full colour again, as the image keeps its last tint.
    image->color = unlocked ? Color(1.f) : Color(0.32f, 0.34f, 0.4f, 1.f);
}

void HangarUI::OnShipChangeButtonClicked(int i_iDirection) {
    // With no ships the upper bound below would be -1, under the lower bound of 0, which
    // std::clamp does not allow.
    if (catalogueSize() == 0) return;
    // Browsing stops at the ends and does not wrap. With 3 ships and index 2, a step of +1 gives
    // 3, is clamped back to 2, and the next line returns without rebuilding anything.
    const int next = std::clamp(m_iActiveShipIndex + i_iDirection, 0, catalogueSize() - 1);
    if (next == m_iActiveShipIndex) return;
    ShowShip(next);
    ApplyLockLook();
    RefreshShipControls();
    RefreshStats();
}

// Runs every frame in the ship's view, so a changed lock state or cost reaches the controls
// without an event. With no ship, the arrows, the purchase button and the upgrade button are
// hidden and PLAY is disabled.
void HangarUI::RefreshShipControls() {
    const ShipDataWrapper* ship = shownShip();
    Show(m_xLeftShipButton, ship && m_iActiveShipIndex > 0);
    Show(m_xRightShipButton, ship && m_iActiveShipIndex < catalogueSize() - 1);
    const bool unlocked = ship && ship->IsUnlocked();
    if (PurchaseButtonUI* unlock = m_xPurchaseShipButton.Get()) {
        unlock->object().SetActive(ship && !unlocked);
        // The cost is set only when it differs, which keeps the per-frame call from setting the
        // same cost again and again.
        if (ship && !unlocked && unlock->m_iCoinCost != ship->GetUnlockCost())
            unlock->SetCoinCost(ship->GetUnlockCost());
    }
    Show(m_xUpgradeButton, unlocked && m_eUpgradeMode == UpgradeMode::DISABLED);
    Picture(m_xReadyButtonImage, unlocked ? 1 : 0);
    // The leaving_ test matters because this runs again on later frames: without it PLAY would be
    // enabled again right after OnPlayButtonClicked had disabled it.
    if (Button* play = m_xReadyButton.Get()) play->SetInteractable(unlocked && !leaving_);
}

void HangarUI::RefreshStats() {
    const ShipDataWrapper* s = shownShip();
    if (!s) return;
    // Capacity rows compare the current capacity with its maximum, while quantity rows compare
    // what is held with the current capacity. A ship with missile capacity 3 of 5 and 2 missiles
    // aboard shows "3/5" and then "2/3".
    WriteOutOf(m_xShieldValueText, s->GetShieldValue(), s->GetShieldMaxValue());
    WriteOutOf(m_xSlowMotionValueText, s->GetSlowMotionValue(), s->GetSlowMotionMaxValue());
    WriteOutOf(m_xGunCapacityValueText, s->GetAmmoCapacityValue(), s->GetAmmoCapacityMaxValue());
    WriteOutOf(m_xGunFirerateValueText, s->GetFirerateValue(), s->GetFirerateMaxValue());
    WriteOutOf(m_xGunAmmunitionValueText, s->GetAmmoValue(), s->GetAmmoCapacityValue());
    WriteOutOf(m_xMissileCapacityValueText, s->GetMissileCapacityValue(), s->GetMissileCapacityMaxValue());
    WriteOutOf(m_xMissileQuantityValueText, s->GetActiveMissileQuantity(), s->GetMissileCapacityValue());
    WriteOutOf(m_xBombCapacityValueText, s->GetBombCapacityValue(), s->GetBombCapacityMaxValue());
    WriteOutOf(m_xBombQuantityValueText, s->GetActiveBombQuantity(), s->GetBombCapacityValue());
    WriteOutOf(m_xAirstrikeQuantityValueText, s->GetAirstrikeQuantity(), s->GetAirstrikeCapacityValue());
    const PlayerData* player = PlayerData::Get();
    // Magnets and multipliers come from the player's data, not from the ship, so these two icons
    // stay the same from ship to ship. Without player data they show picture 0.
    Picture(m_xMagnetIconImage, player && player->data.totalMagnets() > 0 ? 1 : 0);
    Picture(m_xCoinMultiplierIconImage, player && player->data.totalMultipliers() > 0 ? 1 : 0);
    Picture(m_xGunIconImage, s->GetGunImageIndex());
    Picture(m_xFormationIconImage, HangarUIConstants::FormationPicture(s->GetFormationValue()));
    Picture(m_xBackFormationIconImage, 0);
    Picture(m_xMissileIconImage, s->GetActiveMissileType());
    Picture(m_xBombIconImage, s->GetActiveBombType());
    Picture(m_xAirstrikeIconImage, s->GetAirstrikeQuantity() > 0 ? 1 : 0);
}

void HangarUI::SetUpgradeMode(UpgradeMode i_eMode) {
    if (i_eMode == m_eUpgradeMode) return;
    // LAST is replaced before anything is stored, so the layout code sees a real mode. The
    // comparison is then repeated because the remembered page may be the one already open.
    if (i_eMode == UpgradeMode::LAST) i_eMode = m_eLastActiveUpgradeMode;
    if (i_eMode == m_eUpgradeMode) return;
    // The pages are for a ship the player owns.
    if (IsPage(i_eMode) && !(shownShip() && shownShip()->IsUnlocked())) return;
    const UpgradeMode previous = m_eUpgradeMode;
    m_eUpgradeMode = i_eMode;
    // The page is remembered on the way out of it. Going from EQUIP to GUNS and back to the ship
    // stores EQUIP and then GUNS, so the next LAST opens GUNS. Moving between pages records no
    // screen event; only entering the pages from the ship and returning to it do.
    if (IsPage(previous)) {
        m_eLastActiveUpgradeMode = previous;
        if (i_eMode == UpgradeMode::DISABLED) Analytics::OnEnteredScreen(kSceneName, "Upgrades", "none");
    }
    if (previous == UpgradeMode::DISABLED) Analytics::OnEnteredScreen("Upgrades", kSceneName, "none");
    LayOut();
    RefreshButtons();
    RefreshShipControls();
}

// Sets visibility from m_eUpgradeMode alone and changes no mode, so it can be called again at any
// time to put the view back, as SetEnableHangarContent does.
void HangarUI::LayOut() {
    const bool main = m_eUpgradeMode == UpgradeMode::DISABLED;
    Show(m_xDefaultBackground, main);
    if (ShipsUI* models = _shipUI.Get()) models->object().SetActive(main);
    Show(m_xShipInfoPanel, main);
    Show(m_xUpgradeBackground, !main);
    Show(m_xUpgradeEquipPanel, m_eUpgradeMode == UpgradeMode::EQUIP);
    Show(m_xUpgradeGunsPanel, m_eUpgradeMode == UpgradeMode::GUNS);
    Show(m_xUpgradeBombsMissilesPanel, m_eUpgradeMode == UpgradeMode::BOMBS_MISSILES);
    // A run starts from the ship itself; the pages give PLAY's corner to their rows.
    if (Button* play = m_xReadyButton.Get()) play->object().SetActive(main);
    for (const ComponentRef<SwitchImageUI>* tab : {&m_xEquipButton, &m_xGunsButton, &m_xBombsMissilesButton})
        if (SwitchImageUI* image = tab->Get()) image->object().SetActive(!main);
    LayOutOverlayButtons(main);
    if (main) return;
    // Picture 1 marks the open page's tab and picture 0 the other two.
    Picture(m_xEquipButton, m_eUpgradeMode == UpgradeMode::EQUIP ? 1 : 0);
    Picture(m_xGunsButton, m_eUpgradeMode == UpgradeMode::GUNS ? 1 : 0);
    Picture(m_xBombsMissilesButton, m_eUpgradeMode == UpgradeMode::BOMBS_MISSILES ? 1 : 0);
    UpdateUpgradeUI();
}

// The daily reward and the animals screen are offered only by a build that has them; the animals
// and the leaderboards belong to the ship's view, not to the pages.
void HangarUI::LayOutOverlayButtons(bool main) {
    ShowButton(_dailyRewardButton, DailyRewardsUI::ScreenAvailable());
    // Enabling an animator clears its flags, so the bounce is set again once the button shows.
    GenericUI::SetDailyRewardButtonBounce(ObjectOf(_dailyRewardButton));
    ShowButton(_animalButton, main && AnimalsUI::ScreenAvailable());
}

void HangarUI::RefreshButtons() {
    // At most one offer shows at a time, and coins go first: when both videos could be shown, only
    // the coin offer appears. The equipment offer also needs the player to have no video boost
    // already saved. Neither shows before the tutorials are completed, on an upgrade page or while
    // the content is hidden.
    const bool offers =
        TutorialManager::TutorialsCompleted() && contentShown_ && m_eUpgradeMode == UpgradeMode::DISABLED;
    const bool coins = offers && AdvertisingManager::CanShowPromptedAd(Placement::PromptAdForCoins);
    Show(_adForCoins, coins);
    Show(_adForEquipment, offers && !coins &&
                              AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward) &&
                              !SaveDataManager::HasVideoAdBoost());
    ShowButton(_leaderboardButton,
               contentShown_ && m_eUpgradeMode == UpgradeMode::DISABLED && GameCenter::Authenticated());
}

void HangarUI::SetEnableHangarContent(bool active) {
    // Stored first, because RefreshButtons below reads it; set later, the offers would stay hidden
    // when the content comes back.
    contentShown_ = active;
    GenericUI::SetDailyRewardButtonBounce(ObjectOf(_dailyRewardButton));
    // The lights are found through the active scene's root objects, so this affects the lights of
    // that whole scene and not just those under the hangar.
    if (Scene* scene = Engine::Get().scenes().GetActiveScene())
        for (Object* root : scene->GetRootObjects())
            for (Light* light : root->GetComponentsInChildren<Light>(true)) light->SetEnabled(active);
    Show(_buttonTray, active);
    Show(_shipPreview, active);
    if (active) {
        // Hiding leaves m_eUpgradeMode alone, so showing the content again returns the player to
        // the page or ship view that was open.
        LayOut();
        RefreshButtons();
        return;
    }
    if (ShipsUI* models = _shipUI.Get()) models->object().SetActive(false);
    Show(m_xShipInfoPanel, false);
    Show(_adForCoins, false);
    Show(_adForEquipment, false);
}

void HangarUI::OnLeaderboardButtonClicked() {
    if (leaving_ || TutorialManager::IsTutorialActive()) return;
    GameCenter::ShowLeaderboards(kSceneName);
}

void HangarUI::OnDailyRewardButtonClicked() {
    if (leaving_ || !contentShown_ || !DailyRewardsUI::ScreenAvailable()) return;
    // The content is hidden before the overlay is asked for, and shown again at once if the
    // overlay reports that it did not open. On success it stays hidden, and the callback given to
    // OverlayHost in OnStart is the way back.
    SetEnableHangarContent(false);
    if (!DailyRewardsUI::EnterDailyRewards(kSceneName)) SetEnableHangarContent(true);
}

void HangarUI::OnShowAnimalsButtonClicked() {
    if (leaving_ || !contentShown_ || TutorialManager::IsTutorialActive() || !AnimalsUI::ScreenAvailable())
        return;
    SetEnableHangarContent(false);
    if (!AnimalsUI::EnterBrisal(kSceneName)) SetEnableHangarContent(true);
}

// The offers show only while the video service has a video ready. Whatever the video's result,
// the offers are laid out again once it is over (a screen left meanwhile is not touched).
void HangarUI::OnAdRewardCoins() {
    // Asked again at the press, since the answer may have changed after the button was last laid
    // out.
    if (leaving_ || !AdvertisingManager::CanShowPromptedAd(Placement::PromptAdForCoins)) return;
    Ref<HangarUI> self(this);
    AdsForCoins::ShowAdForCoins(kSceneName, _adForCoinsPopup.Get(), [self] {
        if (HangarUI* hangar = self.Get(); hangar && !hangar->leaving_) hangar->RefreshButtons();
    });
    RefreshButtons();
}

void HangarUI::OnAdRewardEquipment() {
    if (leaving_ || !AdvertisingManager::CanShowPromptedAd(Placement::PromptPreGameReward)) return;
    Ref<HangarUI> self(this);
    // Once the player closes the popup of a won power-up, the run it is for comes next: the
    // pre-game screen opens on its challenges.
    AdsForEquipment::ShowAdForEquipment(kSceneName, _adForEquipmentPopup.Get(), [self] {
        HangarUI* hangar = self.Get();
        if (!hangar || hangar->leaving_) return;
        hangar->leaving_ = true;
        // Set before EnterPreGame so that the flag is already in place when that screen reads it.
        PreGameUI::SkipLevelSelect = true;
        PreGameUI::EnterPreGame(kSceneName, "OnAdReward");
    });
    RefreshButtons();
}

void HangarUI::OnBackButtonClicked() {
    if (leaving_) return;
    // Back goes one step at a time: from a page to the ship's view, and from there to the main
    // menu. leaving_ is set only for the second step, as the first stays in the hangar.
    if (m_eUpgradeMode != UpgradeMode::DISABLED) {
        SetUpgradeMode(UpgradeMode::DISABLED);
        return;
    }
    leaving_ = true;
    MainMenuUI::EnterMainMenu(kSceneName, true);
}

void HangarUI::OnSettingsButtonClicked() {
    if (leaving_ || TutorialManager::IsTutorialActive()) return;
    SettingsUI::OnSettingsButtonPressed(kSceneName, nullptr);
}

void HangarUI::OnPlayButtonClicked() {
    ShipDataWrapper* ship = shownShip();
    // Tested here as well as through the button's state, since a press can also come from the keys
    // in HandleKeys.
    if (leaving_ || !ship || !ship->IsUnlocked()) return;
    leaving_ = true;
    if (Button* play = m_xReadyButton.Get()) play->SetInteractable(false);
    // ShowShip does not write the browsed ship to the save data; it becomes the active ship here.
    // This comes before either way out, so both the tutorial and the pre-game screen start with
    // the ship on show.
    SaveDataManager::SetActiveShipID(ship->GetShipID());
    SaveDataManager::RequestSave();
    const std::string tutorial = TutorialManager::GetCurrentTutorialLevel();
    // Both conditions are needed: a tutorial level must be named and a tutorial must be active.
    // The level is then placed in the player's data before EnterGame, and the pre-game screen is
    // skipped.
    if (!tutorial.empty() && TutorialManager::IsTutorialActive()) {
        LevelSettings level;
        level.generatorName = tutorial;
        if (PlayerData* player = PlayerData::Get()) player->activeLevel = level;
        StartGame::EnterGame(kSceneName, "Tutorial");
        return;
    }
    PreGameUI::EnterPreGame(kSceneName, "PlayButton");
}

// True while a popup or the settings are open, while a second scene is loaded, or once the hangar
// is being left. Without this, one key press could act on the overlay and on the hangar beneath
// it.
bool HangarUI::KeysBelongElsewhere() const {
    const GenericPopupUI* confirm = m_xConfirmationPopup.Get();
    const GenericPopupUI* shortOf = m_xInsufficientCreditsPopup.Get();
    return leaving_ || (confirm && confirm->IsShown()) || (shortOf && shortOf->IsShown()) ||
           SettingsUI::IsOpen() || Engine::Get().scenes().sceneCount() > 1;
}

void HangarUI::HandleKeys() {
    // Once the focus frame shows, the arrows, Return and the pad's A move and press the focused
    // button instead; A/D still browse. The frame is read as it was before this frame's keys,
    // which may have just shown it.
    const bool arrows = !focusShownBefore_;
    // Updated before the early return below, so the value stays current on frames whose keys go
    // elsewhere and is not stale when the hangar takes the keys again.
    focusShownBefore_ = UiSystem::Current() && UiSystem::Current()->FocusShown();
    if (KeysBelongElsewhere()) return;
    // Returning here keeps a frame that handled Back from also changing page, browsing or pressing
    // PLAY.
    if (TakeBackKey()) {
        OnBackButtonClicked();
        return;
    }
    const InputSystem& in = Input().input();
    if (in.ScancodeDown(scancodes::k1)) OnEquipButtonClicked();
    if (in.ScancodeDown(scancodes::k2)) OnGunsButtonClicked();
    if (in.ScancodeDown(scancodes::k3)) OnBombsMissilesButtonClicked();
    // From the ship, Tab asks for the remembered page; further presses go from EQUIP to GUNS to
    // BOMBS_MISSILES and round to EQUIP. On a locked ship SetUpgradeMode refuses and nothing
    // changes.
    if (in.KeyDown(keys::kTab)) SetUpgradeMode(NextPage(m_eUpgradeMode));
    // The mode is read after the page keys above, so a key that has just opened a page also stops
    // browsing and PLAY in the same frame.
    if (m_eUpgradeMode != UpgradeMode::DISABLED) return;
    // Left is handled before right. Both in one frame normally cancel out, but on the first of
    // several ships the left step is clamped at 0 and the right step then moves to index 1.
    if ((arrows && in.ScancodeDown(scancodes::kLeft)) || in.ScancodeDown(scancodes::kA) ||
        in.KeyDown(keys::kGamepadLeftShoulder))
        OnShipChangeButtonClicked(-1);
    if ((arrows && in.ScancodeDown(scancodes::kRight)) || in.ScancodeDown(scancodes::kD) ||
        in.KeyDown(keys::kGamepadRightShoulder))
        OnShipChangeButtonClicked(+1);
    if (arrows && (in.KeyDown(keys::kReturn) || in.KeyDown(keys::kSpace) || in.KeyDown(keys::kGamepadA)))
        if (Button* play = m_xReadyButton.Get()) play->Click();
}

// Only the visible side is refreshed: the rows on a page, or the controls and stats in the ship's
// view. The offers are left alone while more than one scene is loaded. Keys come last, so they act
// on a view brought up to date in this frame.
void HangarUI::OnUpdate() {
    if (m_eUpgradeMode != UpgradeMode::DISABLED) {
        UpdateUpgradeUI();
    } else {
        RefreshShipControls();
        RefreshStats();
    }
    if (Engine::Get().scenes().sceneCount() == 1) RefreshButtons();
    HandleKeys();
}

}  // namespace brisal
