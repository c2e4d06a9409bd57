#pragma once
// The hangar (scene "Hangar"), the hub between runs: browse the ship catalogue, unlock a ship with
// coins, read the shown ship's stats, buy upgrades on three pages, and leave for the pre-game
// screen (or straight into the tutorial's level) or the main menu. Every stat, price and upgrade goes through
// a ShipDataWrapper of the shown ship; browsing changes nothing saved, PLAY makes the shown ship the active
// one.
//
// Purchases (HangarPurchases.cpp) are one table of rows shared by the page refresh and the
// handlers, so the handler that charges a row reads the same value, maximum and price the page
// shows, at the moment of the purchase: a row at its maximum or whose price changed since the
// click is refused. Each purchase takes its coins once and asks for one save, in which the coins
// and the upgrade are written together.
//
// Desktop keys: Left/Right or A/D browse, Enter/Space PLAY, 1-3 or Tab the pages, Escape back.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "data/ShipDataList.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/GenericPopupUI.h"
#include "ui/PurchaseButtonUI.h"
#include "ui/ShipsUI.h"
#include "ui/SwitchImageUI.h"
#include "ui/UpgradeItemUI.h"

namespace brisal {

class HangarUI : public Component {
public:
    enum class UpgradeMode { DISABLED = 0, EQUIP = 1, GUNS = 2, BOMBS_MISSILES = 3, LAST = 4 };
    static constexpr const char* kSceneName = "Hangar";
    // The one row of a page a purchase handler buys; see HangarPurchases.cpp.
    struct Row;

    // Loads the hangar (when loadScene) and reports the screen change.
    static void EnterHangar(const std::string& from, bool loadScene = true);
    static HangarUI* Current();

    // Backgrounds and panels.
    ObjectRef m_xDefaultBackground, m_xUpgradeBackground, m_xShipInfoPanel;
    ObjectRef m_xUpgradeEquipPanel, m_xUpgradeGunsPanel, m_xUpgradeBombsMissilesPanel, _buttonTray,
        _shipPreview;
    ObjectRef _debugButtonContainer;
    // Tabs (picture 1 selected) and their buttons.
    ComponentRef<SwitchImageUI> m_xEquipButton, m_xGunsButton, m_xBombsMissilesButton;
    // Main buttons.
    ObjectRef m_xUpgradeButton;
    ComponentRef<SwitchImageUI> m_xReadyButtonImage;
    ComponentRef<Button> m_xReadyButton, m_xBackButton, _settingsButton;
    // The overlay screens' and services' buttons: each shows only while what it opens is there.
    ComponentRef<Button> _animalButton, _leaderboardButton, _dailyRewardButton;
    ObjectRef m_xLeftShipButton, m_xRightShipButton;
    ComponentRef<PurchaseButtonUI> m_xPurchaseShipButton;
    // The shown ship: its name, its picture (one sprite per catalogue entry) and the lock badge.
    ComponentRef<Text> m_xShipNameText;
    ComponentRef<UiImage> m_xShipImage;
    std::vector<std::string> m_axShipSprites;
    std::string m_xShipLockedSprite;
    ObjectRef m_xShipLockedBadge;
    // The 3D models on their stand; the picture above stands in for a ship without a model.
    ComponentRef<ShipsUI> _shipUI;
    // Stats texts and icons.
    ComponentRef<Text> m_xShieldValueText, m_xSlowMotionValueText, m_xGunCapacityValueText,
        m_xGunFirerateValueText, m_xGunAmmunitionValueText, m_xMissileCapacityValueText,
        m_xMissileQuantityValueText, m_xBombCapacityValueText, m_xBombQuantityValueText,
        m_xAirstrikeQuantityValueText;
    ComponentRef<SwitchImageUI> m_xMagnetIconImage, m_xCoinMultiplierIconImage, m_xGunIconImage,
        m_xFormationIconImage, m_xBackFormationIconImage, m_xMissileIconImage, m_xBombIconImage,
        m_xAirstrikeIconImage;
    // Upgrade rows.
    ComponentRef<UpgradeItemUI> m_xUpgradeEquipShield, m_xUpgradeEquipSlowMotion, m_xUpgradeEquipMagnet,
        m_xUpgradeEquipCoinMultiplier;
    ComponentRef<SwitchImageUI> m_xUpgradeGunsImage, m_xUpgradeGunsFormationImage;
    ComponentRef<UpgradeItemUI> m_xUpgradeGunsLevel, m_xUpgradeGunsFormation, m_xUpgradeGunsBackfire,
        m_xUpgradeGunsCapacity, m_xUpgradeGunsFirerate, m_xUpgradeGunsAmmo;
    ComponentRef<UpgradeItemUI> m_xUpgradeBombCapacity, m_xUpgradeStandardBombQuantity,
        m_xUpgradeScatterBombQuantity, m_xUpgradeRadialBombQuantity, m_xUpgradeMissileCapacity,
        m_xUpgradeStandardMissileQuantity, m_xUpgradeHeatSeekerMissileQuantity,
        m_xUpgradeX2DamageMissileQuantity, m_xUpgradeAirstrikeQuantity;
    // The bomb and missile type selectors, by type: a picture with its button on the same object.
    std::vector<ComponentRef<SwitchImageUI>> m_axUpgradeSelectedBombUI, m_axUpgradeSelectedMissileUI;
    // The shared popups of every purchase button.
    ComponentRef<GenericPopupUI> m_xConfirmationPopup, m_xInsufficientCreditsPopup;
    // Rewarded-video offers: coins, or a free power-up for the next run; at most one shows.
    ObjectRef _adForCoins, _adForEquipment;
    ComponentRef<GenericPopupUI> _adForCoinsPopup, _adForEquipmentPopup;

