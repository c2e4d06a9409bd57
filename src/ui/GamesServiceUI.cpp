/*
 * Runs a full-screen list built from a template object, filled either with a leaderboard's scores
 * or with achievement progress. Open makes the object, stores which list is wanted and where the
 * player came from, then publishes it as the current screen; OnStart later reads that choice and
 * fills the rows. Every list goes through SetRow, which also blanks unused rows. Scores arrive
 * through a callback matched by a request number. Close only asks for destruction, and OnDestroy
 * gives up the back key and the shared reference.
 */
#include "ui/GamesServiceUI.h"

#include <fmt/format.h>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"
#include "ui/BackKey.h"

namespace brisal {
namespace {

// Shared by Open, Current and OnDestroy; being local to the function, it is built on first use.
Ref<GamesServiceUI>& CurrentScreen() {
    static Ref<GamesServiceUI> current;
    return current;
}

// Index i belongs to the template's Tab{i}. The tab loops run to a literal 4, so a change in the
// number of levels must reach them too.
const char* const kLevels[] = {"generator_0", "generator_1", "generator_2", "generator_3"};

const char* ScreenName(GameCenter::Screen screen) {
    return screen == GameCenter::Screen::Leaderboards ? "Leaderboards" : "Achievements";
}

// Null when either the path or its Text is missing, so callers test it and a template lacking one
// label still works.
Text* TextAt(Transform& root, const std::string& path) {
    Transform* t = root.Find(path);
    return t ? t->object().GetComponent<Text>() : nullptr;
}

void SetShown(Transform& root, const std::string& path, bool shown) {
    if (Transform* t = root.Find(path)) t->object().SetActive(shown);
}

}  // namespace

void GamesServiceUI::Install() {
    // Open's result is dropped here, so a request that opens nothing is not reported back to
    // GameCenter.
    GameCenter::SetScreenOpener(
        [](GameCenter::Screen screen, const std::string& from) { Open(screen, from); });
}

bool GamesServiceUI::Open(GameCenter::Screen screen, const std::string& from) {
    if (Current()) return false;
    Object* made = Instantiate(kTemplate);
    GamesServiceUI* ui = made ? made->GetComponent<GamesServiceUI>() : nullptr;
    if (!ui) {
        Log::Error("GamesService: {} could not be made; the {} screen stays shut", kTemplate,
                   ScreenName(screen));
        // A template without the component would otherwise stay in the scene with nothing to close
        // it.
        if (made) Destroy(made);
        return false;
    }
    // Must be set before OnStart runs, which picks the title, the tabs and the list from screen_.
    ui->screen_ = screen;
    ui->from_ = from;
    CurrentScreen() = Ref<GamesServiceUI>(ui);
    HoldBackKey(ui);
    Analytics::OnEnteredScreen(ScreenName(screen), from, "none");
    return true;
}

GamesServiceUI* GamesServiceUI::Current() {
    return CurrentScreen().Get();
}

void GamesServiceUI::OnStart() {
    Transform& root = transform();
    // Holds root by reference, which is fine only because it is used within OnStart; the handlers
    // passed in capture this and i by value.
    auto connect = [&root](const std::string& path, std::function<void()> call) {
        if (Transform* t = root.Find(path))
            if (auto* b = t->object().GetComponent<Button>()) b->onClick.Connect(std::move(call));
    };
    connect("Panel/Close", [this] { Close(); });
    for (int i = 0; i < 4; ++i)
        connect(fmt::format("Panel/Tabs/Tab{}", i),
                [this, i] { ShowBoard(GameCenter::getLeaderboardIDByLevel(kLevels[i])); });
    const bool boards = screen_ == GameCenter::Screen::Leaderboards;
    if (Text* title = TextAt(root, "Panel/Title")) title->SetText(boards ? "LEADERBOARDS" : "ACHIEVEMENTS");
    SetShown(root, "Panel/Tabs", boards);
    if (boards)
        ShowBoard(GameCenter::getLeaderboardIDByLevel(kLevels[0]));
    else
        ShowAchievementList();
}

void GamesServiceUI::OnUpdate() {
    // Once closing has begun the key is no longer taken here.
    if (!closing_ && TakeBackKey(this)) Close();
}

void GamesServiceUI::ShowBoard(const std::string& leaderboard) {
    board_ = leaderboard;
    // Tabs are matched by leaderboard id, not by index, so a board chosen from outside lights its
    // tab too; an unknown id dims all four.
    for (int i = 0; i < 4; ++i)
        if (Transform* tab = transform().Find(fmt::format("Panel/Tabs/Tab{}", i)))
            if (auto* g = tab->object().GetComponent<Graphic>())
                g->SetTint(GameCenter::getLeaderboardIDByLevel(kLevels[i]) == leaderboard
                               ? Color(1.f)
                               : Color(0.55f, 0.55f, 0.6f, 1.f));
    for (int i = 0; i < kRows; ++i) SetRow(i, "", "", false);
    // Raised before the call, so even an immediate answer matches. Tab 0 asks as 1, tab 1 as 2;
    // when answer 1 arrives late, 1 != 2 drops it.
    const int request = ++request_;
    Ref<GamesServiceUI> self(this);
    // The answer may come after the screen closed or another tab was chosen: both are ignored.
    GameCenter::LoadScores(leaderboard, [self, request](bool ok, std::vector<LeaderboardEntry> list) {
        if (GamesServiceUI* ui = self.Get(); ui && ui->request_ == request) ui->ShowScores(ok, list);
    });
}

void GamesServiceUI::ShowScores(bool ok, const std::vector<LeaderboardEntry>& list) {
    Transform& root = transform();
    SetShown(root, "Panel/Empty", !ok || list.empty());
    if (Text* empty = TextAt(root, "Panel/Empty"))
        empty->SetText(ok ? "NO RUNS YET: FLY ONE!" : "THE LEADERBOARD COULD NOT BE LOADED");
    for (int i = 0; i < kRows; ++i) {
        // Scores stop at ten although there are eleven rows: a list of 3 fills rows 0 to 2 and
        // blanks 3 to 10.
        if (i >= static_cast<int>(list.size()) || i >= 10) {
            SetRow(i, "", "", false);
            continue;
        }
        const LeaderboardEntry& e = list[static_cast<std::size_t>(i)];
        const std::string day = e.date.substr(0, 10);
        SetRow(i, fmt::format("#{}   {} m", i + 1, e.score), fmt::format("{}  {}", e.ship, day), i == 0);
    }
}

void GamesServiceUI::ShowAchievementList() {
    const GameCenter* gc = GameCenter::Get();
    SetShown(transform(), "Panel/Empty", !gc || gc->allAchievements().empty());
    int row = 0;
    if (gc)
        for (const auto& [id, d] : gc->allAchievements()) {
            if (row >= kRows) break;
            const auto& done = gc->completedAchievements();
            auto it = done.find(id);
            // Not in the map means 0; in the map without a number means complete, 100; otherwise
            // the stored number is used.
            const double percent = it == done.end() ? 0.0 : it->second.value_or(100.0);
            SetRow(row++, fmt::format("{}: {}", d.title, d.unachievedDescription),
                   fmt::format("{:.0f}%", std::clamp(percent, 0.0, 100.0)), percent >= 100.0);
        }
    // Carries on from the first unused row, so with no GameCenter all rows are blanked.
    for (; row < kRows; ++row) SetRow(row, "", "", false);
}

void GamesServiceUI::SetRow(int i, const std::string& left, const std::string& right, bool badge) {
    Transform& root = transform();
    const std::string row = fmt::format("Panel/Rows/Row{}", i);
    // An empty left text hides the whole row, which is how callers clear one.
    SetShown(root, row, !left.empty());
    if (Text* t = TextAt(root, row + "/Left")) t->SetText(left);
    if (Text* t = TextAt(root, row + "/Right")) t->SetText(right);
    SetShown(root, row + "/Badge", badge);
}

void GamesServiceUI::Close() {
    // A second call would log the screen change and destroy the object again.
    if (closing_) return;
    closing_ = true;
    Analytics::OnEnteredScreen(from_, ScreenName(screen_), "none");
    Destroy(&object());
}

// Cleans up here rather than in Close, so it also covers an object destroyed by other means. The
// comparison keeps another screen's reference from being cleared.
void GamesServiceUI::OnDestroy() {
    ReleaseBackKey(this);
    if (CurrentScreen().Get() == this) CurrentScreen() = Ref<GamesServiceUI>();
}

void RegisterGamesServiceType() {
    TypeRegistry::Get().Component<GamesServiceUI>("GamesServiceUI");
}

}  // namespace brisal
