/*
 * Turns a collected pickup into a change of the ship's equipment and later takes that change back.
 * Collect leads through HandlePickup to ApplyEffect, and HandlePickup also records temporary kinds
 * in one slot per generic type. The two revert methods only mark slots, and
 * ProcessTemporaryPickups, which has to be called regularly, does the reverting. Separately,
 * ValidSpawnTemplate measures a template's pickup against fixed upgrade tables and swaps it
 * through the cached pickup table before anything is spawned. The coin magnet is a routine of its
 * own that runs while the player holds a charge.
 */
#include "pickups/PlayerPickup.h"

#include <algorithm>
#include <map>
#include <memory>

#include "data/PlayerData.h"
#include "pickups/PickupData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "shared/EngineStatics.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "weapons/FireFormation.h"
#include "weapons/Guns.h"

namespace brisal {
namespace {

using P = Pickup;
using Row = std::vector<Pickup::PICKUPS>;

// The formation pickups worth taking for each formation; a formation without a row takes all.
const std::map<FireFormationKind::FIRE_FORMATION, Row>& FormationTable() {
    // THREEWAY lists its own pickup, so a ship that already fires three ways may take another one
    // and restart its time. TWIN does not list TwinShot, which is therefore traded.
    static const std::map<FireFormationKind::FIRE_FORMATION, Row> table{
        {FireFormationKind::TWIN, {P::Threeway, P::Fiveway}},
        {FireFormationKind::THREEWAY, {P::Threeway, P::Fiveway}},
        {FireFormationKind::FIVEWAY, {P::Fiveway}},
    };
    return table;
}

// The weapon pickups worth taking for each gun, better guns later in each row. Nothing beats
// photons at level 3, so a weapon pickup becomes a five-way formation for them.
const std::array<Row, 9>& GunTable() {
    // The row number is gun type times 3 plus level, so the order of the rows must follow the gun
    // types and their levels. A row leaves out the gun it stands for, so a pickup of the gun
    // already held is traded too.
    static const std::array<Row, 9> table{{
        {P::Gun_LVL2, P::Gun_LVL3, P::Laser_LVL1, P::Laser_LVL2, P::Laser_LVL3, P::Photon_LVL1,
         P::Photon_LVL2, P::Photon_LVL3},
        {P::Gun_LVL3, P::Laser_LVL1, P::Laser_LVL2, P::Laser_LVL3, P::Photon_LVL1, P::Photon_LVL2,
         P::Photon_LVL3},
        {P::Laser_LVL1, P::Laser_LVL2, P::Laser_LVL3, P::Photon_LVL1, P::Photon_LVL2, P::Photon_LVL3},
        {P::Laser_LVL2, P::Laser_LVL3, P::Photon_LVL1, P::Photon_LVL2, P::Photon_LVL3},
        {P::Laser_LVL3, P::Photon_LVL1, P::Photon_LVL2, P::Photon_LVL3},
        {P::Photon_LVL1, P::Photon_LVL2, P::Photon_LVL3},
        {P::Photon_LVL2, P::Photon_LVL3},
        {P::Photon_LVL3},
        {P::Fiveway},
    }};
    return table;
}

bool Contains(const Row& row, Pickup::PICKUPS p) {
    return std::find(row.begin(), row.end(), p) != row.end();
}

// The checked table is shared by every ship. The flag is kept apart from the pointer so that a
// failed load is remembered as well: later calls get null without loading or reporting again.
std::shared_ptr<const PickupData> s_pickupData;
bool s_pickupDataLoaded = false;

// Loaded once; entries that name no kind or no template are content faults, reported once here.
const PickupData* LoadedPickupData() {
    if (s_pickupDataLoaded) return s_pickupData.get();
    // Pointer and flag are cleared together, so the first request afterwards loads and checks the
    // table anew.
    EngineStatics::ResetAtTeardown(&s_pickupData, [] {
        s_pickupData.reset();
        s_pickupDataLoaded = false;
    });
    // Set before the first step that can fail, because each early return below has to count as the
    // one attempt.
    s_pickupDataLoaded = true;
    Engine* engine = Engine::Current();
    if (!engine || !engine->resources().Exists(PickupData::kPath)) {
        Log::Error("{}.json is missing: no pickup can be traded for another", PickupData::kPath);
        return nullptr;
    }
    auto data = engine->resources().LoadAsset<PickupData>(PickupData::kPath);
    if (!data) return nullptr;
    // The corrections below go into a copy, which leaves the loaded asset as it was.
    auto checked = std::make_shared<PickupData>(*data);
    if (checked->_pickups.size() > PickupData::kMaxEntries) {
        Log::Error("{}.json: /_pickups: {} entries, more than {}; the rest are ignored", PickupData::kPath,
                   checked->_pickups.size(), PickupData::kMaxEntries);
        checked->_pickups.resize(PickupData::kMaxEntries);
    }
    for (size_t i = 0; i < checked->_pickups.size(); ++i) {
        PickupDatum& d = checked->_pickups[i];
        // FromInt turns a number outside the table into Invalid, so a changed value marks a bad
        // entry. An entry that says Invalid outright is refused as well.
        if (Pickup::FromInt(d._type) != d._type || d._type == Pickup::Invalid) {
            Log::Error("{}.json: /_pickups/{}/_type: {} is no kind of pickup; the entry is ignored",
                       PickupData::kPath, i, static_cast<int>(d._type));
            // The entry is neutralised rather than erased, so the indexes in later messages still
            // match the positions in the content.
            d._type = Pickup::Invalid;
        } else if (!d._spawnTemplate) {
            // The entry keeps its kind, but GetSpawnTemplateFromPickup passes over it, so a later
            // entry of the same kind with a template can still serve.
            Log::Error("{}.json: /_pickups/{}/_spawnTemplate: no template for {}", PickupData::kPath, i,
                       Pickup::Name(d._type));
        }
    }
    s_pickupData = std::move(checked);
    return s_pickupData.get();
}

}  // namespace

void PlayerPickup::OnCreate() {
    Player* ship = GetComponent<Player>();
    if (!ship) Log::Warning("PlayerPickup on {} has no ship beside it; pickups change nothing", name());
    _player = Ref<Player>(ship);
}

void PlayerPickup::OnDisable() {
    _magnetRunning = false;
}

Player* PlayerPickup::player() const {
    return _player.Get();
}

const std::vector<Pickup::PICKUPS>* PlayerPickup::ValidPickupsForFireFormation(
    FireFormationKind::FIRE_FORMATION formation) {
    const auto& table = FormationTable();
    const auto it = table.find(formation);
    // SINGLE has no row, and neither has a formation that could not be read, since
    // CurrentFormation falls back to SINGLE.
    return it == table.end() ? nullptr : &it->second;
}

const std::vector<Pickup::PICKUPS>* PlayerPickup::ValidPickupsForGuns(GunDesc gun) {
    const int type = static_cast<int>(gun._type);
    // Guards the index below, as type and level come from plain numbers on the ship's guns. Type 1
    // at level 2 gives 1 * 3 + 2 = 5, the row that starts with Photon_LVL1.
    if (type < 0 || type > 2 || gun._level < 0 || gun._level > 2) return nullptr;
    return &GunTable()[static_cast<size_t>(type * 3 + gun._level)];
}

FireFormationKind::FIRE_FORMATION PlayerPickup::CurrentFormation() const {
    const Player* ship = player();
    const FireFormation* formation = ship ? ship->fireFormation.Get() : nullptr;
    return formation ? formation->fireFormation : FireFormationKind::SINGLE;
}

bool PlayerPickup::FiresBehind() const {
    const Player* ship = player();
    const FireFormation* formation = ship ? ship->fireFormation.Get() : nullptr;
    return formation && formation->enableBehind;
}

PlayerPickup::GunDesc PlayerPickup::CurrentGun() const {
    const Player* ship = player();
    const Guns* guns = ship ? ship->m_xGuns.Get() : nullptr;
    // A ship without guns is judged as if it held GUNS at level 0.
    if (!guns) return {};
    return {static_cast<SHIP_GUN_TYPE>(guns->gunsType), guns->gunLevel};
}

// Any entry but the last of a longer row: the best upgrade of a row is never handed out this way.
Pickup::PICKUPS PlayerPickup::Draw(const std::vector<PICKUPS>& row) {
    if (row.empty()) return Pickup::Invalid;
    const int n = static_cast<int>(row.size());
    // The upper bound is exclusive: three entries give Range(0, 2), so index 0 or 1. A row of one
    // gives n - 1 = 0, which max raises to 1 so that its single entry can be drawn.
    return row[static_cast<size_t>(Random::Range(0, std::max(1, n - 1)))];
}

bool PlayerPickup::PickupIsValidForPlayer(PICKUPS pickup, PICKUPS& alternative) const {
    // Cleared first, so the caller finds Invalid whenever the answer is true.
    alternative = Pickup::Invalid;
    const std::vector<PICKUPS>* row = nullptr;
    switch (pickup) {
        case Pickup::TwinShot:
        case Pickup::Threeway:
        case Pickup::Fiveway:
            row = ValidPickupsForFireFormation(CurrentFormation());
            break;
        case Pickup::BombSingle:
            // BombSingle is refused whatever the ship carries, and one of the two other bomb types
            // is offered at even odds.
            alternative = Random::Range(0.f, 1.f) > 0.5f ? Pickup::BombRadial : Pickup::BombScatter;
            return false;
        case Pickup::MissileStraight:
            alternative = Random::Range(0.f, 1.f) > 0.5f ? Pickup::MissileHeat : Pickup::MissileDouble;
            return false;
        case Pickup::MissileDouble:
            // The double missile counts as an improvement over STRAIGHT only; with any other type
            // the heat missile is offered.
            if (MissileType() == PersistentData::MISSILE_TYPE::STRAIGHT) return true;
            alternative = Pickup::MissileHeat;
            return false;
        case Pickup::Behind:
            if (!FiresBehind()) return true;
            alternative = Pickup::Ammo;
            return false;
        default:
            // Kinds that are neither listed above nor weapons, such as coins and gems, keep a null
            // row and are accepted below.
            if (Pickup::PickupIsWeapon(pickup)) row = ValidPickupsForGuns(CurrentGun());
            break;
    }
    if (!row || Contains(*row, pickup)) return true;
    // With FIVEWAY, a TwinShot pickup finds the row {Fiveway}, is not in it, and is traded for
    // Fiveway. The drawn kind is not checked again: photons at level 3 turn a weapon pickup into
    // Fiveway even if the ship already fires five ways.
    alternative = Draw(*row);
    return false;
}

TemplateRef PlayerPickup::GetSpawnTemplateFromPickup(PICKUPS pickup) {
    if (const PickupData* data = LoadedPickupData())
        for (const PickupDatum& d : data->_pickups)
            if (d._type == pickup && d._spawnTemplate) return d._spawnTemplate;
    Log::Error("No spawn template for pickup: {}", Pickup::Name(pickup));
    return {};
}

TemplateRef PlayerPickup::ValidSpawnTemplate(const TemplateRef& templ) {
    const std::optional<PICKUPS> type = Pickup::TemplatePickupType(templ);
    const Player* ship = Player::UserPlayer();
    const PlayerPickup* rules = ship ? ship->GetPlayerPickup() : nullptr;
    // A template without a pickup, or a moment without a ship, leaves nothing to judge, so the
    // template is spawned as it is.
    if (!type || !rules) return templ;
    PICKUPS alternative = Pickup::Invalid;
    if (rules->PickupIsValidForPlayer(*type, alternative)) return templ;
    Log::Info("Pickup not valid for player: {}", Pickup::Name(*type));
    TemplateRef other = GetSpawnTemplateFromPickup(alternative);
    // When the table has no template for the alternative, the unneeded pickup is spawned rather
    // than nothing.
    return other ? other : templ;
}

void PlayerPickup::Collect(Pickup& pickup) {
    Object& o = pickup.object();
    // Two of the ship's colliders can report the same pickup in one step; it counts once.
    if (!o.activeInHierarchy() || o.IsBeingDestroyed()) return;
    const Player* ship = player();
    // A dead ship leaves the pickup lying, still active.
    if (ship && ship->isDead) return;
    // The pickup is read here and below, so putting it away has to stay the last step.
    HandlePickup(pickup.pickupType, pickup.Origin.empty() ? std::string("unknown") : pickup.Origin);
    if (pickup.pickupType != Pickup::Coin && pickup.pickupType != Pickup::Invalid)
        SaturatingIncrement(_pickupsCollected);
    pickup.TriggerCollectionVFX();
    // A pooled pickup goes back to its pool; one placed with its chunk is switched off.
    if (GameObjectManager::IsPooled(&o))
        GameObjectManager::TryDespawn(&o);
    else
        o.SetActive(false);
}

void PlayerPickup::HandlePickup(PICKUPS pickup, const std::string& origin) {
    // Out-of-range numbers become Invalid here, which lets the steps below rely on a known kind.
    pickup = Pickup::FromInt(pickup);
    const bool videoAdBoost = origin == kVideoAdBoostOrigin;
    // Remembered so that ProcessTemporaryPickups can apply the boost again after a revert. The
    // boost gets no slot below and therefore has no time limit.
    if (videoAdBoost) _videoAdBoost = pickup;
    ApplyEffect(pickup, origin);
    if (!videoAdBoost && Pickup::PickupIsTemporary(pickup)) AddTemporaryPickup(pickup);
    // Raised after the effect and the slot are in place, so listeners read the new state.
    if (Player* ship = player()) ship->OnWeaponStatusChange.Raise();
}

void PlayerPickup::ApplyEffect(PICKUPS pickup, const std::string& origin) {
    Player* ship = player();
    if (!ship) return;
    FireFormation* formation = ship->fireFormation.Get();
    Guns* guns = ship->m_xGuns.Get();
    switch (pickup) {
        case Pickup::TwinShot:
            if (formation) formation->SetFormation(FireFormationKind::TWIN);
            return;
        case Pickup::Threeway:
            if (formation) formation->SetFormation(FireFormationKind::THREEWAY);
            return;
        case Pickup::Fiveway:
            if (formation) formation->SetFormation(FireFormationKind::FIVEWAY);
            return;
        case Pickup::Behind:
            // Rear fire is a switch beside the formation, so the current formation stays.
            if (formation) formation->SetEnableBackFire(true);
            return;
        case Pickup::Gem:
            AddSlowMotionTime(kGemSlowMotionSeconds);
            return;
        case Pickup::Ammo:
            if (guns) guns->incBullets(kAmmoCapacityFraction);
            return;
        case Pickup::Coin:
            ship->AddCarriedCoins(HasMultiplierCharge() ? 2 : 1, origin);
            return;
        case Pickup::MissileAmmo:
            AddMissiles(1);
            return;
        case Pickup::BombAmmo:
            AddBombs(1);
            return;
        default:
            break;
    }
    if (Pickup::PickupIsWeapon(pickup)) {
        if (!guns) return;
        // Type and level are overwritten without comparing them to the current gun; the upgrade
        // tables are consulted before spawning, not here.
        guns->gunsType = static_cast<int>(Pickup::PickupGunType(pickup));
        guns->gunLevel = Pickup::PickupWeaponLevel(pickup);
    } else if (Pickup::PickupIsBombUpgrade(pickup)) {
        SetBombType(Pickup::PickupBombType(pickup));
    } else if (Pickup::PickupIsMissleUpgrade(pickup)) {
        SetMissileType(Pickup::PickupMissileType(pickup));
    }
}

void PlayerPickup::AddTemporaryPickup(PICKUPS pickup) {
    const auto generic = static_cast<size_t>(Pickup::GetPickupGenericType(pickup));
    // A second pickup of the same generic type replaces the slot, which restarts its time instead
    // of adding to it.
    _temporaryActivePickups[generic] = PickupStatus{Time::unscaledTime(), true};
}

bool PlayerPickup::TryRevertTemporaryPickup(PickupGenericType genericType) {
    const auto i = static_cast<size_t>(genericType);
    if (i >= _temporaryActivePickups.size() || !_temporaryActivePickups[i]) return false;
    // Only marks the slot; the equipment changes back at the next ProcessTemporaryPickups. Until
    // then the slot still exists, so a repeated call also returns true.
    _temporaryActivePickups[i]->active = false;
    return true;
}

void PlayerPickup::RevertTemporaryPickups() {
    for (auto& status : _temporaryActivePickups)
        if (status) status->active = false;
}

const PlayerPickup::PickupStatus* PlayerPickup::TemporaryPickup(PickupGenericType genericType) const {
    const auto i = static_cast<size_t>(genericType);
    return i < _temporaryActivePickups.size() && _temporaryActivePickups[i] ? &*_temporaryActivePickups[i]
                                                                            : nullptr;
}

void PlayerPickup::ProcessTemporaryPickups() {
    const double now = Time::unscaledTime();
    for (size_t i = 0; i < _temporaryActivePickups.size(); ++i) {
        std::optional<PickupStatus>& status = _temporaryActivePickups[i];
        if (!status) continue;
        const auto generic = static_cast<PickupGenericType>(i);
        const bool timed = generic == Pickup::Weapon || generic == Pickup::Formation;
        // A weapon taken at 100.0 is still held at 120.0 and goes at the first call after that.
        // Other types stay until something marks them inactive.
        if (status->active && !(timed && now - status->timePickedUp > kTemporarySeconds)) continue;
        status.reset();
        // The ship's own equipment comes back first, then the boost goes on top; the other way
        // round the revert would wipe out the boost.
        Revert(generic);
        // The advert's boost outlasts any pickup of its own kind.
        if (_videoAdBoost != Pickup::Invalid && Pickup::GetPickupGenericType(_videoAdBoost) == generic)
            HandlePickup(_videoAdBoost, kVideoAdBoostOrigin);
        if (Player* ship = player()) ship->OnWeaponStatusChange.Raise();
    }
}

// Back to what the ship had at its set-up: the formation together with its rear fire, and for
// missiles and bombs only the type (the stock stays as the launches left it).
void PlayerPickup::Revert(PickupGenericType genericType) {
    Player* ship = player();
    if (!ship) return;
    // Without recorded set-up values the defaults of ShipRunValues are restored.
    const ShipRunValues own = ship->shipValues().value_or(ShipRunValues{});
    switch (genericType) {
        case Pickup::Weapon:
            if (Guns* guns = ship->m_xGuns.Get()) {
                guns->gunsType = static_cast<int>(own.gunType);
                guns->gunLevel = own.gunLevel;
            }
            return;
        case Pickup::Formation:
            if (FireFormation* formation = ship->fireFormation.Get()) {
                formation->SetFormation(own.formation);
                formation->SetEnableBackFire(own.backFire);
            }
            return;
        case Pickup::Bomb:
            SetBombType(static_cast<PersistentData::BOMB_TYPE>(own.bombType));
            return;
        case Pickup::Missle:
            SetMissileType(static_cast<PersistentData::MISSILE_TYPE>(own.missileType));
            return;
        default:
            Log::Error("Unknown temporary pickup: {}. Can't revert!", Pickup::Name(genericType));
            return;
    }
}

void PlayerPickup::OnShipSetup() {
    // Emptied rather than marked inactive, since a marked slot would make the next
    // ProcessTemporaryPickups revert equipment that has just been set up. The advert boost is
    // kept.
    for (auto& status : _temporaryActivePickups) status.reset();
    _missileType.reset();
    _bombType.reset();
    StopMagnet();
    if (HasMagnetCharge()) StartMagnet();
}

bool PlayerPickup::HasMagnetCharge() {
    const PlayerData* data = PlayerData::Get();
    return data && data->data.totalMagnets() > 0;
}

bool PlayerPickup::HasMultiplierCharge() {
    const PlayerData* data = PlayerData::Get();
    return data && data->data.totalMultipliers() > 0;
}

void PlayerPickup::StartMagnet() {
    if (!IsActiveAndEnabled()) return;
    // Ends a magnet that is already running, so that two routines never pull the same coins.
    StopRoutine("Magnet");
    // Set before the start, so a routine that ended at once would not have its false overwritten.
    _magnetRunning = true;
    StartRoutine("Magnet", Magnet());
}

void PlayerPickup::StopMagnet() {
    StopRoutine("Magnet");
    // A stopped routine does not reach the line after its loop that clears the flag, so it is
    // cleared here.
    _magnetRunning = false;
}

Routine PlayerPickup::Magnet() {
    // The charge is read again before every pull, so the magnet ends by itself within one interval
    // of the last charge running out.
    while (HasMagnetCharge()) {
        PullCoins();
        co_await WaitSeconds(kMagnetInterval);
    }
    _magnetRunning = false;
}

void PlayerPickup::PullCoins() {
    const Player* ship = player();
    // Only this pull is skipped; the routine goes on and resumes pulling after a pause.
    if (ship && (ship->isPaused || ship->isDead)) return;
    const unsigned mask = Layers::Mask("Pickup");
    const Vec3 here = transform().position();
    Physics().OverlapSphere(here, kMagnetRadius, _inReach, mask, TriggerQuery::Collide);
    for (Collider* c : _inReach) {
        Object& o = c->object();
        if (!o.CompareTag("Pickup")) continue;
        const Pickup* pickup = o.GetComponent<Pickup>();
        if (!pickup || pickup->pickupType != Pickup::Coin) continue;
        Rigidbody* body = pickup->RigidBody();
        const Vec3 towards = here - o.transform().position();
        const float length = glm::length(towards);
        // At almost no distance there is no usable direction, and the division below would blow
        // up.
        if (!body || length < 1e-4f) continue;
        // Dividing by the length makes the pull equally strong at any distance: an offset of (3,
        // 0, 4) has length 5 and gives (60, 0, 80). Acceleration mode leaves the coin's mass out.
        body->AddForce(towards / length * kMagnetAcceleration, ForceMode::Acceleration);
    }
    // Drops the collider pointers, which may not outlive this step, while the vector keeps its
    // capacity for the next pull.
    _inReach.clear();
}

void RegisterPickupData() {
    TypeRegistry& r = TypeRegistry::Get();
    // The field names also appear in the paths that LoadedPickupData reports, such as
    // /_pickups/0/_type, so the two must change together.
    r.Record<PickupDatum>("PickupDatum")
        .Field("_type", &PickupDatum::_type)
        .Field("_spawnTemplate", &PickupDatum::_spawnTemplate);
    r.Record<PickupData>("PickupData").Field("_pickups", &PickupData::_pickups);
}

}  // namespace brisal
