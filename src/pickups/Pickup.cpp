/*
 * Classifies pickups through one table of kinds and swaps a placed pickup that the player may not
 * take for one that suits. Enabling a pickup asks the player's PlayerPickup rules; on a refusal a
 * routine waits a frame, spawns the alternative in the same place and retires the original. A kind
 * can also be read straight from a template without spawning it, with the answers remembered in a
 * map shared by all pickups until the engine is torn down. Collection effects are spawned and
 * despawned here too.
 */
#include "pickups/Pickup.h"

#include <array>
#include <map>

#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraView.h"
#include "platform/render/MeshRenderer.h"
#include "shared/EngineStatics.h"
#include "shared/GameObjectManager.h"
#include "ship/FollowCamera.h"
#include "ship/Player.h"

namespace brisal {
namespace {

// A kind's position in the table is its number, so a new kind needs its row at the same place as
// its enumerator.
struct KindRow {
    std::string_view name;
    Pickup::PickupGenericType generic;
};

// One row per kind, in enumeration order; Invalid is the last.
constexpr std::array<KindRow, Pickup::kCount> kKinds{{
    {"TwinShot", Pickup::Formation}, {"Threeway", Pickup::Formation},
    {"Gem", Pickup::Other},          {"Ammo", Pickup::Other},
    {"Coin", Pickup::Other},         {"MissileAmmo", Pickup::Other},
    {"BombAmmo", Pickup::Other},     {"Gun_LVL1", Pickup::Weapon},
    {"Gun_LVL2", Pickup::Weapon},    {"Gun_LVL3", Pickup::Weapon},
    {"Laser_LVL1", Pickup::Weapon},  {"Laser_LVL2", Pickup::Weapon},
    {"Laser_LVL3", Pickup::Weapon},  {"Photon_LVL1", Pickup::Weapon},
    {"Photon_LVL2", Pickup::Weapon}, {"Photon_LVL3", Pickup::Weapon},
    {"BombSingle", Pickup::Bomb},    {"BombRadial", Pickup::Bomb},
    {"BombScatter", Pickup::Bomb},   {"MissileStraight", Pickup::Missle},
    {"MissileHeat", Pickup::Missle}, {"MissileDouble", Pickup::Missle},
    {"Fiveway", Pickup::Formation},  {"Behind", Pickup::Formation},
    {"Invalid", Pickup::Other},
}};

// Indexed by the generic type's number, so the order must follow that enumeration.
constexpr std::array<std::string_view, 5> kGenericNames{"Weapon", "Formation", "Missle", "Bomb", "Other"};

// Every look-up by a kind goes through this, so a number outside the table never reads past it.
const KindRow& Row(Pickup::PICKUPS p) {
    return kKinds[static_cast<size_t>(Pickup::FromInt(p))];
}

}  // namespace

// The way in for numbers from data: -1 or anything from kCount up becomes Invalid.
Pickup::PICKUPS Pickup::FromInt(int value) {
    return value >= 0 && value < kCount ? static_cast<PICKUPS>(value) : Invalid;
}

std::string_view Pickup::Name(PICKUPS p) {
    return Row(p).name;
}

std::string_view Pickup::Name(PickupGenericType t) {
    const int i = static_cast<int>(t);
    return i >= 0 && i < static_cast<int>(kGenericNames.size()) ? kGenericNames[static_cast<size_t>(i)]
                                                                : "Other";
}

Pickup::PickupGenericType Pickup::GetPickupGenericType(PICKUPS p) {
    return Row(p).generic;
}

// Whatever is neither gun nor laser answers PHOTONS, even a coin, so check that the pickup is a
// weapon before relying on this.
SHIP_GUN_TYPE Pickup::PickupGunType(PICKUPS p) {
    if (PickUpIsGun(p)) return SHIP_GUN_TYPE::GUNS;
    if (PickUpIsLaser(p)) return SHIP_GUN_TYPE::LASERS;
    return SHIP_GUN_TYPE::PHOTONS;
}

// HEAT is the answer for every other kind, so ask only about missile pickups.
PersistentData::MISSILE_TYPE Pickup::PickupMissileType(PICKUPS p) {
    if (p == MissileStraight) return PersistentData::MISSILE_TYPE::STRAIGHT;
    if (p == MissileDouble) return PersistentData::MISSILE_TYPE::DOUBLE;
    return PersistentData::MISSILE_TYPE::HEAT;
}

// Likewise, SCATTER is returned for anything that is not one of the first two.
PersistentData::BOMB_TYPE Pickup::PickupBombType(PICKUPS p) {
    if (p == BombSingle) return PersistentData::BOMB_TYPE::SINGLE;
    if (p == BombRadial) return PersistentData::BOMB_TYPE::RADIAL;
    return PersistentData::BOMB_TYPE::SCATTER;
}

int Pickup::PickupWeaponLevel(PICKUPS p) {
    if (!PickupIsWeapon(p)) {
        Log::Error("Pickup is not weapon type - no level");
        return 0;
    }
    // The weapon kinds stand in a row, three levels each, starting at Gun_LVL1. Laser_LVL2 is four
    // places further on, and 4 % 3 gives level 1; levels run from 0 to 2.
    return (static_cast<int>(p) - Gun_LVL1) % 3;
}

namespace {

// The first "Pickup" component decides. One without a whole-number pickupType gives Invalid,
// whereas a template with no such component gives nothing, so callers can tell a broken pickup
// from something that is no pickup.
std::optional<Pickup::PICKUPS> ReadTemplatePickupType(const Template& t) {
    if (!t.root.is_object()) return std::nullopt;
    const auto components = t.root.find("components");
    if (components == t.root.end() || !components->is_array()) return std::nullopt;
    for (const auto& c : *components) {
        if (!c.is_object() || c.value("type", std::string()) != "Pickup") continue;
        const auto type = c.find("pickupType");
        return type != c.end() && type->is_number_integer() ? Pickup::FromInt(type->get<int>())
                                                            : Pickup::Invalid;
    }
    return std::nullopt;
}

// Spawn rings ask this for every coin they throw: each template is read once per engine.
std::map<std::string, std::optional<Pickup::PICKUPS>, std::less<>> s_templateKinds;

}  // namespace

std::optional<Pickup::PICKUPS> Pickup::TemplatePickupType(const TemplateRef& templ) {
    Engine* engine = Engine::Current();
    // Answers nothing without remembering it, so the same template can be asked about again once
    // an engine is running.
    if (!engine || !templ.IsSet()) return std::nullopt;
    if (const auto known = s_templateKinds.find(templ.path()); known != s_templateKinds.end())
        return known->second;
    // The map outlives a single engine, so it is emptied at teardown and the next engine reads its
    // templates afresh.
    EngineStatics::ResetAtTeardown(&s_templateKinds, [] { s_templateKinds.clear(); });
    const std::shared_ptr<const Template> t = engine->resources().LoadTemplate(templ.path());
    const std::optional<PICKUPS> kind = t ? ReadTemplatePickupType(*t) : std::nullopt;
    // An empty answer is kept too: a template that failed to load is not tried again until the map
    // is cleared.
    s_templateKinds.emplace(templ.path(), kind);
    return kind;
}

Rigidbody* Pickup::RigidBody() const {
    return GetComponent<Rigidbody>();
}

void Pickup::OnCreate() {
    // FromInt changes only numbers outside the table, so a difference means the stored value was
    // no kind at all.
    if (FromInt(pickupType) != pickupType) {
        Log::Error("Pickup on {}: pickupType {} is no kind of pickup; it gives nothing", name(),
                   static_cast<int>(pickupType));
        pickupType = Invalid;
    }
}

void Pickup::OnEnable() {
    ValidateForPlayer();
}

bool Pickup::AlreadyInView() const {
    const MeshRenderer* renderer = GetComponentInChildren<MeshRenderer>();
    // Without a renderer or a camera the pickup counts as out of view, which lets the swap go
    // ahead.
    if (!renderer) {
        Log::Warning("Can't find renderer for: {}", name());
        return false;
    }
    const FollowCamera* camera = FollowCamera::MainCamera();
    return camera && CameraView::BoxInPlanes(camera->getFrustum(), renderer->bounds());
}

// Only a pickup the player may not take is looked at further, so the coins of a ring cost nothing
// here. The trade waits for the next frame: the pool (or the chunk) that enabled this pickup is
// still placing it and making its model, and whoever asked for it gets it back alive.
void Pickup::ValidateForPlayer() {
    Player* ship = Player::UserPlayer();
    PlayerPickup* rules = ship ? ship->GetPlayerPickup() : nullptr;
    // With no player or no rules there is nothing to judge by, and the pickup stays as it is.
    if (!rules) return;
    PICKUPS alternative = Invalid;
    if (rules->PickupIsValidForPlayer(pickupType, alternative)) return;
    StartRoutine("SwapForAlternative", SwapForAlternative(alternative));
}

// The alternative is taken by value because the routine resumes after ValidateForPlayer and its
// local variable are gone.
Routine Pickup::SwapForAlternative(PICKUPS alternative) {
    co_await WaitNextFrame();
    // Looked up again after the wait, since the player may have changed or gone during that frame.
    const Player* ship = Player::UserPlayer();
    // Once the game has started, a pickup on screen is not exchanged before the player's eyes;
    // before the start it is swapped even in view.
    if (ship && ship->HasStartedGame && AlreadyInView()) {
        Log::Warning("Can't validate as already in view: {}", name());
        co_return;
    }
    Log::Info("Already spawned pickup not valid for player: {}", Name(pickupType));
    const TemplateRef templ = PlayerPickup::GetSpawnTemplateFromPickup(alternative);
    // With no template for the alternative the original stays active and unchanged.
    if (!templ) co_return;
    // Read while the original is still in place, so that the replacement drifts on at the same
    // speed; zero when it has no body.
    const Vec3 velocity = RigidBody() ? RigidBody()->velocity() : Vec3(0.f);
    Object* swapped =
        GameObjectManager::Spawn(templ, transform().position(), transform().rotation(), transform().parent());
    if (swapped)
        if (Rigidbody* body = swapped->GetComponentInChildren<Rigidbody>()) body->SetVelocity(velocity);
    // Origin is carried over so that the replacement keeps the value the original was given.
    if (Pickup* p = swapped ? swapped->GetComponentInChildren<Pickup>() : nullptr) p->Origin = Origin;
    // A pooled pickup goes back to its pool; one placed with its chunk stays there, switched off.
    if (GameObjectManager::IsPooled(&object()))
        GameObjectManager::TryDespawn(&object());
    else
        object().SetActive(false);
}

void Pickup::TriggerCollectionVFX() {
    if (!_onCollectVFXTemplate) return;
    // Takes the pickup's position but neither its rotation nor its parent, so the effect does not
    // depend on the pickup staying active.
    Object* fx = GameObjectManager::Spawn(_onCollectVFXTemplate, transform().position(), Quat(1, 0, 0, 0));
    if (!fx) return;
    // An effect object may be a reused one whose particles have already played, so they are
    // started explicitly.
    GameObjectManager::StartRecycledParticleSystems(fx);
    GameObjectManager::Despawn(fx, kCollectVFXSeconds);
}

// The names "Pickup" and "pickupType" are the same strings that ReadTemplatePickupType looks for
// in the raw template; renaming one here means renaming it there.
void RegisterPickupType() {
    TypeRegistry::Get()
        .Component<Pickup>("Pickup")
        .Field("pickupType", &Pickup::pickupType)
        .Field("_onCollectVFXTemplate", &Pickup::_onCollectVFXTemplate)
        .Field("Origin", &Pickup::Origin);
}

}  // namespace brisal
