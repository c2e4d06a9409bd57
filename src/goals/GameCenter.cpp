/*
 * Connects the game's scores and achievements to a GamesService on behalf of the one GameCenter
 * that holds the instance. Other code sets hooks in a shared struct, and the static entry points
 * find the manager through Get and do nothing useful when there is none. Control runs from
 * OnCreate, which takes the service, to OnStart, which asks for sign-in, and then through answers
 * delivered while OnUpdate polls. Scores wait for the sign-in and achievements wait for the
 * descriptions; each waiting list is flushed by the answer it waits for.
 */
#include "goals/GameCenter.h"

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "shared/DateTime.h"
#include "shared/EngineStatics.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

struct GameCenterStatics {
    std::shared_ptr<GamesService> defaultService;
    std::function<void()> resendHighscores;
    std::function<std::string()> shipName;
    GameCenter::ScreenOpener opener;
};
// Built on first use, so the setters work before any manager exists.
GameCenterStatics& Statics() {
    static GameCenterStatics s;
    return s;
}
// The reset replaces the whole struct, so all four hooks are dropped together, whichever setter
// ran.
void ForgetAtTeardown() {
    EngineStatics::ResetAtTeardown(&Statics(), [] { Statics() = GameCenterStatics{}; });
}

constexpr std::size_t kMostWaitingAchievements = 256;

}  // namespace

GameCenter* GameCenter::Get() {
    return SingleInstance<GameCenter>::Get();
}

// OnCreate copies this pointer, so a manager that already exists keeps the service it started
// with. The other hooks are read from Statics() at each use, and a new value there takes effect at
// once.
void GameCenter::SetDefaultService(std::shared_ptr<GamesService> service) {
    Statics().defaultService = std::move(service);
    ForgetAtTeardown();
}
void GameCenter::SetHighscoreResender(std::function<void()> resend) {
    Statics().resendHighscores = std::move(resend);
    ForgetAtTeardown();
}
void GameCenter::SetShipNameQuery(std::function<std::string()> shipName) {
    Statics().shipName = std::move(shipName);
    ForgetAtTeardown();
}
void GameCenter::SetScreenOpener(ScreenOpener opener) {
    Statics().opener = std::move(opener);
    ForgetAtTeardown();
}

// A second instance fails the claim and returns with service_ null and achievementsLoaded_ false.
// Its OnStart and OnUpdate then do nothing.
void GameCenter::OnCreate() {
    if (!SingleInstance<GameCenter>::Claim(*this)) return;
    service_ = Statics().defaultService;
    // Reports are taken from the start: the service's own queue holds what its descriptions have
    // not caught up with.
    SetAchievementsLoaded(true);
}

// Listeners are told only when reports become possible; setting false is silent. The flag is
// stored before the signal so that a listener calling CompleteChallenge from it is accepted.
void GameCenter::SetAchievementsLoaded(bool loaded) {
    achievementsLoaded_ = loaded;
    if (loaded) OnAchievementsLoaded.Raise();
}

// Looks up the record's own id, not the service identifier. Achievements reported through the
// string overload of CompleteChallenge are not entered here, so they do not count as complete.
bool GameCenter::IsAchievementComplete(const std::string& id) {
    const GameCenter* gc = Get();
    return gc && gc->reportedRecords_.count(id) > 0;
}

bool GameCenter::CompleteChallenge(const AchievementInfo& achievement) {
    GameCenter* gc = Get();
    if (!gc || !gc->achievementsLoaded_) return false;
    if (gc->reportedRecords_.count(achievement.id)) return true;
    // Taken before the report is made, so a repeat returns true above without another Report. True
    // means the manager took the record, not that the service has accepted it.
    gc->reportedRecords_.insert(achievement.id);
    Log::Info("GameCenter: achievement {} ({}) complete: {}", achievement.id, achievement._androidID,
              achievement.description);
    // A record without a service identifier is reported under its own id.
    gc->Report(achievement._androidID.empty() ? achievement.id : achievement._androidID);
    return true;
}

