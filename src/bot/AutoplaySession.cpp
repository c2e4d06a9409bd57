/*
 * Works at the end of each frame: OnFrameEnd launches what is pending, copies the ship's figures
 * while there is a ship, and follows what happens once it is dead or gone. deadSince_ ties this
 * together: it holds the unscaled time of the current death, or -1, and a missing ship ends a run
 * only when it is set. The figures are copied frame by frame because the ship may be gone when
 * Summary is written. In a loop, FinishLoopRun reports and clears the run, and BetweenRuns works
 * the menus until a new ship appears.
 */
#include "bot/AutoplaySession.h"

#include <fmt/format.h>

#include <algorithm>

#include "animals/Animal.h"
#include "bot/Autopilot.h"
#include "core/StartGame.h"
#include "data/PlayerData.h"
#include "enemies/Enemy.h"
#include "goals/ChallengesManager.h"
#include "persistence/SaveDataManager.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "services/Analytics.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"
#include "ui/HangarUI.h"
#include "ui/PostGameUI.h"
#include "ui/RewardVideoUI.h"
#include "weapons/BombLauncher.h"
#include "weapons/MissileLauncher.h"

namespace brisal {

// Stored as well as forwarded, because the walker may not exist yet: AfterDeath hands it the
// stored value on making it. SetTakeContinue works the same way.
void AutoplaySession::SetWatchVideos(bool watch) {
    watchVideos_ = watch;
    if (walker_) walker_->SetWatchVideos(watch);
}

void AutoplaySession::SetTakeContinue(bool take) {
    takeContinue_ = take;
    if (walker_) walker_->SetTakeContinue(take);
}

int AutoplaySession::coinsBanked() const {
    return walker_ ? walker_->coinsBanked() : 0;
}

// Called every frame, it does nothing until the save data is ready. launchPending_ is cleared
// before either branch, so one request gives one launch. FollowTutorial asks again for the real
// run, and afterTutorial_ keeps that launch from going back to the tutorial.
void AutoplaySession::LaunchQuickStartLevel() {
    if (!launchPending_ || !SaveDataManager::Initialised()) return;
    launchPending_ = false;
    if (!afterTutorial_ && !TutorialManager::TutorialsCompleted()) {
        StartTutorial();
        return;
    }
    StartGame::QuickLaunchLevel({}, "Autoplay");
    level_ =
        StartGame::QuickLaunchLevelID().empty() ? StartGame::kDefaultLevel : StartGame::QuickLaunchLevelID();
}

// The tutorial begins where a new pilot meets it: the hangar.
void AutoplaySession::StartTutorial() {
    Log::Info("Autoplay: a fresh save; the tutorial comes first");
    inTutorial_ = true;
    tutorialWalker_ = std::make_unique<TutorialWalker>(Engine::Get());
    HangarUI::EnterHangar("Autoplay", true);
}

// Each frame of the tutorial: the walker does the stages, the panel after it is pressed on, and
// back in the hangar with the tutorials done the real run is launched.
void AutoplaySession::FollowTutorial(Engine& engine, double now) {
    tutorialWalker_->Update();
    const Scene* scene = engine.scenes().GetActiveScene();
    if (PostGameUI* panel = engine.FindObjectOfType<PostGameUI>();
        panel && panel->mode() == PostGameUI::TUTORIAL_COMPLETE) {
        // This walker is made without the continue and video settings. ResetRunCounters drops it
        // below, so AfterDeath makes the real run a new one that has them.
        if (!walker_) walker_ = std::make_unique<EndOfRunWalker>(engine);
        walker_->Update(*panel, now);
    }
    // The tutorial also starts in the hangar, so the scene name alone would end it at once; the
    // tutorials must be completed and none may be active.
    if (scene && scene->name() == "Hangar" && !TutorialManager::IsTutorialActive() &&
        TutorialManager::TutorialsCompleted()) {
        Log::Info("Autoplay: tutorial done after {} frames; the first real run", engine.clock().frameCount);
        inTutorial_ = false;
        afterTutorial_ = true;
        ResetRunCounters();
        // The tutorial's ship may have filled level_. The launch asked for here comes at the end
        // of the next frame and names the level again.
        level_.clear();
        launchPending_ = true;
    }
}

// Clears what belongs to one run and leaves the loop totals alone. With runStarted_ false, the
// next ship makes OnFrameEnd take new starting values for the clock, enemies and animals.
void AutoplaySession::ResetRunCounters() {
    walker_.reset();
    runOver_ = false;
    runStarted_ = false;
    distance_ = 0;
    shipSeen_ = false;
    deadSince_ = -1;
    deaths_ = 0;
    lastDeath_.clear();
    slowMotions_ = pickups_ = missiles_ = bombs_ = 0;
}

void AutoplaySession::SetLoopRuns(int runs, std::function<void(const std::string&)> report) {
    loopRuns_ = runs;
    report_ = std::move(report);
    // The loop starts at the main menu, not in the quick-start level.
    launchPending_ = false;
    if (runs > 0) betweenRuns_ = std::make_unique<BetweenRunsWalker>(Engine::Get());
}

void AutoplaySession::OnFrameEnd() {
    Engine& engine = Engine::Get();
    LaunchQuickStartLevel();
    if (looping() && startBank_ < 0 && SaveDataManager::Initialised())
        startBank_ = SaveDataManager::GetCoins();
    const double now = engine.clock().unscaledTime;
    if (inTutorial_) {
        FollowTutorial(engine, now);
    } else if (TutorialManager::Initialised() && TutorialManager::IsTutorialActive()) {
        // The loop met the tutorial in the hangar: its stages are done the same way.
        if (!tutorialWalker_) tutorialWalker_ = std::make_unique<TutorialWalker>(engine);
        tutorialWalker_->Update();
    }
    Player* player = Player::UserPlayer();
    if (!player || player->IsBeingDestroyed()) {
        // The run ended and the ship went with the level scene.
        const Scene* scene = engine.scenes().GetActiveScene();
        const bool leftLevel = scene && (scene->name() == "Hangar" || scene->name() == "FortuneWheel");
        // Without a recorded death, a missing ship does not end a run. After a death, a loop
        // counts the run once the level is left, while a single run quits. If the level stays
        // loaded without a ship, both give up 30 seconds after the death with runOver_ false: a
        // death at 40 s quits at 70 s.
        if (deadSince_ >= 0 && leftLevel && looping()) {
            FinishLoopRun(engine);
        } else if (deadSince_ >= 0 && (leftLevel || now - deadSince_ >= kGiveUpSeconds)) {
            runOver_ = leftLevel;
            engine.Quit();
            return;
        }
        if (looping()) BetweenRuns(engine);
        return;
    }
    if (!player->GetComponent<Autopilot>()) player->object().AddComponent<Autopilot>();
    // The clock and the enemy and animal counts belong to the process, so their values at the
    // ship's first frame are kept for Summary to subtract.
    if (!runStarted_) {
        runStarted_ = true;
        runStartTime_ = engine.clock().time;
        runStartFrame_ = engine.clock().frameCount;
        enemiesAtStart_ = Enemy::DestroyedCount();
        animalsAtStart_ = Animal::FreedCount();
        if (const PlayerData* data = PlayerData::Get(); data && (looping() || inTutorial_))
            level_ = data->activeLevel.generatorName;
    }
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
            // Cleared before OnContinue, so a ship still dead on the next frame waits another
            // second instead of being continued again at once. A death at 20 s is continued at 21
            // s or, without the continue, ends the process at 23.5 s.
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
        walker_->SetWatchVideos(watchVideos_);
    }
    walker_->Update(*panel, now);
    if (walker_->stuck() || now - deadSince_ >= kGiveUpSeconds) engine.Quit();
}

