// Runs the real binary the way a player or CI would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "app/GameModule.h"
#include "persistence/SaveDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/StorageModule.h"

namespace brisal {
namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

// env: variable settings put before the command ("SDL_VIDEODRIVER=dummy").
RunResult RunBrisal(const std::string& args, const std::string& env = {}) {
    const std::string cmd = env + " " + std::string(BRISAL_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppRun, HeadlessFramesExitsCleanlyAndWritesTheLogFile) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult r = RunBrisal("--headless --frames 100 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Stopped after 100 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/brisal.log"));
    std::filesystem::remove_all(dir);
}

// The seed of a launch, from its "Random seed: N" line; empty when there is none.
std::string SeedOf(const RunResult& r) {
    const std::string marker = "Random seed: ";
    const size_t at = r.output.find(marker);
    if (at == std::string::npos) return {};
    const size_t start = at + marker.size();
    return r.output.substr(start, r.output.find('\n', start) - start);
}

// Each launch is seeded from the clock and says with what; --seed repeats a run.
TEST(AppRun, EachLaunchNamesItsSeedAndTheFlagChoosesIt) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult a = RunBrisal("--headless --frames 1 --data-dir " + dir);
    const RunResult b = RunBrisal("--headless --frames 1 --data-dir " + dir);
    const RunResult chosen = RunBrisal("--headless --frames 1 --seed 4242 --data-dir " + dir);
    ASSERT_FALSE(SeedOf(a).empty()) << a.output;
    EXPECT_NE(SeedOf(a), SeedOf(b));
    EXPECT_EQ(SeedOf(chosen), "4242") << chosen.output;
    std::filesystem::remove_all(dir);
}

TEST(AppRun, HelpVersionAndBadFlags) {
    EXPECT_EQ(RunBrisal("--help").exitCode, 0);
    const RunResult v = RunBrisal("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.output.find("brisal "), std::string::npos);
    const RunResult bad = RunBrisal("--frames");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.output, "brisal: --frames needs a value\nTry 'brisal --help' for more information.\n");
}

// A launch that cannot run the game stops before anything runs, with one line and exit code 1: no
// run is flown, so the autopilot prints no summary and no frames are counted.
TEST(AppRun, ALaunchWithNothingToRunStopsAtOnceWithOneLine) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const std::string broken = testing::MakeTempDir("brisal-assets-");
    std::filesystem::create_directories(broken + "/Scenes");
    std::ofstream(broken + "/Scenes/Boot.json") << "{ not a scene";
    struct Case {
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"--assets /nonexistent/brisal-assets", "--assets /nonexistent/brisal-assets: no such folder"},
        {"--assets /etc", "--assets /etc: holds no game (no Scenes/Boot.json)"},
        {"--assets /dev/null", "--assets /dev/null: not a folder"},
        {"--scene NoSuchScene", "--scene NoSuchScene: there is no Scenes/NoSuchScene.json in "},
        {"--scene ../Boot", "--scene \"../Boot\" is not a scene name"},
        {"--screenshot /nonexistent/shot.png", "--screenshot /nonexistent/shot.png: cannot be written"},
        {"--screenshot " + dir, "--screenshot " + dir + ": not a file that can be written"},
        {"--assets " + broken, "The start scene \"Boot\" built nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = RunBrisal("--headless --autoplay --seconds 5 --data-dir " + dir + " " + c.args);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Autoplay:"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Stopped after"), std::string::npos) << r.output;
        // The broken scene's loader names the file and what is wrong with it, on lines of its own.
        if (c.args.find(broken) == std::string::npos) {
            EXPECT_EQ(Occurrences(r.output, "[error]"), 1) << r.output;
        }
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(broken);
}

// Without a display SDL opens its "offscreen" or "dummy" video driver, which shows nothing: the game
// says so and runs as --headless does instead of an invisible window that never ends.
TEST(AppRun, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        const std::string dir = testing::MakeTempDir("brisal-run-");
        const RunResult r =
            RunBrisal("--frames 5 --data-dir " + dir, std::string("SDL_VIDEODRIVER=") + driver);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("running headless, as --headless does"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Stopped after 5 frames"), std::string::npos) << r.output;
        std::filesystem::remove_all(dir);
    }
}