void GameCenter::OnStart() {
    if (!service_) return;
    // The answer comes in a later frame, when this component may be gone, so the callback holds a
    // Ref and checks it instead of using a bare this.
    Ref<GameCenter> self(this);
    service_->SignIn([self](bool ok) {
        if (GameCenter* gc = self.Get()) gc->OnSignIn(ok);
    });
}

void GameCenter::OnUpdate() {
    if (service_) service_->Poll();
}

void GameCenter::OnSignIn(bool ok) {
    if (!ok) {
        Log::Info("failed authentication");
        return;
    }
    Log::Info("authenticated!");
    // Set before the hooks below run: a ReportScore made by the resender must go straight to Send,
    // not back into waitingScores_. Send uses service_ unchecked, which holds because sign-in is
    // only requested when a service is set.
    signedIn_ = true;
    Ref<GameCenter> self(this);
    service_->LoadAchievementDescriptions([self](std::vector<AchievementDescription> list) {
        if (GameCenter* gc = self.Get()) gc->OnDescriptions(std::move(list));
    });
    service_->LoadAchievements([self](std::vector<AchievementProgress> list) {
        if (GameCenter* gc = self.Get()) gc->OnAchievements(std::move(list));
    });
    if (authDelegate) authDelegate();
    std::map<std::string, LeaderboardEntry> waiting;
    // Emptied first, so each waiting score is sent once and the loop runs over a list nothing else
    // can change.
    waiting.swap(waitingScores_);
    for (const auto& [board, entry] : waiting) Send(board, entry);
    if (Statics().resendHighscores) Statics().resendHighscores();
}

void GameCenter::OnDescriptions(std::vector<AchievementDescription> list) {
    Log::Info("ProcessAchievementsDescriptions called");
    allAchievements_.clear();
    // Must be set before the waiting ids go through Report at the end; otherwise Report would put
    // every one of them back into waitingAchievements_.
    descriptionsLoaded_ = true;
    if (list.empty())
        Log::Info("Failed to load achievement descriptions");
    else
        Log::Info("Got {} achievement descriptions", list.size());
    for (AchievementDescription& d : list) {
        Log::Info("\t{} {} {}", d.id, d.title, d.unachievedDescription);
        // The key is copied out because d itself is moved into the map.
        std::string id = d.id;
        allAchievements_[id] = std::move(d);
    }
    if (descriptionsDelegate) descriptionsDelegate();
    std::set<std::string> waiting;
    waiting.swap(waitingAchievements_);
    for (const std::string& id : waiting) Report(id);
}

void GameCenter::OnAchievements(std::vector<AchievementProgress> list) {
    Log::Info("ProcessLoadedAchievements called.");
    // Reports this game made meanwhile (kept as "nothing") stay complete.
    std::map<std::string, std::optional<double>> kept;
    for (const auto& [id, progress] : completedAchievements_)
        if (!progress) kept[id] = std::nullopt;
    completedAchievements_ = std::move(kept);
    if (list.empty())
        Log::Info("No achievements loaded (none completed).");
    else
        Log::Info("Loaded achievements (completed): {}", list.size());
    for (const AchievementProgress& a : list) {
        Log::Info("{} {}%", a.id, a.percentCompleted);
        // An id already present wins over the loaded value. If this game reported "a" and the
        // service still answers 40%, "a" stays complete.
        if (!completedAchievements_.count(a.id)) completedAchievements_[a.id] = a.percentCompleted;
    }
    if (achievementsDelegate) achievementsDelegate();
}

bool GameCenter::Authenticated() {
    const GameCenter* gc = Get();
    return gc && gc->signedIn_;
}

void GameCenter::ReportScore(std::int64_t score, const std::string& leaderboardId) {
    GameCenter* gc = Get();
    if (!gc) return;
    Log::Info("Reporting score {} on leaderboard {}", score, leaderboardId);
    if (score < 0) {
        Log::Warning("GameCenter: a score of {} is not a distance; not reported", score);
        return;
    }
    // The date is taken now, so a score that waits for the sign-in keeps the time it was reported.
    LeaderboardEntry entry{score, DateTime::UtcNow().ToIso(), Statics().shipName ? Statics().shipName() : ""};
    if (!gc->signedIn_) {
        // Kept for the sign-in: the best per leaderboard, so the list cannot grow with play.
        auto [it, added] = gc->waitingScores_.try_emplace(leaderboardId, entry);
        // With 500 waiting, a report of 800 replaces it together with its date and ship, while 300
        // or another 500 changes nothing.
        if (!added && it->second.score < score) it->second = entry;
        return;
    }
    gc->Send(leaderboardId, entry);
}

