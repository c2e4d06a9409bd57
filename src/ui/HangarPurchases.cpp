// The hangar's upgrade pages and purchases: one table of rows read by the page refresh and by the
// purchase handlers alike, the ship unlock, and the bomb and missile type selectors.

#include <functional>

#include "data/PlayerData.h"
#include "goals/AchievementsManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "services/Analytics.h"
#include "ui/HangarUI.h"
#include "ui/HangarUIConstants.h"

namespace brisal {

using Wrapper = ShipDataWrapper;
using Read = std::function<int(const Wrapper&)>;

// One thing for sale: where its control sits, how to read its value, maximum and price, and what
// buying it does. The functions receive the ship on each call, so a row keeps no state and one
// table serves whichever ship is shown. The purpose is also the lookup key of FindRow, which
// returns the first match, so it must be unique.
struct HangarUI::Row {
    const char* purpose;  // the reason given with the coins taken, and the row's name in the log
    UpgradeMode page;
    // A pointer to member, resolved with this->*row.field, so the static table is not tied to one
    // HangarUI object.
    ComponentRef<UpgradeItemUI> HangarUI::*field;
    bool basic;  // the value alone, not value "/" maximum
    // A row can be bought while value is below max. For ammo, bombs, missiles and airstrikes, max
    // is the ship's current capacity, so it can move.
    Read value, max, cost;
    std::function<void(Wrapper&)> apply;
};

namespace {

// Without player data both this and MaxMagnets give 0, so PurchaseRow sees 0 >= 0 and refuses
// before taking coins. The multiplier pair below works the same way.
int Magnets() {
    return PlayerData::Get() ? PlayerData::Get()->data.totalMagnets() : 0;
}
int MaxMagnets() {
    return PlayerData::Get() ? PlayerData::Get()->data.maxMagnets : 0;
}
int Multipliers() {
    return PlayerData::Get() ? PlayerData::Get()->data.totalMultipliers() : 0;
}
int MaxMultipliers() {
    return PlayerData::Get() ? PlayerData::Get()->data.maxMultipliers : 0;
}
// The price of one magnet or multiplier purchase, the same however many are held.
constexpr int kChargePrice = 1000;

using M = HangarUI::UpgradeMode;
using H = HangarUI;

// The table behind display, offers and purchases, so the price shown and the price charged come
// from the same function. Gun level and formation are read from 0 and raised by one to compare
// with the number of upgrades: index 2 of 3 reads as 3/3 and is full. Backfire is a single
// purchase, 0 or 1 out of 1. Each bomb or missile type is compared with the capacity by itself, so
// a full stock of one leaves the others on sale.
const std::vector<HangarUI::Row>& Rows() {
    // Built on the first call and never changed, so the row pointers from FindRow stay valid.
    static const std::vector<HangarUI::Row> rows = {
        {"Shield", M::EQUIP, &H::m_xUpgradeEquipShield, false,
         [](const Wrapper& s) { return s.GetShieldValue(); },
         [](const Wrapper& s) { return s.GetShieldMaxValue(); },
         [](const Wrapper& s) { return s.GetShieldUpgradeCost(); }, [](Wrapper& s) { s.UpgradeShield(); }},
        {"SlowMo", M::EQUIP, &H::m_xUpgradeEquipSlowMotion, false,
         [](const Wrapper& s) { return s.GetSlowMotionValue(); },
         [](const Wrapper& s) { return s.GetSlowMotionMaxValue(); },
         [](const Wrapper& s) { return s.GetSlowMotionUpgradeCost(); },
         [](Wrapper& s) { s.UpgradeSlowMotion(); }},
        {"Magnet", M::EQUIP, &H::m_xUpgradeEquipMagnet, false, [](const Wrapper&) { return Magnets(); },
         [](const Wrapper&) { return MaxMagnets(); }, [](const Wrapper&) { return kChargePrice; },
         [](Wrapper&) {
             // PurchaseRow only gets here after Magnets() was below MaxMagnets(), which already
             // needs player data, so this check is not expected to skip a paid purchase.
             if (PlayerData* p = PlayerData::Get()) p->purchaseMagnetCoins();
         }},
        {"CoinMultiplier", M::EQUIP, &H::m_xUpgradeEquipCoinMultiplier, false,
         [](const Wrapper&) { return Multipliers(); }, [](const Wrapper&) { return MaxMultipliers(); },
         [](const Wrapper&) { return kChargePrice; },
         [](Wrapper&) {
             if (PlayerData* p = PlayerData::Get()) p->purchaseMultiplierCoins();
         }},
        {"GunLevel", M::GUNS, &H::m_xUpgradeGunsLevel, false,
         [](const Wrapper& s) { return s.GetGunTypeUpgradeLevel() + 1; },
         [](const Wrapper& s) { return s.GetGunTypeNumUpgrades(); },
         [](const Wrapper& s) { return s.GetGunTypeUpgradeCost(); }, [](Wrapper& s) { s.UpgradeGunType(); }},
        {"Formation", M::GUNS, &H::m_xUpgradeGunsFormation, false,
         [](const Wrapper& s) { return s.GetFormationUpgradeLevel() + 1; },
         [](const Wrapper& s) { return s.GetFormationNumUpgrades(); },
         [](const Wrapper& s) { return s.GetFormationUpgradeCost(); },
         [](Wrapper& s) { s.UpgradeFormation(); }},
        {"Backfire", M::GUNS, &H::m_xUpgradeGunsBackfire, false,
         [](const Wrapper& s) { return s.GetBackFire() ? 1 : 0; }, [](const Wrapper&) { return 1; },
         [](const Wrapper& s) { return s.GetBackFireCost(); }, [](Wrapper& s) { s.UpgradeBackFire(); }},
        {"GunsCapacity", M::GUNS, &H::m_xUpgradeGunsCapacity, false,
         [](const Wrapper& s) { return s.GetAmmoCapacityValue(); },
         [](const Wrapper& s) { return s.GetAmmoCapacityMaxValue(); },
         [](const Wrapper& s) { return s.GetAmmoCapacityUpgradeCost(); },
         [](Wrapper& s) { s.UpgradeAmmoCapacity(); }},
        {"FireRate", M::GUNS, &H::m_xUpgradeGunsFirerate, false,
         [](const Wrapper& s) { return s.GetFirerateValue(); },
         [](const Wrapper& s) { return s.GetFirerateMaxValue(); },
         [](const Wrapper& s) { return s.GetFirerateUpgradeCost(); },
         [](Wrapper& s) { s.UpgradeFirerate(); }},
        {"GunsAmmo", M::GUNS, &H::m_xUpgradeGunsAmmo, false,
         [](const Wrapper& s) { return s.GetAmmoValue(); },
         [](const Wrapper& s) { return s.GetAmmoCapacityValue(); },
         [](const Wrapper& s) { return s.GetAmmoUpgradeCost(); }, [](Wrapper& s) { s.UpgradeAmmo(); }},
        {"BombCapacity", M::BOMBS_MISSILES, &H::m_xUpgradeBombCapacity, false,
         [](const Wrapper& s) { return s.GetBombCapacityValue(); },
         [](const Wrapper& s) { return s.GetBombCapacityMaxValue(); },
         [](const Wrapper& s) { return s.GetBombCapacityUpgradeCost(); },
         [](Wrapper& s) { s.UpgradeBombCapacity(); }},
        {"Bomb", M::BOMBS_MISSILES, &H::m_xUpgradeStandardBombQuantity, true,
         [](const Wrapper& s) { return s.GetBombQuantity(0); },
         [](const Wrapper& s) { return s.GetBombCapacityValue(); },
         [](const Wrapper& s) { return s.GetBombPurchaseCost(0); },
         [](Wrapper& s) { s.IncrementBombQuantity(0); }},
        {"ScatterBomb", M::BOMBS_MISSILES, &H::m_xUpgradeScatterBombQuantity, true,
         [](const Wrapper& s) { return s.GetBombQuantity(1); },
         [](const Wrapper& s) { return s.GetBombCapacityValue(); },
         [](const Wrapper& s) { return s.GetBombPurchaseCost(1); },
         [](Wrapper& s) { s.IncrementBombQuantity(1); }},
        {"RadialBomb", M::BOMBS_MISSILES, &H::m_xUpgradeRadialBombQuantity, true,
         [](const Wrapper& s) { return s.GetBombQuantity(2); },
         [](const Wrapper& s) { return s.GetBombCapacityValue(); },
         [](const Wrapper& s) { return s.GetBombPurchaseCost(2); },
         [](Wrapper& s) { s.IncrementBombQuantity(2); }},
        {"MissileCapacity", M::BOMBS_MISSILES, &H::m_xUpgradeMissileCapacity, false,
         [](const Wrapper& s) { return s.GetMissileCapacityValue(); },
         [](const Wrapper& s) { return s.GetMissileCapacityMaxValue(); },
         [](const Wrapper& s) { return s.GetMissileCapacityUpgradeCost(); },
         [](Wrapper& s) { s.UpgradeMissileCapacity(); }},
        {"Missile", M::BOMBS_MISSILES, &H::m_xUpgradeStandardMissileQuantity, true,
         [](const Wrapper& s) { return s.GetMissileQuantity(0); },
         [](const Wrapper& s) { return s.GetMissileCapacityValue(); },
         [](const Wrapper& s) { return s.GetMissilePurchaseCost(0); },
         [](Wrapper& s) { s.IncrementMissileQuantity(0); }},
        {"HeatMissile", M::BOMBS_MISSILES, &H::m_xUpgradeHeatSeekerMissileQuantity, true,
         [](const Wrapper& s) { return s.GetMissileQuantity(1); },
         [](const Wrapper& s) { return s.GetMissileCapacityValue(); },
         [](const Wrapper& s) { return s.GetMissilePurchaseCost(1); },
         [](Wrapper& s) { s.IncrementMissileQuantity(1); }},
        {"MissileX2", M::BOMBS_MISSILES, &H::m_xUpgradeX2DamageMissileQuantity, true,
         [](const Wrapper& s) { return s.GetMissileQuantity(2); },
         [](const Wrapper& s) { return s.GetMissileCapacityValue(); },
         [](const Wrapper& s) { return s.GetMissilePurchaseCost(2); },
         [](Wrapper& s) { s.IncrementMissileQuantity(2); }},
        {"Airstrike", M::BOMBS_MISSILES, &H::m_xUpgradeAirstrikeQuantity, false,
         [](const Wrapper& s) { return s.GetAirstrikeQuantity(); },
         [](const Wrapper& s) { return s.GetAirstrikeCapacityValue(); },
         [](const Wrapper& s) { return s.GetAirstrikePurchaseCost(); },
         [](Wrapper& s) { s.IncrementAirstrikeQuantity(); }},
    };
    return rows;
}

// Compares the text rather than the pointers, so any string with the same letters finds the row;
// null when there is none.
const HangarUI::Row* FindRow(const char* purpose) {
    for (const HangarUI::Row& row : Rows())
        if (std::string_view(row.purpose) == purpose) return &row;
    return nullptr;
}

// An unset reference is skipped, so a scene may leave a picture out.
void Picture(const ComponentRef<SwitchImageUI>& ref, int index) {
    if (SwitchImageUI* image = ref.Get()) image->SetSpriteIndex(index);
}

// The price confirmed in the popup is the one charged, and only while it is still the row's price:
// a purchase, a page change or new data in between would otherwise charge a price never shown.
bool PriceStillHolds(const char* what, int confirmed, int now) {
    // A lower price is refused as well: 800 confirmed and 500 now returns false and charges
    // nothing.
    if (confirmed == now) return true;
    Log::Warning("Hangar: {} now costs {}, not the {} confirmed; nothing bought", what, now, confirmed);
    return false;
}

}  // namespace

// Routes every row's purchase button to PurchaseRow and lends it this screen's popups. Rows whose
// item or button is not set in the scene are skipped.
void HangarUI::BindRows() {
    for (const Row& row : Rows()) {
        UpgradeItemUI* item = (this->*row.field).Get();
        PurchaseButtonUI* button = item ? item->m_xPurchaseButton.Get() : nullptr;
        if (!button) continue;
        // The handler keeps the purpose, a string literal that lives as long as the program, and
        // looks the row up again when the purchase is confirmed.
        const char* purpose = row.purpose;
        button->m_xPurchaseConfirmedEvent = [this, purpose](int cost) { return PurchaseRow(purpose, cost); };
        // Only fills the gap: a popup the scene gave the button itself is kept.
        if (!button->m_xConfirmationPopup) button->m_xConfirmationPopup = m_xConfirmationPopup;
        if (!button->m_xInsufficientCreditsPopup)
            button->m_xInsufficientCreditsPopup = m_xInsufficientCreditsPopup;
    }
}

// Lists the rows of all pages, not just the open one, in table order. With no ship or a locked one
// the list is empty. The fourth value tells whether there is room for another, not whether the
// player can pay, so an item that costs too much is still listed.
std::vector<HangarUI::Offer> HangarUI::UpgradeOffers() {
    std::vector<Offer> offers;
    const Wrapper* ship = shownShip();
    if (!ship || !ship->IsUnlocked()) return offers;
    for (const Row& row : Rows()) {
        UpgradeItemUI* item = (this->*row.field).Get();
        PurchaseButtonUI* button = item ? item->m_xPurchaseButton.Get() : nullptr;
        // Marks rows that count items held. Basic rows are covered by their flag; airstrikes,
        // magnets and multipliers show value "/" maximum and have to be named, as would a new row
        // of that kind.
        const bool stock = row.basic || row.field == &H::m_xUpgradeAirstrikeQuantity ||
                           row.field == &H::m_xUpgradeEquipMagnet ||
                           row.field == &H::m_xUpgradeEquipCoinMultiplier;
        if (button)
            offers.push_back(
                {row.purpose, row.page, row.cost(*ship), row.value(*ship) < row.max(*ship), stock, button});
    }
    return offers;
}

// Buys one step of a row for the ship shown at the moment of confirming. Every check comes before
// RemoveCoins, because nothing after it gives coins back. Returns true only when the coins were
// taken and the item applied.
bool HangarUI::PurchaseRow(const char* purpose, int i_iCost) {
    const Row* row = FindRow(purpose);
    Wrapper* ship = shownShip();
    if (!row || !ship || !ship->IsUnlocked()) {
        Log::Warning("Hangar: {} cannot be bought for {}", purpose, ship ? "a locked ship" : "no ship");
        return false;
    }
    // Tested again here because the value may have changed while the popup was open; at 3 of 3
    // nothing is charged.
    if (row->value(*ship) >= row->max(*ship)) {
        Log::Warning("Hangar: {} is at its maximum; nothing bought", purpose);
        return false;
    }
    if (!PriceStillHolds(purpose, i_iCost, row->cost(*ship))) return false;
    // The last step that can refuse: when the coins cannot be taken, the ship is left as it was.
    if (!SaveDataManager::RemoveCoins(i_iCost, purpose)) return false;
    row->apply(*ship);
    // Requested after both changes, so the save is not asked for between the payment and the item.
    SaveDataManager::RequestSave();
    Log::Info("Hangar: bought {} for {} coins", purpose, i_iCost);
    // Redraws the whole page, since one purchase can alter other rows: more bomb capacity raises
    // the maximum of all three bomb rows.
    UpdateUpgradeUI();
    return true;
}

// Follows the same order as PurchaseRow, but for a ship that is still locked. One that is already
// unlocked is refused, so a repeated confirmation does not charge twice.
bool HangarUI::OnShipPurchaseConfirmed(int i_iCost) {
    Wrapper* ship = shownShip();
    if (!ship || ship->IsUnlocked()) return false;
    if (!PriceStillHolds("the ship", i_iCost, ship->GetUnlockCost())) return false;
    if (!SaveDataManager::RemoveCoins(i_iCost, "Ship")) return false;
    ship->Unlock();
    // Without the manager the unlock still stands; only the count of purchased ships is not
    // raised.
    if (AchievementsManager* achievements = AchievementsManager::instance())
        achievements->data.numPurchasedShips.Add(1);
    SaveDataManager::RequestSave();
    Log::Info("Hangar: unlocked {} for {} coins", ship->m_xData().ShipName(), i_iCost);
    ApplyLockLook();
    RefreshShipControls();
    Analytics::OnPurchaseShip(ship->m_xData().ShipName());
    return true;
}

// Stores the chosen type on the shown ship, then redraws so that the selected picture moves to it.
// With no ship shown nothing is set and the redraw returns early, though a save is still
// requested.
void HangarUI::OnBombSelectButtonClicked(int i_iBombType) {
    if (Wrapper* ship = shownShip()) ship->SetActiveBombType(i_iBombType);
    SaveDataManager::RequestSave();
    UpdateUpgradeUI();
}

// The missile counterpart. The type is the same 0-based number that the selectors use as their
// position and pass to GetMissileQuantity.
void HangarUI::OnMissileSelectButtonClicked(int i_iMissileType) {
    if (Wrapper* ship = shownShip()) ship->SetActiveMissileType(i_iMissileType);
    SaveDataManager::RequestSave();
    UpdateUpgradeUI();
}

// Redraws only the open page, so it has to run again after m_eUpgradeMode changes. It does not ask
// whether the ship is unlocked: a locked ship's values and prices are written too, and PurchaseRow
// is what refuses the sale.
void HangarUI::UpdateUpgradeUI() {
    Wrapper* ship = shownShip();
    if (!ship) return;
    for (const Row& row : Rows()) {
        if (row.page != m_eUpgradeMode) continue;
        UpgradeItemUI* item = (this->*row.field).Get();
        if (!item) continue;
        if (row.basic)
            item->SetBasicData(row.value(*ship), row.max(*ship), row.cost(*ship));
        else
            item->SetProgressData(row.value(*ship), row.max(*ship), row.cost(*ship));
    }
    if (m_eUpgradeMode == UpgradeMode::GUNS) {
        Picture(m_xUpgradeGunsImage, ship->GetGunImageIndex());
        Picture(m_xUpgradeGunsFormationImage, HangarUIConstants::FormationPicture(ship->GetFormationValue()));
    }
    // Everything below concerns the type selectors, which belong to this page alone.
    if (m_eUpgradeMode != UpgradeMode::BOMBS_MISSILES) return;
    // Shared by bombs and missiles; the stock function is the only way it learns how many of a
    // type are held.
    auto selectors = [](std::vector<ComponentRef<SwitchImageUI>>& row, int active,
                        const std::function<int(int)>& stock) {
        // Bounded by the scene's list as well as by the three types, so a shorter list is fine and
        // extra entries are left alone.
        for (int t = 0; t < int(row.size()) && t < 3; ++t) {
            SwitchImageUI* image = row[size_t(t)].Get();
            if (!image) continue;
            // Being active is tested first, so the active type looks selected even at zero stock.
            // With type 0 active and stocks 0, 4, 0 the pictures are selected, not selected,
            // disabled.
            const int picture = t == active    ? HangarUIConstants::IMAGE_SELECTED
                                : stock(t) > 0 ? HangarUIConstants::IMAGE_NOT_SELECTED
                                               : HangarUIConstants::IMAGE_DISABLED;
            image->SetSpriteIndex(picture);
            // Only a type that is in stock and not yet active can be pressed; in that example,
            // just type 1.
            if (Button* b = image->GetComponent<Button>())
                b->SetInteractable(picture == HangarUIConstants::IMAGE_NOT_SELECTED);
        }
    };
    // The small functions hold the ship pointer only for the length of this call, so it cannot go
    // stale in them.
    selectors(m_axUpgradeSelectedBombUI, ship->GetActiveBombType(),
              [ship](int t) { return ship->GetBombQuantity(t); });
    selectors(m_axUpgradeSelectedMissileUI, ship->GetActiveMissileType(),
              [ship](int t) { return ship->GetMissileQuantity(t); });
}

}  // namespace brisal