// The order matters: the totals and the summary read the walker and this run's counters, so the
// reset comes last, and the challenge baselines move after the summary has used the old ones. The
// last run skips the reset, so its figures and runOver_ can still be read.
void AutoplaySession::FinishLoopRun(Engine& engine) {
    runOver_ = true;
    ++runsFinished_;
    banked_ += coinsBanked();
    if (walker_) continuesSpent_ += walker_->coinsSpent();
    if (report_) report_(Summary(engine));
    // The next line counts the challenges from here: those the hangar's upgrades complete between
    // runs go with the run that follows them.
    if (const ChallengesManager* challenges = ChallengesManager::instance()) {
        challengesAtStart_ = challenges->completedCount();
        starsAtStart_ = challenges->starsAwarded();
    }
    if (runsFinished_ >= loopRuns_) {
        engine.Quit();
        return;
    }
    // The next run starts afresh.
    ResetRunCounters();
}

void AutoplaySession::BetweenRuns(Engine& engine) {
    if (runsFinished_ >= loopRuns_ || !betweenRuns_) return;
    betweenRuns_->Update();
    if (betweenRuns_->stuck()) engine.Quit();
}

// Coins spent joins purchases and paid continues: 300 for upgrades and 50 for a continue print as
// 350. A starting bank that was not read prints as 0.
std::string AutoplaySession::LoopSummary() const {
    const BetweenRunsWalker::Tally none;
    const BetweenRunsWalker::Tally& t = betweenRuns_ ? betweenRuns_->tally() : none;
    const long long start = std::max(0LL, startBank_);
    return fmt::format(
        "Loop: runs {}, upgrades bought {}, ships unlocked {}, levels unlocked {}, coins spent {}, coins "
        "banked "
        "{}, bank {} -> {}, daily rewards {}, wheel coins {}",
        runsFinished_, t.upgrades, t.ships, t.levels, t.spent + continuesSpent_, banked_, start,
        SaveDataManager::Initialised() ? SaveDataManager::GetCoins() : start, t.dailyRewards, t.wheelCoins);
}