void GameCenter::Send(const std::string& board, const LeaderboardEntry& entry) {
    service_->ReportScore(board, entry, [board](bool ok) {
        if (ok)
            Log::Info("Reported score successfully for leaderboard: {}", board);
        else
            Log::Error("Failed to report score for leaderboard: {}", board);
    });
}

void GameCenter::CompleteChallenge(const std::string& achievementId) {
    GameCenter* gc = Get();
    if (!gc) return;
    gc->Report(achievementId);
}

void GameCenter::Report(const std::string& id) {
    Log::Info("Reporting achievement: {}", id);
    // An entry without a value was reported by this game, and one at 100 or more is complete at
    // the service; both are skipped. An entry at 60.0, or no entry, goes on.
    if (auto it = completedAchievements_.find(id);
        it != completedAchievements_.end() && (!it->second || *it->second >= 100.0)) {
        Log::Info("Skipping reporting achievement: {}", id);
        return;
    }
    if (!descriptionsLoaded_ || !service_) {
        // The set merges repeated ids, and at 256 waiting ids further ones are not kept.
        if (waitingAchievements_.size() < kMostWaitingAchievements) waitingAchievements_.insert(id);
        return;
    }
    if (!allAchievements_.count(id)) {
        Log::Warning("Can't report progress on Achievement {} as it is not registered on this platform", id);
        return;
    }
    Ref<GameCenter> self(this);
    service_->ReportProgress(id, 100.0, [self, id](bool ok) {
        GameCenter* gc = self.Get();
        if (!ok) {
            Log::Warning("Failed to report achievement complete: {}", id);
            return;
        }
        // Marked only on success, so after a failure a later Report of the same id is not skipped.
        if (gc) gc->completedAchievements_[id] = std::nullopt;
        Log::Info("Successfully reported achievement complete: {}", id);
    });
}

void GameCenter::ShowLeaderboards(const std::string& from) {
    if (!Authenticated()) {
        Log::Info("GameCenter: leaderboards asked for from {} while not signed in", from);
        return;
    }
    if (Statics().opener) Statics().opener(Screen::Leaderboards, from);
}

void GameCenter::ShowAchievements(const std::string& from) {
    if (!Authenticated()) {
        Log::Info("GameCenter: achievements asked for from {} while not signed in", from);
        return;
    }
    if (Statics().opener) Statics().opener(Screen::Achievements, from);
}

// The callback stays uncalled when signed out, when loading fails and when the board is empty.
// Taking the front entry relies on the service returning the best score first.
void GameCenter::LoadHighScore(const std::string& leaderboardId, std::function<void(std::int64_t)> callback) {
    if (!Authenticated()) return;
    Log::Info("Loading highscore for: {}", leaderboardId);
    LoadScores(leaderboardId, [leaderboardId, callback](bool ok, std::vector<LeaderboardEntry> list) {
        if (!ok) {
            Log::Error("Failed to load scores for leaderboard: {}", leaderboardId);
            return;
        }
        if (!list.empty() && callback) callback(list.front().score);
    });
}

void GameCenter::LoadScores(const std::string& leaderboardId,
                            std::function<void(bool, std::vector<LeaderboardEntry>)> done) {
    GameCenter* gc = Get();
    if (!gc || !gc->service_) {
        // Without a manager or a service, done runs inside this call, before it returns.
        if (done) done(false, {});
        return;
    }
    gc->service_->LoadScores(leaderboardId, 10, std::move(done));
}

// Any other name, including an empty one, gives the woods board; leaderboard_city is never
// returned.
std::string GameCenter::getLeaderboardIDByLevel(const std::string& generatorName) {
    if (generatorName == "generator_1") return leaderboard_desert;
    if (generatorName == "generator_2") return leaderboard_forest;
    if (generatorName == "generator_3") return leaderboard_alien;
    return leaderboard_woods;
}

}  // namespace brisal
