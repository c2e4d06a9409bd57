/*
 * Keeps leaderboards and achievement progress in one local JSON file and answers as a games
 * service would. The constructor loads the file into boards_ and progress_, and accepted changes
 * are written back at once by Save. Requests never answer directly: each passes its answer to
 * Later, and Poll runs those that are due. Each board stays sorted best first and at most
 * kTopCount long, which both loading and reporting uphold.
 */
#include "goals/LocalGamesService.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/DurableFile.h"

namespace brisal {
namespace {

constexpr const char* kDescriptionsAsset = "GameData/GamesServiceAchievements";
constexpr std::size_t kMostFileBytes = 256 * 1024;

// The type test must come first, since get_ref throws on a value that is not a string. The limit
// counts bytes, not characters.
bool ShortText(const nlohmann::json& j) {
    return j.is_string() && j.get_ref<const std::string&>().size() <= LocalGamesService::kMostTextBytes;
}

}  // namespace

LocalGamesService::LocalGamesService(std::string file, std::vector<AchievementDescription> descriptions)
    : file_(std::move(file)), descriptions_(std::move(descriptions)) {
    Load();
}

std::vector<AchievementDescription> LocalGamesService::LoadDescriptions() {
    std::vector<AchievementDescription> out;
    Resources& r = Engine::Get().resources();
    const auto json = r.Exists(kDescriptionsAsset) ? r.LoadJson(kDescriptionsAsset) : nullptr;
    if (!json || !json->is_object() || !json->contains("achievements") ||
        !(*json)["achievements"].is_array()) {
        Log::Error("{}: needs an object with an \"achievements\" list; the games service knows none",
                   kDescriptionsAsset);
        return out;
    }
    const nlohmann::json& list = (*json)["achievements"];
    // The limit applies to entries kept, so a rejected one does not use up a place.
    for (std::size_t i = 0; i < list.size() && out.size() < kMostAchievements; ++i) {
        const nlohmann::json& a = list[i];
        if (!a.is_object() || !a.contains("id") || !ShortText(a["id"]) ||
            a["id"].get<std::string>().empty()) {
            Log::Error("{}: achievements[{}]: needs a short non-empty \"id\"; left out", kDescriptionsAsset,
                       i);
            continue;
        }
        AchievementDescription d{a["id"].get<std::string>(), a.value("title", std::string()),
                                 a.value("description", std::string())};
        out.push_back(std::move(d));
    }
    return out;
}

// A file that cannot be read or is not what it should be is logged and set aside; the service
// starts empty rather than lose the player's leaderboards to a bad entry: entries that do not fit
// are left out one by one.
void LocalGamesService::Load() {
    const durable::ReadResult read = durable::ReadWholeFile(file_, kMostFileBytes);
    // No file yet is the normal first start: nothing is logged and the service begins empty.
    if (read.status == durable::ReadStatus::Missing) return;
    // With exceptions turned off, a parse error yields a discarded value. That is not an object,
    // so broken text takes the same path below as a failed read.
    nlohmann::json j = read.status == durable::ReadStatus::Ok
                           ? nlohmann::json::parse(read.bytes, nullptr, false)
                           : nlohmann::json();
    if (!j.is_object()) {
        Log::Warning("Games service: {} cannot be read ({}); setting it aside and starting afresh", file_,
                     read.error.empty() ? "not a JSON object" : read.error);
        // Moved away before anything is saved, because the next Save writes to file_ and would
        // replace the old contents.
        durable::MoveAside(file_, durable::SideFileFor(file_));
        return;
    }
    if (j.contains("leaderboards") && j["leaderboards"].is_object())
        for (const auto& [board, entries] : j["leaderboards"].items()) {
            if (boards_.size() >= kMostBoards || board.size() > kMostTextBytes || !entries.is_array())
                continue;
            std::vector<LeaderboardEntry>& list = boards_[board];
            // A missing date or ship counts as empty text and passes, but one of another type
            // drops the entry, so the typed reads below cannot throw. A score of 12.5 or -3 is
            // dropped as well.
            for (const nlohmann::json& e : entries)
                if (e.is_object() && e.contains("score") && e["score"].is_number_integer() &&
                    e["score"] >= 0 && ShortText(e.value("date", nlohmann::json(""))) &&
                    ShortText(e.value("ship", nlohmann::json(""))))
                    list.push_back(
                        {e["score"].get<std::int64_t>(), e.value("date", ""), e.value("ship", "")});
            // The order in the file is not relied on. Sorting comes before the cut so that the
            // best entries are the ones that survive, and entries with equal scores keep their
            // order.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.score > b.score; });
            if (list.size() > kTopCount) list.resize(kTopCount);
        }
    // Percentages are brought into range rather than refused: 130 becomes 100 and -5 becomes 0.
    if (j.contains("achievements") && j["achievements"].is_object())
        for (const auto& [id, percent] : j["achievements"].items())
            if (progress_.size() < kMostAchievements && id.size() <= kMostTextBytes && percent.is_number())
                progress_[id] = std::clamp(percent.get<double>(), 0.0, 100.0);
}

// Writes the complete state each time, so changes missed by a failed write are included in the
// next successful one. Both sections start as objects, which keeps an empty service's file in the
// shape Load looks for.
void LocalGamesService::Save() const {
    nlohmann::json j{{"leaderboards", nlohmann::json::object()}, {"achievements", nlohmann::json::object()}};
    for (const auto& [board, list] : boards_) {
        nlohmann::json entries = nlohmann::json::array();
        for (const LeaderboardEntry& e : list)
            entries.push_back({{"score", e.score}, {"date", e.date}, {"ship", e.ship}});
        j["leaderboards"][board] = entries;
    }
    for (const auto& [id, percent] : progress_) j["achievements"][id] = percent;
    // An empty result means success. A failure is only logged; the data in memory stays in use.
    if (const std::string why = durable::WriteAtomically(file_, j.dump(1)); !why.empty())
        Log::Warning("Games service: {} could not be written ({})", file_, why);
}

// There is no account to check, so sign-in always succeeds.
void LocalGamesService::SignIn(std::function<void(bool)> done) {
    Later([done] { done(true); });
}

void LocalGamesService::LoadAchievementDescriptions(
    std::function<void(std::vector<AchievementDescription>)> done) {
    Later([this, done] { done(descriptions_); });
}

void LocalGamesService::LoadAchievements(std::function<void(std::vector<AchievementProgress>)> done) {
    // The list is built when the answer runs, not when it is asked for, so progress reported in
    // between is included.
    Later([this, done] {
        std::vector<AchievementProgress> out;
        for (const auto& [id, percent] : progress_) out.push_back({id, percent});
        done(std::move(out));
    });
}

void LocalGamesService::ReportProgress(const std::string& id, double percent,
                                       std::function<void(bool)> done) {
    const bool known = std::any_of(descriptions_.begin(), descriptions_.end(),
                                   [&id](const AchievementDescription& d) { return d.id == id; });
    // Ids without a description are refused, as are NaN and infinite percentages.
    const bool ok = known && std::isfinite(percent);
    if (ok) {
        double& stored = progress_[id];
        // Progress never goes down: with 60 stored, a report of 40 leaves 60 and one of 130 gives
        // 100.
        stored = std::max(stored, std::clamp(percent, 0.0, 100.0));
        Save();
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

// A score equal to one the board holds is a re-send of a stored best, not a new run.
void LocalGamesService::ReportScore(const std::string& leaderboard, const LeaderboardEntry& entry,
                                    std::function<void(bool)> done) {
    // The board limit stops only new boards; one that already exists still takes scores when the
    // limit is reached.
    bool ok = entry.score >= 0 && !leaderboard.empty() && leaderboard.size() <= kMostTextBytes &&
              (boards_.count(leaderboard) || boards_.size() < kMostBoards);
    if (ok) {
        std::vector<LeaderboardEntry>& list = boards_[leaderboard];
        // With 900 and 700 held, another 700 adds nothing and skips the write, yet done still
        // hears true.
        const bool known =
            std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.score == entry.score; });
        if (!known) {
            // The texts are cut in a copy because Load leaves out entries whose date or ship is
            // longer than this limit.
            LeaderboardEntry kept = entry;
            kept.ship = kept.ship.substr(0, kMostTextBytes);
            kept.date = kept.date.substr(0, kMostTextBytes);
            // The comparison matches the descending order, so 600 goes between 700 and 500. On a
            // full board a score below all others lands last and is cut off again by the resize.
            list.insert(std::upper_bound(list.begin(), list.end(), kept,
                                         [](const auto& a, const auto& b) { return a.score > b.score; }),
                        kept);
            if (list.size() > kTopCount) list.resize(kTopCount);
            Save();
        }
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

void LocalGamesService::LoadScores(const std::string& leaderboard, int count,
                                   std::function<void(bool, std::vector<LeaderboardEntry>)> done) {
    Later([this, leaderboard, count, done] {
        std::vector<LeaderboardEntry> list = Board(leaderboard);
        // A negative count means no limit. An unknown board is not a failure: done gets true and
        // an empty list.
        if (count >= 0 && list.size() > static_cast<std::size_t>(count))
            list.resize(static_cast<std::size_t>(count));
        done(true, std::move(list));
    });
}

void LocalGamesService::Poll() {
    std::vector<std::function<void()>> now;
    // Answers may ask for more, as GameCenter does when sign-in succeeds. Swapping the queue out
    // first leaves the loop's list untouched, and the new answers wait for the next Poll.
    now.swap(due_);
    for (auto& answer : now) answer();
}

// Returns a reference, so the empty result is a static that outlives the call. Using find keeps a
// mere question from creating a board.
const std::vector<LeaderboardEntry>& LocalGamesService::Board(const std::string& leaderboard) const {
    static const std::vector<LeaderboardEntry> kNone;
    auto it = boards_.find(leaderboard);
    return it == boards_.end() ? kNone : it->second;
}

}  // namespace brisal
