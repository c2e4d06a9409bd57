#include "bot/AutoplaySession.h"

#include <fmt/format.h>

#include "bot/Autopilot.h"
#include "core/StartGame.h"
#include "enemies/Enemy.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "ship/Player.h"
#include "weapons/BombLauncher.h"
#include "weapons/MissileLauncher.h"

namespace brisal {

void AutoplaySession::LaunchQuickStartLevel() {
    if (!launchPending_ || !SaveDataManager::Initialised()) return;
    launchPending_ = false;
    StartGame::QuickLaunchLevel({}, "Autoplay");
    level_ = StartGame::QuickLaunchLevelID().empty() ? StartGame::kDefaultLevel : StartGame::QuickLaunchLevelID();
}

void AutoplaySession::OnFrameEnd() {
    Engine& engine = Engine::Get();
    LaunchQuickStartLevel();
    const double now = engine.clock().unscaledTime;
    Player* player = Player::UserPlayer();
    if (!player || player->IsBeingDestroyed()) {
        // The run ended and the ship went with the level scene.
        if (deadSince_ >= 0 && now - deadSince_ >= kEndAfterDeathSeconds) engine.Quit();
        return;
    }
    if (!player->GetComponent<Autopilot>()) player->object().AddComponent<Autopilot>();
    shipSeen_ = true;
    deaths_ = player->NumDeaths;
    if (const MissileLauncher* m = player->m_xMissileLauncher.Get()) missiles_ = m->LaunchCount();
    if (const BombLauncher* b = player->m_xBombLauncher.Get()) bombs_ = b->LaunchCount();
    if (!player->DeathCause.empty()) lastDeath_ = player->DeathCause;
    if (player->startingZOffset()) distance_ = player->PlayerTravelDistance();

    if (!player->isDead) {
        deadSince_ = -1;
    } else if (deadSince_ < 0) {
        deadSince_ = now;
    } else if (takeContinue_ && now - deadSince_ >= kContinueAfterSeconds) {
        deadSince_ = -1;
        player->OnContinue();
    } else if (!takeContinue_ && now - deadSince_ >= kEndAfterDeathSeconds) {
        engine.Quit();
    }
}

std::string AutoplaySession::Summary(const Engine& engine) const {
    return fmt::format("Autoplay: level {}, distance {:.2f}, {:.2f} s, {} frames, enemies destroyed {}, deaths {}, "
                       "last death {}, missiles {}, bombs {}",
                       level_, distance_, engine.clock().time, engine.clock().frameCount, Enemy::DestroyedCount(),
                       deaths_, lastDeath_.empty() ? "none" : lastDeath_, missiles_, bombs_);
}

AutoplaySession& InstallAutoplay(Engine& engine, const std::string& level) {
    if (AutoplaySession* existing = engine.GetSystem<AutoplaySession>()) return *existing;
    return *engine.AddSystem(std::make_unique<AutoplaySession>(level));
}

}  // namespace brisal