// A headless run stopped by Ctrl-C or a service manager's stop writes the save first and exits
// with 128 + the signal.
TEST(AppRun, AHeadlessRunStopsOnInterruptAndTerminateAfterSaving) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::string dir = testing::MakeTempDir("brisal-run-");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            execl(BRISAL_BINARY, BRISAL_BINARY, "--headless", "--realtime", "--seconds", "120", "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string log = dir + "/brisal.log";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadFile(log).find("Began boot sequence") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, signal);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() >= deadline) kill(pid, SIGKILL), waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const std::string text = ReadFile(log);
        const size_t stopping = text.find("Stopping on signal " + std::to_string(signal));
        ASSERT_NE(stopping, std::string::npos) << text;
        EXPECT_NE(text.find("SaveDataManager::Save", stopping), std::string::npos) << text;
        std::filesystem::remove_all(dir);
    }
}

// The autopilot's summary names the level it flew.
TEST(AppRun, AutoplayFliesTheNamedLevel) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult r = RunBrisal("--headless --autoplay --seconds 4 --level generator_1 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string summary = "Autoplay: level generator_1, distance ";
    const size_t at = r.output.find(summary);
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_GT(std::stof(r.output.substr(at + summary.size())), 10.f) << r.output;
    std::filesystem::remove_all(dir);
}

// Every kind of command line and the exit code it ends with: 2 for flags that cannot be understood
// (nothing else happens), 1 for a launch that cannot run (one line, nothing is flown and no log
// or save is opened in a data folder that cannot hold them), 0 for a run. The line is the one the
// launch must print.
TEST(AppRun, EveryKindOfCommandLineEndsWithItsExitCode) {
    const std::string root = testing::MakeTempDir("brisal-cli-");
    const std::string dir = root + "/data";
    const std::string file = root + "/a-file";
    const std::string fifo = root + "/a-fifo";
    const std::string longName = root + "/" + std::string(300, 'x');
    std::ofstream(file) << "not a folder";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string args;
        int exitCode;
        std::string line;
    };
    const std::string run = "--headless --frames 2 ";
    const std::string inDir = " --data-dir " + dir;
    const Case cases[] = {
        {"--help", 0, "Usage: brisal"},
        {"--version", 0, "brisal "},
        {run + inDir, 0, "Stopped after 2 frames"},
        {run + "--level generator_2" + inDir, 0, "Stopped after 2 frames"},
        {run + "--autoplay-continue" + inDir, 0, "--autoplay-continue has no effect without --autoplay"},
        {run + "--seconds 0" + inDir, 0, "Stopped after 0 frames"},
        {run + "--seconds inf" + inDir, 2, "brisal: --seconds needs a finite number >= 0"},
        {run + "--seconds nan" + inDir, 2, "brisal: --seconds needs a finite number >= 0"},
        {run + "--seconds -3" + inDir, 2, "brisal: --seconds needs a finite number >= 0"},
        {run + "--frames 2x" + inDir, 2, "brisal: --frames needs a whole number >= 0"},
        {run + "--frames 99999999999999999999" + inDir, 2, "brisal: --frames needs a whole number >= 0"},
        {run + "--quality 6" + inDir, 2, "brisal: --quality needs a whole number 0 to 5"},
        {run + "--seed 4294967296" + inDir, 2, "brisal: --seed needs a whole number 0 to 4294967295"},
        {run + "--level ''" + inDir, 2, "brisal: --level needs a value, not an empty one"},
        {run + "--data-dir ''", 2, "brisal: --data-dir needs a value, not an empty one"},
        {run + "--screenshot ''" + inDir, 2, "brisal: --screenshot needs a value, not an empty one"},
        {run + "--assets ''" + inDir, 2, "brisal: --assets needs a value, not an empty one"},
        {run + "--scene ''" + inDir, 2, "brisal: --scene needs a value, not an empty one"},
        {run + "--level --autoplay" + inDir, 2, "brisal: --level needs a value before --autoplay"},
        {run + "--autoplay-loop 3" + inDir, 2, "brisal: --autoplay-loop needs --autoplay"},
        {run + "--autoplay --autoplay-loop 0" + inDir, 2,
         "brisal: --autoplay-loop needs a whole number >= 1"},
        {run + "--bogus" + inDir, 2, "brisal: unknown flag --bogus"},
        {run + "--level generator_9" + inDir, 1,
         "--level generator_9: no such level; the levels are generator_0, generator_1, generator_2, "
         "generator_3, "
         "generator_7, generator_test"},
        {run + "--level ../Scenes/Boot" + inDir, 1, "--level ../Scenes/Boot: no such level; the levels are "},
        {run + "--level Generator_0" + inDir, 1, "--level Generator_0: no such level; the levels are "},
        {run + "--data-dir " + file, 1, "--data-dir " + file + ": not a folder"},
        {run + "--data-dir " + fifo, 1, "--data-dir " + fifo + ": not a folder"},
        {run + "--data-dir " + file + "/below", 1,
         "--data-dir " + file + "/below: cannot be used (Not a directory)"},
        {run + "--data-dir " + longName, 1,
         "--data-dir " + longName + ": cannot be used (File name too long)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A pipe opened for the log would block the launch for ever.
        const RunResult r = RunBrisal(c.args, "timeout 60");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        if (c.exitCode == 2) {
            EXPECT_EQ(r.output, c.line + "\nTry 'brisal --help' for more information.\n");
            continue;
        }
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        if (c.exitCode == 0) continue;
        EXPECT_EQ(r.output.find("Began boot sequence"), std::string::npos) << r.output;
        EXPECT_EQ(Occurrences(r.output, "[error]"), 1) << r.output;
    }
    EXPECT_EQ(ReadFile(file), "not a folder");
    std::filesystem::remove_all(root);
}

