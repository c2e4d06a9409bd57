/*
 * Carries a bomb from button press to blast. OnBombLauncher only sets tracking and highlights the
 * targets; OnUpdate then waits for a tap, and LaunchBomb creates the bomb, spends one from the
 * stock and gives it the velocity that reaches the target. The bomb flies by itself and reports
 * through OnBombLanded, where explode picks the blast for the type the bomb was thrown with. Setup
 * fills the type, capacity and stock from the ship's data.
 */
#include "weapons/BombLauncher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/Bomb.h"
#include "weapons/Highlighter.h"
#include "weapons/WeaponHits.h"

namespace brisal {

void BombLauncher::OnCreate() {
    FindParts();
}

void BombLauncher::FindParts() {
    highlighter = Ref<Highlighter>(Highlighter::Find());
}

void BombLauncher::Setup(const ShipDataWrapper& ship) {
    const int kind = ship.GetActiveBombType();
    // A stored kind outside 0 to MAX falls back to SINGLE instead of being cast to a value the
    // enum does not have.
    type = kind >= 0 && kind <= static_cast<int>(BOMB_TYPE::MAX) ? static_cast<BOMB_TYPE>(kind)
                                                                 : BOMB_TYPE::SINGLE;
    // Raised to at least 0 before it serves as the upper limit below, since std::clamp needs a low
    // bound no greater than the high one. A capacity of 10 with 14 bombs stored gives 10.
    capacity = std::max(ship.GetBombCapacityValue(), 0);
    totalBullets = std::clamp(ship.GetActiveBombQuantity(), 0, capacity);
    tracking = false;
    FindParts();
}

void BombLauncher::incBullets(int value) {
    // The sign is ignored, so -3 adds three bombs as well. With 8 of 10 held, adding 3 stops at
    // 10.
    totalBullets = std::clamp(totalBullets + std::abs(value), 0, capacity);
}

Player* BombLauncher::ShipPlayer() const {
    // The player that carries this launcher comes first; the user's player is used only when there
    // is none among the parents.
    if (Player* p = GetComponentInParent<Player>()) return p;
    return Player::UserPlayer();
}

bool BombLauncher::OnBombLauncher() {
    if (totalBullets <= 0) return false;
    // Nothing is spent yet: the stock goes down in LaunchBomb, once a target has been tapped.
    tracking = true;
    // The highlighter may not have existed when the launcher was created, so it is looked up again
    // here.
    if (!highlighter) FindParts();
    if (Highlighter* h = highlighter.Get()) h->AddHighlights();
    return true;
}

// The choosing state: the first finger (or the mouse) on a highlighted target gets the bomb.
void BombLauncher::OnUpdate() {
    if (!tracking) return;
    Highlighter* h = highlighter.Get();
    if (!h) return;
    Object* target = h->TappedTarget();
    if (!target) return;
    // Cleared before the throw, so one choosing state gives at most one bomb.
    tracking = false;
    LaunchBomb(target);
    h->OnSelected(target);
    h->RemoveHighlightsSoon();
    if (SlowMotion* slow = SlowMotion::instance()) slow->endSlowMotion();
}

const TemplateRef& BombLauncher::BombTemplate() const {
    if (type == BOMB_TYPE::RADIAL) return bombTemplate_radial;
    if (type == BOMB_TYPE::SINGLE) return bombTemplate_single;
    return bombTemplate_scatter;
}

float BombLauncher::FlightTime(const Vec3& source, const Vec3& target, float h) {
    const Vec3 d = target - source;
    // At speed 11 a target 22 away on the ground plane takes 2 seconds. One closer than
    // kMinFlatDistance is timed as if it were that far.
    const float flat = std::max(glm::length(Vec3(d.x, 0, d.z)), kMinFlatDistance);
    return h > 0 ? flat / h : 0.f;
}

Vec3 BombLauncher::CalculateInitialBombVelocity(const Vec3& source, const Vec3& target, float h,
                                                float gravityY) {
    // Without a positive speed there is no flight time to divide by, and a position that is not
    // finite would spread into the body's velocity.
    if (!(h > 0) || !IsFinite(source) || !IsFinite(target)) return Vec3(0.f);
    const Vec3 d = target - source;
    Vec3 flat(d.x, 0, d.z);
    const float length = glm::length(flat);
    // Straight below: thrown just ahead, along the flight.
    flat = length >= 1e-4f ? flat / length : Vec3(0, 0, 1);
    const float t = FlightTime(source, target, h);
    Vec3 v = flat * h;
    // Solves d.y = v.y * t + 0.5 * g * t * t for v.y. For a target 10 below and 22 away, speed 11
    // and gravity -10, t is 2 and v.y is -5 + 10 = 5; after 2 seconds the bomb has moved 10 - 20 =
    // -10.
    v.y = d.y / t - 0.5f * gravityY * t;
    return v;
}

Bomb* BombLauncher::LaunchBomb(Object* target) {
    if (!target || target->IsBeingDestroyed()) return nullptr;
    const TemplateRef& templ = BombTemplate();
    if (!templ) {
        Log::Error("BombLauncher on {}: no bomb template for type {}", name(), static_cast<int>(type));
        return nullptr;
    }
    Object* holder = FindObject("Bullets");
    Object* o = GameObjectManager::Instantiate(templ, Vec3(0.f), Quat(1, 0, 0, 0),
                                               holder ? &holder->transform() : nullptr);
    if (!o) return nullptr;
    Bomb* bomb = o->GetComponent<Bomb>();
    // Without this component nothing would notice the landing, so a template that lacks it gets
    // one.
    if (!bomb) bomb = o->AddComponent<Bomb>();
    bomb->_launcher = Ref<BombLauncher>(this);
    // The bomb keeps its own type, so a later Setup with another type does not change a bomb
    // already in the air.
    bomb->BombType = static_cast<int>(type);
    const Vec3 from = transform().position();
    o->transform().SetPosition(from);
    _bombs.emplace_back(bomb);
    // Comes after the early returns, so a throw that fails costs no bomb.
    totalBullets = std::clamp(totalBullets - 1, 0, capacity);
    if (Rigidbody* body = o->GetComponent<Rigidbody>()) {
        // Aims at where the target is now; the path is not corrected if the target moves. Gravity
        // is read from the physics world so that the arc matches the fall.
        const Vec3 v = CalculateInitialBombVelocity(from, target->transform().position(),
                                                    horizotalLaunchSpeed, Physics().gravity().y);
        body->AddForce(v, ForceMode::VelocityChange);
    }
    ++_launches;
    Log::Info("Bomb thrown at {} (frame {})", target->name(), Time::frameCount());
    if (AchievementsManager* achievements = AchievementsManager::instance())
        achievements->data.droppedBombs.Add(1);
    if (Player* ship = ShipPlayer()) ship->OnLaunchedBomb();
    return bomb;
}

int BombLauncher::BombsInFlight() const {
    return static_cast<int>(
        std::count_if(_bombs.begin(), _bombs.end(), [](const Ref<Bomb>& b) { return b && !b->HasLanded(); }));
}

void BombLauncher::OnBombLanded(const Bomb& bomb, const Vec3& at) {
    // The landed bomb leaves the list before its blast, along with references whose bombs are
    // gone.
    std::erase_if(_bombs, [&](const Ref<Bomb>& b) { return !b || b.Get() == &bomb; });
    explode(static_cast<BOMB_TYPE>(bomb.BombType), at);
}

void BombLauncher::ShowBlast(const TemplateRef& templ, const Vec3& at) {
    // A missing effect only leaves out the picture; the damage is dealt separately by the caller.
    if (!templ) return;
    if (Object* fx = GameObjectManager::Instantiate(templ, at, Quat(1, 0, 0, 0)))
        GameObjectManager::Destroy(fx, kBlastSeconds);
}

void BombLauncher::explode(BOMB_TYPE bombType, const Vec3& center) {
    switch (bombType) {
        case BOMB_TYPE::RADIAL:
            damageEnemies(center, kRadialFactor * bombRadius);
            ShowBlast(explosionTemplateRadial, center);
            break;
        case BOMB_TYPE::SCATTER:
            // Runs on the launcher because the bomb is destroyed right after it reports. The
            // routine takes its centre by value, as it goes on after this call has returned.
            StartRoutine("scatter", scatter(center));
            break;
        case BOMB_TYPE::SINGLE:
            damageEnemies(center, bombRadius);
            ShowBlast(explosionTemplateSingle, center);
            break;
        default:
            break;
    }
}

// The first blast at once, then three smaller ones around it, each sooner after the last. The
// secondary blasts stay at the first one's height.
Routine BombLauncher::scatter(Vec3 center) {
    damageEnemies(center, bombRadius);
    ShowBlast(explosionTemplateScatter, center);
    co_await WaitSeconds(kScatterFirstWait);
    // With a bombRadius of 5 the later blasts fall up to 6.5 from the centre on x and on z.
    const float spread = bombRadius + kScatterSpread;
    for (int i = 1; i <= kScatterSecondaries; ++i) {
        const Vec3 at = center + Vec3(Random::Range(-spread, spread), 0, Random::Range(-spread, spread));
        damageEnemies(at, ScatterRadius(i));
        ShowBlast(explosionTemplateScatterSecondary, at);
        // The waits are 0.5, 0.25 and about 0.17 seconds, so the last blast comes about 0.92
        // seconds after the first. Nothing follows it, so there is no wait after it.
        if (i < kScatterSecondaries) co_await WaitSeconds(kScatterFirstWait / static_cast<float>(i + 1));
    }
}

void BombLauncher::damageEnemies(const Vec3& center, float radius) {
    for (Collider* c : Physics().OverlapSphere(center, radius)) {
        // The statistic grows by one for each collider where Damage returns true, so one blast can
        // add several.
        if (WeaponHits::Damage(c->object(), kBlastDamage, "bomb")) {
            if (PlayerStats* stats = PlayerStats::instance()) stats->data.destroyedGeneratorBombs.Add(1);
        }
    }
}

void RegisterBombFields() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<BombLauncher>("BombLauncher")
        .Field("bombTemplate_single", &BombLauncher::bombTemplate_single)
        .Field("bombTemplate_radial", &BombLauncher::bombTemplate_radial)
        .Field("bombTemplate_scatter", &BombLauncher::bombTemplate_scatter)
        .Field("explosionTemplateSingle", &BombLauncher::explosionTemplateSingle)
        .Field("explosionTemplateScatter", &BombLauncher::explosionTemplateScatter)
        .Field("explosionTemplateScatterSecondary", &BombLauncher::explosionTemplateScatterSecondary)
        .Field("explosionTemplateRadial", &BombLauncher::explosionTemplateRadial)
        .Field("totalBullets", &BombLauncher::totalBullets)
        .Field("capacity", &BombLauncher::capacity)
        .Field("bombRadius", &BombLauncher::bombRadius)
        .Field("horizotalLaunchSpeed", &BombLauncher::horizotalLaunchSpeed);
    // Registered without fields, since LaunchBomb fills in the launcher and the type.
    r.Component<Bomb>("Bomb");
}

}  // namespace brisal