// In a loop or after the tutorial, the clock and the process counters are counted from the ship's
// first frame: with the clock at 75 s and a run start at 15 s, 60 s is printed. Otherwise, or
// before a ship has appeared, nothing is subtracted.
std::string AutoplaySession::Summary(const Engine& engine) const {
    const bool fromRunStart = (looping() || afterTutorial_) && runStarted_;
    std::string line = fmt::format(
        "Autoplay: level {}, distance {:.2f}, {:.2f} s, {} frames, enemies destroyed {}, deaths {}, last "
        "death {}",
        level_, distance_, engine.clock().time - (fromRunStart ? runStartTime_ : 0),
        engine.clock().frameCount - (fromRunStart ? runStartFrame_ : 0),
        Enemy::DestroyedCount() - (fromRunStart ? enemiesAtStart_ : 0), deaths_,
        lastDeath_.empty() ? "none" : lastDeath_);
    line += fmt::format(", coins banked {}", coinsBanked());
    line += fmt::format(", pickups {}", pickups_);
    line += fmt::format(", slow motions {}", slowMotions_);
    line += fmt::format(", missiles {}, bombs {}", missiles_, bombs_);
    line += fmt::format(", animals freed {}", Animal::FreedCount() - (fromRunStart ? animalsAtStart_ : 0));
    // The challenges completed in the run (in a loop, since the last line: the hangar's upgrades
    // complete some between runs), the stars they paid and the rank shown once the run is over.
    const ChallengesManager* challenges = ChallengesManager::instance();
    const int completed =
        challenges ? challenges->completedCount() - (fromRunStart ? challengesAtStart_ : 0) : 0;
    const int stars = challenges ? challenges->starsAwarded() - (fromRunStart ? starsAtStart_ : 0) : 0;
    const PlayerData* player = PlayerData::Get();
    line += fmt::format(", challenges completed {}, stars {}, rank {}", completed, stars,
                        player ? player->data.currentRank + 1 : 1);
    const TutorialManager* tutorials = TutorialManager::Get();
    line += fmt::format(", tutorial {}", tutorials ? tutorials->LastReachedID() : std::string("none"));
    line += fmt::format(", videos watched {}, events recorded {}", RewardVideoUI::FinishedCount(),
                        Analytics::EventsReported());
    return line;
}

// A second call returns the session already installed and ignores its level argument. The engine
// owns the session.
AutoplaySession& InstallAutoplay(Engine& engine, const std::string& level) {
    if (AutoplaySession* existing = engine.GetSystem<AutoplaySession>()) return *existing;
    return *engine.AddSystem(std::make_unique<AutoplaySession>(level));
}

}  // namespace brisal
