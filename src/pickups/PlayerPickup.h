#pragma once
// The ship's pickup rules, one per ship (added when the ship is created). It decides which
// pickups the ship may take (a pickup that would be no improvement is traded for a useful one),
// applies a collected pickup to the guns, formation, launchers, slow motion or carried coins,
// keeps the temporary power-ups and puts the ship's own equipment back when they run out (20
// seconds on the unscaled clock for weapons and formations, the next launch for missiles and
// bombs, death for all), and runs the coin magnet.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/PersistentData.h"
#include "data/ShipGunType.h"
#include "pickups/Pickup.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"
#include "shared/FireFormationKind.h"

namespace brisal {

class Collider;
class Player;

class PlayerPickup : public Component {
public:
    using PICKUPS = Pickup::PICKUPS;
    using PickupGenericType = Pickup::PickupGenericType;

    static constexpr double kTemporarySeconds = 20.0;
    static constexpr float kMagnetInterval = 0.1f;
    static constexpr float kMagnetRadius = 15.f;
    static constexpr float kMagnetAcceleration = 100.f;
    static constexpr float kGemSlowMotionSeconds = 0.5f;
    static constexpr float kAmmoCapacityFraction = 0.5f;
    // The origin of the rewarded-advert boost: applied at every set-up, never temporary.
    static constexpr const char* kVideoAdBoostOrigin = "VideoAdBoost";

    struct PickupStatus {
        double timePickedUp = 0;  // unscaled seconds
        bool active = false;
    };
    struct GunDesc {
        SHIP_GUN_TYPE _type = SHIP_GUN_TYPE::GUNS;
        int _level = 0;
    };

    // False when the pickup would be no improvement for the ship; alternative is then the one to
    // offer instead (Invalid otherwise).
    bool PickupIsValidForPlayer(PICKUPS pickup, PICKUPS& alternative) const;
    // The template of the first "GameData/PickupData" entry of that kind; unset (after an error
    // naming the kind) when there is none.
    static TemplateRef GetSpawnTemplateFromPickup(PICKUPS pickup);
    // What to spawn for a template that may carry a pickup the current ship cannot use: the
    // alternative's template, or the template itself (spawn points and enemy drops ask this).
    static TemplateRef ValidSpawnTemplate(const TemplateRef& templ);

    // The rows of the validity tables; null where a formation or gun has none (anything goes).
    static const std::vector<PICKUPS>* ValidPickupsForFireFormation(
        FireFormationKind::FIRE_FORMATION formation);
    static const std::vector<PICKUPS>* ValidPickupsForGuns(GunDesc gun);

    // The hull met a pickup: apply it, show its effect, put it away.
    void Collect(Pickup& pickup);
    void HandlePickup(PICKUPS pickup, const std::string& origin);
    void AddTemporaryPickup(PICKUPS pickup);
    bool TryRevertTemporaryPickup(PickupGenericType genericType);
    void RevertTemporaryPickups();
    void ProcessTemporaryPickups();
    // The temporary power-up of a generic type, or null when none is held.
    const PickupStatus* TemporaryPickup(PickupGenericType genericType) const;

    // A new life: the ship has just taken its own equipment again, so no power-up is left to
    // revert; the magnet starts when the player has a charge.
    void OnShipSetup();
    void StartMagnet();
    void StopMagnet();
    bool MagnetRunning() const { return _magnetRunning; }
    // One pull of the magnet: every coin within reach gains speed towards the ship.
    void PullCoins();

    // The ship's missile and bomb types as the pickups have left them.
    PersistentData::MISSILE_TYPE MissileType() const;
    PersistentData::BOMB_TYPE BombType() const;

    // Pickups other than coins collected this run (the autopilot's summary).
    int PickupsCollected() const { return _pickupsCollected; }

    void OnCreate() override;
    void OnDisable() override;

private:
    Player* player() const;
    FireFormationKind::FIRE_FORMATION CurrentFormation() const;
    bool FiresBehind() const;
    GunDesc CurrentGun() const;
    static PICKUPS Draw(const std::vector<PICKUPS>& row);
    void ApplyEffect(PICKUPS pickup, const std::string& origin);
    void Revert(PickupGenericType genericType);
    static bool HasMagnetCharge();
    static bool HasMultiplierCharge();
    Routine Magnet();

    // The launchers' and slow motion's side of a pickup (PlayerPickupEquipment.cpp).
    void SetMissileType(PersistentData::MISSILE_TYPE type);
    void SetBombType(PersistentData::BOMB_TYPE type);
    void AddMissiles(int count);
    void AddBombs(int count);
    void AddSlowMotionTime(float seconds);

    Ref<Player> _player;
    std::array<std::optional<PickupStatus>, 5> _temporaryActivePickups{};  // by generic type
    PICKUPS _videoAdBoost = Pickup::Invalid;
    std::optional<PersistentData::MISSILE_TYPE> _missileType;
    std::optional<PersistentData::BOMB_TYPE> _bombType;
    bool _magnetRunning = false;
    std::vector<Collider*> _inReach;  // reused by every pull
    int _pickupsCollected = 0;
};

void RegisterPickupData();

}  // namespace brisal
