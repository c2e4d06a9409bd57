#include "bot/AutoplaySession.h"

#include <fmt/format.h>

#include "animals/Animal.h"
#include "bot/Autopilot.h"
#include "core/StartGame.h"
#include "enemies/Enemy.h"
#include "persistence/SaveDataManager.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "ship/Player.h"
#include "ui/PostGameUI.h"
#include "weapons/BombLauncher.h"
#include "weapons/MissileLauncher.h"

namespace brisal {

void AutoplaySession::SetTakeContinue(bool take) {
    takeContinue_ = take;
    if (walker_) walker_->SetTakeContinue(take);
}

int AutoplaySession::coinsBanked() const {
    return walker_ ? walker_->coinsBanked() : 0;
}

void AutoplaySession::LaunchQuickStartLevel() {
    if (!launchPending_ || !SaveDataManager::Initialised()) return;
    launchPending_ = false;
    StartGame::QuickLaunchLevel({}, "Autoplay");
    level_ =
        StartGame::QuickLaunchLevelID().empty() ? StartGame::kDefaultLevel : StartGame::QuickLaunchLevelID();
}

void AutoplaySession::OnFrameEnd() {
    Engine& engine = Engine::Get();
    LaunchQuickStartLevel();
    const double now = engine.clock().unscaledTime;
    Player* player = Player::UserPlayer();
    if (!player || player->IsBeingDestroyed()) {
        // The run ended and the ship went with the level scene.
        const Scene* scene = engine.scenes().GetActiveScene();
        const bool leftLevel = scene && (scene->name() == "Hangar" || scene->name() == "FortuneWheel");
        if (deadSince_ >= 0 && (leftLevel || now - deadSince_ >= kGiveUpSeconds)) {
            runOver_ = leftLevel;
            engine.Quit();
        }
        return;
    }
    if (!player->GetComponent<Autopilot>()) player->object().AddComponent<Autopilot>();
    shipSeen_ = true;
    deaths_ = player->NumDeaths;
    if (const PlayerPickup* pickups = player->GetPlayerPickup()) pickups_ = pickups->PickupsCollected();
    if (const MissileLauncher* m = player->m_xMissileLauncher.Get()) missiles_ = m->LaunchCount();
    if (const BombLauncher* b = player->m_xBombLauncher.Get()) bombs_ = b->LaunchCount();
    if (!player->DeathCause.empty()) lastDeath_ = player->DeathCause;
    slowMotions_ = player->NumSloMoUsedSinceGameStart;
    if (player->startingZOffset()) distance_ = player->PlayerTravelDistance();

    if (!player->isDead) {
        deadSince_ = -1;
        return;
    }
    if (deadSince_ < 0) deadSince_ = now;
    AfterDeath(engine, now);
}

void AutoplaySession::AfterDeath(Engine& engine, double now) {
    PostGameUI* panel = engine.FindObjectOfType<PostGameUI>();
    if (!panel) {
        // A level scene without the panel: continue at once or end the run after a while.
        if (takeContinue_ && now - deadSince_ >= kContinueAfterSeconds) {
            deadSince_ = -1;
            Player::UserPlayer()->OnContinue();
        } else if (!takeContinue_ && now - deadSince_ >= kEndAfterDeathSeconds) {
            engine.Quit();
        }
        return;
    }
    if (!walker_) {
        walker_ = std::make_unique<EndOfRunWalker>(engine);
        walker_->SetTakeContinue(takeContinue_);
    }
    walker_->Update(*panel, now);
    if (walker_->stuck() || now - deadSince_ >= kGiveUpSeconds) engine.Quit();
}

std::string AutoplaySession::Summary(const Engine& engine) const {
    std::string line = fmt::format(
        "Autoplay: level {}, distance {:.2f}, {:.2f} s, {} frames, enemies destroyed {}, deaths {}, last "
        "death {}",
        level_, distance_, engine.clock().time, engine.clock().frameCount, Enemy::DestroyedCount(), deaths_,
        lastDeath_.empty() ? "none" : lastDeath_);
    line += fmt::format(", coins banked {}", coinsBanked());
    line += fmt::format(", pickups {}", pickups_);
    line += fmt::format(", slow motions {}", slowMotions_);
    line += fmt::format(", missiles {}, bombs {}", missiles_, bombs_);
    line += fmt::format(", animals freed {}", Animal::FreedCount());
    return line;
}

AutoplaySession& InstallAutoplay(Engine& engine, const std::string& level) {
    if (AutoplaySession* existing = engine.GetSystem<AutoplaySession>()) return *existing;
    return *engine.AddSystem(std::make_unique<AutoplaySession>(level));
}

}  // namespace brisal