// A data directory whose bank holds coins, as that of a player who has played before.
void SeedBank(const std::string& dir, int coins) {
    Engine engine;
    RegisterPlatformTypes();
    RegisterGameTypes();
    InstallStorage(engine, dir);
    InstallPlatformSystems(engine, PlatformSetup{});
    InstallGameLayers(engine);
    engine.scenes().LoadScene("Boot");
    for (int i = 0; i < 10; ++i) engine.Step(1.f / 60.f);
    SaveDataManager::AddCoins(coins, "Test");
    SaveDataManager::Get()->Save();
}

// With --autoplay-continue the bot pays for a continue after each death while the bank holds the
// price and flies on: the run lasts the seconds asked for and the summary counts more than one
// death. The bot collects upgrades on its way and lives longer with them, so the run is long
// enough for a second death.
TEST(AppRun, AutoplayContinueFliesOnAfterEachDeath) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    SeedBank(dir, 5000);
    const RunResult r = RunBrisal(
        "--headless --autoplay --autoplay-continue --seconds 240 --seed 1 --level generator_0"
        " --data-dir " +
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string deaths = ", deaths ";
    const size_t at = r.output.find("Autoplay: level generator_0, distance ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const size_t d = r.output.find(deaths, at);
    ASSERT_NE(d, std::string::npos) << r.output;
    EXPECT_GT(std::stoi(r.output.substr(d + deaths.size())), 1) << r.output.substr(at, 200);
    EXPECT_NE(r.output.find(", 240.00 s, "), std::string::npos) << r.output.substr(at, 200);
    EXPECT_NE(r.output.find("Event: OnCoinsContinue"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Without the continue the bot lets the countdown run out after the first death, presses through
// the game-over pages and stops once the run has left the level; the summary names the coins the
// run banked.
TEST(AppRun, AutoplayWalksTheEndOfTheRunAndNamesTheCoinsBanked) {
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult r =
        RunBrisal("--headless --autoplay --seconds 600 --seed 13 --level generator_0 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const size_t at = r.output.find("Autoplay: level generator_0, distance ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string summary = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_NE(summary.find(", deaths 1, "), std::string::npos) << summary;
    EXPECT_NE(summary.find(", coins banked "), std::string::npos) << summary;
    EXPECT_NE(r.output.find("Event: OnEnteredScreen: GAMEOVER_CHALLENGES"), std::string::npos);
    // The wheel is due after the first run: the run leaves for it.
    EXPECT_NE(r.output.find("Leaving the run for FortuneWheel (1 plays since the fortune wheel)"),
              std::string::npos);
    std::filesystem::remove_all(dir);
}

// An installed copy carries its assets (with its fonts), desktop entry, icons, description and
// manual page under the prefix, reads the assets from there wherever it is started from and
// wherever the prefix has moved to, and its menu entry starts it by its full path (quoted, as the
// desktop entry's rules want for a path with a space).
TEST(AppRun, AnInstalledCopyRunsFromItsPrefix) {
    const std::string root = testing::MakeTempDir("brisal-install-");
    const std::string installed = root + "/game prefix";
    const std::string install = std::string(BRISAL_CMAKE) + " --install " + BRISAL_BUILD_DIR + " --prefix '" +
                                installed + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    for (const char* file :
         {"bin/brisal", "share/brisal/assets/Scenes/Boot.json", "share/applications/brisal.desktop",
          "share/icons/hicolor/scalable/apps/brisal.svg", "share/icons/hicolor/256x256/apps/brisal.png",
          "share/metainfo/example.brisal.Brisal.metainfo.xml", "share/man/man6/brisal.6",
          "share/brisal/assets/Fonts/DejaVuSans.ttf", "share/brisal/assets/Fonts/DejaVuSans-Bold.ttf",
          "share/brisal/assets/Fonts/LICENSE"})
        EXPECT_TRUE(std::filesystem::exists(installed + "/" + file)) << file;
    std::ifstream desktop(installed + "/share/applications/brisal.desktop");
    std::string line, exec;
    while (std::getline(desktop, line))
        if (line.starts_with("Exec=")) exec = line;
    EXPECT_EQ(exec, "Exec=\"" + installed + "/bin/brisal\"");

    const std::string moved = root + "/moved";
    std::filesystem::rename(installed, moved);
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const std::string cmd =
        "cd / && " + moved + "/bin/brisal --headless --frames 3 --data-dir " + dir + " 2>&1";
    std::string output;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
        EXPECT_EQ(pclose(p), 0) << output;
    }
    EXPECT_NE(output.find("Assets from " + moved + "/share/brisal/assets"), std::string::npos) << output;
    EXPECT_NE(output.find("Stopped after 3 frames"), std::string::npos) << output;
    EXPECT_EQ(output.find("UI font"), std::string::npos) << "the installed fonts draw the text:\n" << output;
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(dir);
}

// On a fresh save the autopilot plays the tutorial through its stages, then the first real run,
// the same frame for frame each time; --skip-tutorial flies straight into the corridor.
TEST(AppRun, AutoplayOnAFreshSavePlaysTheTutorialThenARealRun) {
    std::string summaries[2];
    for (std::string& summary : summaries) {
        const std::string dir = testing::MakeTempDir("brisal-run-");
        const RunResult r = RunBrisal("--headless --autoplay --seed 7 --frames 1700 --data-dir " + dir);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("[info] Tutorial \"basics\": stage 7 done (TapAnywhere)"), std::string::npos)
            << r.output;
        const auto at = r.output.find("\nAutoplay: ");
        ASSERT_NE(at, std::string::npos) << r.output;
        summary = r.output.substr(at + 1, r.output.find('\n', at + 1) - at - 1);
        EXPECT_NE(summary.find("level generator_0"), std::string::npos) << summary;
        EXPECT_NE(summary.find(", tutorial basics"), std::string::npos) << summary;
        std::filesystem::remove_all(dir);
    }
    EXPECT_EQ(summaries[0], summaries[1]);
    const std::string dir = testing::MakeTempDir("brisal-run-");
    const RunResult skipped =
        RunBrisal("--headless --autoplay --skip-tutorial --seed 7 --frames 200 --data-dir " + dir);
    EXPECT_EQ(skipped.output.find("Tutorial \"basics\" starts"), std::string::npos) << skipped.output;
    EXPECT_NE(skipped.output.find("Loading Level: generator_0"), std::string::npos) << skipped.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brisal