    // Run-time state.
    UpgradeMode mode() const { return m_eUpgradeMode; }
    int shownShipIndex() const { return m_iActiveShipIndex; }
    int catalogueSize() const;
    // The shown ship, when the catalogue has one.
    ShipDataWrapper* shownShip() { return m_xActiveShipData ? &*m_xActiveShipData : nullptr; }

    // Button handlers.
    void OnBackButtonClicked();
    void OnPlayButtonClicked();
    // The settings overlay, refused while a tutorial runs.
    void OnSettingsButtonClicked();
    void OnUpgradeButtonClicked() { SetUpgradeMode(UpgradeMode::LAST); }
    void OnEquipButtonClicked() { SetUpgradeMode(UpgradeMode::EQUIP); }
    void OnGunsButtonClicked() { SetUpgradeMode(UpgradeMode::GUNS); }
    void OnBombsMissilesButtonClicked() { SetUpgradeMode(UpgradeMode::BOMBS_MISSILES); }
    void OnShipChangeButtonClicked(int i_iDirection);
    // Leaderboards and the animals screen are refused while a tutorial runs.
    void OnLeaderboardButtonClicked();
    void OnDailyRewardButtonClicked();
    void OnShowAnimalsButtonClicked();
    // The daily-reward and animals screens hand the hangar back its content when they close.
    void OnShowHangarContent() { SetEnableHangarContent(true); }
    void OnAdRewardCoins();
    void OnAdRewardEquipment();
    void OnBombSelectButtonClicked(int i_iBombType);
    void OnMissileSelectButtonClicked(int i_iMissileType);

    // What each upgrade row of the shown ship offers now, for the autoplay bot: the row's purchase
    // button, its page, its price, whether it is below its maximum, and whether it is a stock
    // spent in runs (bombs, missiles, airstrikes, magnet and multiplier charges) rather than a
    // lasting upgrade.
    struct Offer {
        const char* purpose;
        UpgradeMode page;
        int cost;
        bool open;
        bool stock;
        PurchaseButtonUI* button;
    };
    std::vector<Offer> UpgradeOffers();

    // Purchases: each answers whether the coins were taken and the thing given.
    bool OnShipPurchaseConfirmed(int i_iCost);
    // The row bound to a purchase button's field (m_xUpgradeEquipShield, ...), by purpose text.
    bool PurchaseRow(const char* purpose, int i_iCost);

    void SetUpgradeMode(UpgradeMode i_eMode);
    void UpdateUpgradeUI();
    // Hides the ship, its stand and the tray while an overlay screen covers the hangar.
    void SetEnableHangarContent(bool active);
    // The two video offers and the leaderboard button, shown as the services allow.
    void RefreshButtons();
    bool contentShown() const { return contentShown_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowShip(int index);
    void ApplyLockLook();
    void RefreshShipControls();
    void RefreshStats();
    void LayOut();
    void LayOutOverlayButtons(bool main);
    void HandleKeys();
    void BindButtons();
    void BindRows();
    bool KeysBelongElsewhere() const;
    void Connect(Button* button, std::function<void()> fn);

    std::shared_ptr<const ShipDataList> m_xShipList;
    UpgradeMode m_eUpgradeMode = UpgradeMode::DISABLED;
    UpgradeMode m_eLastActiveUpgradeMode = UpgradeMode::EQUIP;
    int m_iActiveShipIndex = 0;
    std::optional<ShipDataWrapper> m_xActiveShipData;
    std::vector<std::pair<Ref<Button>, int>> connections_;
    bool leaving_ = false;
    bool contentShown_ = true;       // no overlay screen covers the hangar
    bool focusShownBefore_ = false;  // the focus frame showed in the frame before
};

const char* UpgradeModeName(HangarUI::UpgradeMode mode);
void RegisterHangarUIType();

}  // namespace brisal
