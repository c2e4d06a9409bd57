/*
 * Keeps one power-up on offer, puts its picture and name into panels and gives it as the reward of
 * a watched video. AvailableBoost draws it on demand into the static behind SelectedBoost;
 * ConfigureAdRewardPanel and the advert callback both read it there, so they agree on the power-up
 * until it is reset. A Finished result stores it, announces it and clears the selection, and the
 * next call draws again. BoostSprite and BoostName look it up in the weapon image data by gun,
 * bomb or missile type.
 */
#include "ui/AdsForEquipment.h"

#include <fmt/format.h>

#include <random>

#include "data/WeaponImageData.h"
#include "persistence/SaveDataManager.h"
#include "pickups/Pickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "shared/EngineStatics.h"
#include "shared/SoundEffects.h"
#include "ui/AdsForCoins.h"
#include "ui/GenericPopupUI.h"

namespace brisal {
namespace {

constexpr const char* kWeaponImages = "GameData/WeaponImageData";

// Invalid means that no offer is drawn yet. The reference lets callers both read and replace the
// one shared value.
PickupKind::PICKUPS& SelectedBoost() {
    static PickupKind::PICKUPS selected = PickupKind::Invalid;
    return selected;
}

// Null when the asset does not exist, so callers test the result before each lookup and otherwise
// reach their fallback.
std::shared_ptr<WeaponImageData> Images() {
    Resources& r = Engine::Get().resources();
    return r.Exists(kWeaponImages) ? r.LoadAsset<WeaponImageData>(kWeaponImages) : nullptr;
}

// The cast goes through the plain number, so the value PickupGunType returns must number the guns
// as GUNS_TYPE does; changing the order of one side alone would show the wrong gun.
PersistentData::GUNS_TYPE GunsType(PickupKind::PICKUPS boost) {
    return static_cast<PersistentData::GUNS_TYPE>(static_cast<int>(Pickup::PickupGunType(boost)));
}

}  // namespace

PickupKind::PICKUPS AdsForEquipment::AvailableBoost() {
    static constexpr PickupKind::PICKUPS kBoosts[] = {
        PickupKind::Gun_LVL3,    PickupKind::Laser_LVL3,  PickupKind::Photon_LVL3,  PickupKind::BombRadial,
        PickupKind::BombScatter, PickupKind::MissileHeat, PickupKind::MissileDouble};
    PickupKind::PICKUPS& selected = SelectedBoost();
    if (selected == PickupKind::Invalid) {
        // A stream of its own, so showing the offer on a menu never moves the level's corridor: the
        // same save offers the same power-up.
        std::mt19937 draw(std::uint32_t(0x5eedb005u ^ std::uint32_t(SaveDataManager::GetNumGamesPlayed())));
        // Both bounds count, hence size - 1: seven entries give indices 0 to 6. Adding or
        // reordering entries needs no change here but can change which power-up a given number of
        // games played yields. A second draw at the same number gives the same power-up, as the
        // generator is seeded afresh.
        selected = kBoosts[UniformInt(draw, 0, static_cast<int>(std::size(kBoosts)) - 1)];
        // The static outlives the engine; without this reset, a later engine in the same process
        // would start with the offer of the one before.
        EngineStatics::ResetAtTeardown(&SelectedBoost(), [] { SelectedBoost() = PickupKind::Invalid; });
    }
    return selected;
}

std::string AdsForEquipment::BoostSprite(PickupKind::PICKUPS boost) {
    const auto images = Images();
    const auto p = static_cast<Pickup::PICKUPS>(boost);
    // The weapon branch needs the level as well as the gun type, while bombs and missiles are
    // looked up by type alone. A lookup's result is returned as it is, even when empty; the
    // warning below is for a missing asset or a kind that none of the three tests accepts.
    if (images && Pickup::PickupIsWeapon(p))
        return images->GetImageForGun(GunsType(boost), Pickup::PickupWeaponLevel(p));
    if (images && Pickup::PickupIsBombUpgrade(p)) return images->GetImageForBomb(Pickup::PickupBombType(p));
    if (images && Pickup::PickupIsMissleUpgrade(p))
        return images->GetImageForMissile(Pickup::PickupMissileType(p));
    Log::Warning("Failed to find sprite for boost: {}", Pickup::Name(p));
    return {};
}

std::string AdsForEquipment::BoostName(PickupKind::PICKUPS boost) {
    const auto images = Images();
    const auto p = static_cast<Pickup::PICKUPS>(boost);
    std::string name;
    if (images && Pickup::PickupIsWeapon(p))
        name = images->GetNameForGun(GunsType(boost), Pickup::PickupWeaponLevel(p));
    if (images && Pickup::PickupIsBombUpgrade(p)) name = images->GetNameForBomb(Pickup::PickupBombType(p));
    if (images && Pickup::PickupIsMissleUpgrade(p))
        name = images->GetNameForMissile(Pickup::PickupMissileType(p));
    // Unlike in BoostSprite, an empty name from a lookup also ends in the warning and the
    // fallback, so the offer text never has a gap.
    if (!name.empty()) return name;
    Log::Warning("Failed to find name for boost: {}", Pickup::Name(p));
    return "Special Sauce";
}

void AdsForEquipment::ConfigureAdRewardPanel(Object* panel) {
    if (!panel) return;
    const PickupKind::PICKUPS boost = AvailableBoost();
    // The two children are independent: a panel without one of them, or without the expected
    // component on it, still gets the other filled.
    if (Transform* image = panel->transform().Find("AdReward_Image"))
        if (auto* ui = image->object().GetComponent<UiImage>()) ui->SetSprite(BoostSprite(boost));
    if (Transform* text = panel->transform().Find("AdReward_Text"))
        if (auto* ui = text->object().GetComponent<Text>())
            ui->SetText(fmt::format("Free {} for next game!", BoostName(boost)));
}

bool AdsForEquipment::ShowAdForEquipment(const std::string& from, GenericPopupUI* popup,
                                         std::function<void()> cb) {
    constexpr Placement kPlacement = Placement::PromptPreGameReward;
    Ref<GenericPopupUI> shown(popup);
    const bool started = AdvertisingManager::ShowPromptedAd(kPlacement, [shown, cb](ShowResult result) {
        if (result != ShowResult::Finished) {
            Analytics::OnAdvertSkipped(kPlacement, true);
            return;
        }
        Log::Info("Ads for equipment boost success!");
        Analytics::OnAdvertWatched(kPlacement, true);
        // Copied before the reset at the end, so the store, the popup and the report all name the
        // same power-up.
        const PickupKind::PICKUPS boost = AvailableBoost();
        SaveDataManager::SetVideoAdBoost(boost);
        SoundEffects::Play(SoundEffects::kPickup);
        if (GenericPopupUI* p = shown.Get() ? shown.Get() : AdRewardPopup(kBoostPopup)) {
            auto run = [cb] {
                if (cb) cb();
            };
            p->ActivateSprite1Arg(run, run, BoostSprite(boost), BoostName(boost));
        }
        Analytics::OnAdvertReward(kPlacement, std::string(Pickup::Name(static_cast<Pickup::PICKUPS>(boost))),
                                  1);
        // Ends this offer. It has to come after AvailableBoost was read above; cleared earlier,
        // that call would make a new draw instead of returning the power-up on offer.
        SelectedBoost() = PickupKind::Invalid;
    });
    if (!started) return false;
    Analytics::OnAdvertStarted(kPlacement, true, from);
    return true;
}

}  // namespace brisal
