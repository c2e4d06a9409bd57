#include "app/App.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/GameModule.h"
#include "app/TimeServerSetting.h"
#include "platform/PlatformModule.h"
#include "platform/engine/CrashHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/AppShell.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageModule.h"
#include "shared/PlainName.h"

namespace brisal {
namespace {

constexpr float kHeadlessFrameSeconds = 1.f / 60.f;
// Exit codes: 2 is a command line that could not be understood (main); 1 a game that cannot start
// or a screenshot that was not written; 128 + the signal when a headless run was stopped by one.
constexpr int kExitCannotStart = 1;
constexpr int kExitSignalBase = 128;

namespace fs = std::filesystem;

struct RunBounds {
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool Reached(const Engine& e) const {
        return (frames && e.clock().frameCount >= *frames) || (seconds && e.clock().time + 1e-6 >= *seconds);
    }
};

// The data folder is made when it is missing. One that is something else (a file, a pipe) or that
// cannot be made stops the launch with one line, before the log, saves or anything else open in
// it. Empty when the folder will do.
std::string DataDirectoryProblem(const CommandLine& cl, const std::string& dir) {
    const std::string what = cl.dataDir.empty() ? "The data directory " + dir : "--data-dir " + dir;
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::exists(status)) return fs::is_directory(status) ? std::string() : what + ": not a folder";
    if (ec && ec != std::errc::no_such_file_or_directory)
        return what + ": cannot be used (" + ec.message() + ")";
    fs::create_directories(dir, ec);
    if (ec) return what + ": cannot be made (" + ec.message() + ")";
    return {};
}

// Compiled shaders go to the user's cache folder; a run given its own --data-dir keeps everything,
// the cache too, inside that folder.
std::string CacheDirectory(const CommandLine& cl, const std::string& dataDir) {
    if (cl.dataDir.empty())
        if (std::string dir = DefaultCacheDirectory(); !dir.empty()) return dir;
    return dataDir + "/cache";
}

// An installed game reads the assets installed beside it (found from the executable's own folder,
// so the whole prefix may move); a build reads the source tree's.
std::string AssetDirectory(const CommandLine& cl) {
    if (!cl.assetDir.empty()) return cl.assetDir;
    if (const std::string exeDir = ExecutableDirectory(); !exeDir.empty()) {
        std::error_code ec;
        const fs::path installed = (fs::path(exeDir) / BRISAL_INSTALLED_ASSETS).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return BRISAL_ASSET_DIR;
}

// A folder that holds no game (missing, not a folder, unreadable, without the start scene) stops
// the launch with one line, before anything runs. Empty when the folder will do.
std::string AssetProblem(const CommandLine& cl, const std::string& dir) {
    const std::string what = cl.assetDir.empty() ? "The game's asset folder " + dir : "--assets " + dir;
    if (!IsPlainName(cl.scene)) return fmt::format("--scene \"{}\" is not a scene name", cl.scene);
    std::error_code ec;
    const fs::file_status folder = fs::status(dir, ec);
    if (!fs::exists(folder)) return what + ": no such folder";
    if (!fs::is_directory(folder)) return what + ": not a folder";
    const fs::path scene = fs::path(dir) / "Scenes" / (cl.scene + ".json");
    const fs::file_status file = fs::status(scene, ec);
    if (ec == std::errc::permission_denied) return what + ": cannot be read (" + ec.message() + ")";
    if (!fs::is_regular_file(file)) {
        if (cl.scene != "Boot")
            return fmt::format("--scene {}: there is no Scenes/{}.json in {}", cl.scene, cl.scene, dir);
        return what + ": holds no game (no Scenes/Boot.json)";
    }
    if (!std::ifstream(scene)) return fmt::format("{}: Scenes/{}.json cannot be read", what, cl.scene);
    return {};
}

// The level files there are, by id, in order.
std::vector<std::string> LevelIds(const std::string& assetDir) {
    std::vector<std::string> ids;
    for (const fs::path& file : durable::ListFolder(fs::path(assetDir) / "LevelGenerators")) {
        std::error_code ec;
        if (file.extension() == ".json" && IsPlainName(file.stem().string()) && fs::is_regular_file(file, ec))
            ids.push_back(file.stem().string());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A --level that names no level file stops the launch, naming the levels there are.
std::string LevelProblem(const std::string& level, const std::string& assetDir) {
    if (level.empty()) return {};
    const std::vector<std::string> ids = LevelIds(assetDir);
    if (std::find(ids.begin(), ids.end(), level) != ids.end()) return {};
    const std::string shown = level.size() > 64 ? level.substr(0, 64) + "..." : level;
    if (ids.empty())
        return fmt::format("--level {}: there are no levels in {}/LevelGenerators", shown, assetDir);
    return fmt::format("--level {}: no such level; the levels are {}", shown, fmt::join(ids, ", "));
}

// A screenshot that cannot be written fails the launch now, not after the whole run has been drawn.
std::string ScreenshotProblem(const std::string& file) {
    if (file.empty()) return {};
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "--screenshot " + file + ": not a file that can be written";
    const bool existed = fs::exists(status);
    // Appending opens without changing an existing file; a probe made here is removed again.
    const bool writable = static_cast<bool>(std::ofstream(file, std::ios::app | std::ios::binary));
    const int error = errno;
    if (!writable) return "--screenshot " + file + ": cannot be written (" + std::strerror(error) + ")";
    if (!existed) fs::remove(file, ec);
    return {};
}

// Ctrl-C or a stop from a service manager ends a headless run as its bounds would: the frame in
// hand finishes, then the save is written on the way out. A second signal acts as usual.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

class StopSignals {
public:
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// After the first frame: a start scene that loaded nothing leaves nothing to run.
bool StartSceneBuilt(Engine& engine, const std::string& scene) {
    const Scene* active = engine.scenes().GetActiveScene();
    if (active && active->rootCount() > 0) return true;
    Log::Error("The start scene \"{}\" built nothing (see the lines above); there is nothing to run", scene);
    return false;
}

// Each launch flies another corridor; the log names the seed so that a run can be flown again.
std::uint32_t ChooseSeed(const CommandLine& cl) {
    if (cl.seed) return *cl.seed;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

bool SaveScreenshot(Engine& engine, const std::string& file) {
    RenderSystem* rs = engine.GetSystem<RenderSystem>();
    if (!rs || rs->renderer().IsNull() || !rs->renderer().SaveScreenshotPng(file)) {
        Log::Error("Screenshot: could not write {}", file);
        return false;
    }
    return true;
}

// Shows the frame just drawn. The screenshot is read before presenting: afterwards the back
// buffer's contents are undefined.
struct Presenter {
    Window* window = nullptr;
    std::string screenshot;
    bool screenshotOk = true;
    void Present(Engine& engine, const RunBounds& bounds) {
        const bool last =
            engine.QuitRequested() || bounds.Reached(engine) || (window && window->QuitRequested());
        if (last && !screenshot.empty()) {
            screenshotOk = SaveScreenshot(engine, screenshot);
            screenshot.clear();
        }
        if (window) window->SwapBuffers();
    }
};

// Both loops return false when the start scene left nothing to run.
bool RunHeadless(Engine& engine, Presenter& presenter, const CommandLine& cl, const RunBounds& bounds) {
    const auto start = std::chrono::steady_clock::now();
    while (!engine.QuitRequested() && !bounds.Reached(engine) && !g_stopSignal) {
        engine.Step(kHeadlessFrameSeconds);
        if (engine.clock().frameCount == 1 && !StartSceneBuilt(engine, cl.scene)) return false;
        presenter.Present(engine, bounds);
        if (cl.realtime) {
            const auto due = start + std::chrono::duration<double>(engine.clock().unscaledTime);
            std::this_thread::sleep_until(due);
        }
    }
    return true;
}

// The loop is the platform's (a callback per browser frame in a page): `after` gets whether the
// start scene left something to run, once the loop is over.
void RunWindowed(Engine& engine, Window& window, Presenter& presenter, const CommandLine& cl,
                 const RunBounds& bounds, std::function<void(bool)> after) {
    struct State {
        std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
        std::vector<InputEvent> events;
        bool ran = true;
    };
    auto state = std::make_shared<State>();
    auto frame = [&engine, &window, &presenter, &cl, &bounds, state] {
        if (engine.QuitRequested() || window.QuitRequested() || bounds.Reached(engine)) return false;
        state->events.clear();
        window.PollEvents(state->events);
        for (const InputEvent& e : state->events) Input().Queue(e);
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - state->last).count();
        state->last = now;
        // A page's run bounded by frames steps as a headless run does: its frame N is the
        // desktop's frame N, whatever the browser's pace.
        if (FrameLoopReturnsEarly() && bounds.frames) dt = kHeadlessFrameSeconds;
        if (window.IsPaused()) {
            // Minimised or in the background: the game stands still.
            if (!FrameLoopReturnsEarly()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        SetScreenSize(engine, window.DrawableWidth(), window.DrawableHeight());
        engine.Step(dt);
        if (engine.clock().frameCount == 1 && !StartSceneBuilt(engine, cl.scene)) return state->ran = false;
        presenter.Present(engine, bounds);
        return true;
    };
    RunFrameLoop(frame, [state, after = std::move(after)] { after(state->ran); });
}

// The game's window; none for a headless run, asked for or because no display shows a window.
std::unique_ptr<Window> OpenWindow(const CommandLine& cl, const std::string& dataDir) {
    if (cl.headless) return nullptr;
    WindowOptions wo;
    wo.fullscreen = cl.fullscreen;
    wo.width = cl.windowWidth;
    wo.height = cl.windowHeight;
    wo.gamepadMappingFiles = {dataDir + "/gamecontrollerdb.txt"};
    auto window = std::make_unique<Window>(wo);
    if (window->NoDisplay()) {
        // An invisible window would run for ever with nobody to close it.
        Log::Warning(
            "No display: SDL's \"{}\" video driver shows no window; running headless, as --headless does",
            window->VideoDriver());
        return nullptr;
    }
    if (!window->HasContext()) {
        Log::Warning("No window could be opened; running headless, as --headless does");
        return nullptr;
    }
    return window;
}

// A screenshot needs real frames: without a window they are drawn offscreen.
std::unique_ptr<Window> OpenScreenshotTarget(const CommandLine& cl) {
    if (cl.screenshot.empty()) return nullptr;
    WindowOptions wo;
    wo.offscreen = true;
    wo.width = cl.windowWidth;
    wo.height = cl.windowHeight;
    auto offscreen = std::make_unique<Window>(wo);
    if (offscreen->HasContext()) return offscreen;
    Log::Error("Screenshot: no offscreen OpenGL ES context; {} will not be written", cl.screenshot);
    return nullptr;
}

}  // namespace

int RunApp(const CommandLine& cl) {
    CrashHandler::Install();
    const std::string dataDir = cl.dataDir.empty() ? DefaultDataDirectory() : cl.dataDir;
    if (const std::string problem = DataDirectoryProblem(cl, dataDir); !problem.empty()) {
        Log::Error("{}", problem);
        return kExitCannotStart;
    }
    Log::OpenFile(dataDir + "/brisal.log");
    Log::Info("Brisal {} starting; data directory {}", BRISAL_VERSION, dataDir);
    for (const std::string& note : cl.notes) Log::Warning("{}", note);
    const std::string assetDir = AssetDirectory(cl);
    std::string problem = AssetProblem(cl, assetDir);
    if (problem.empty()) problem = LevelProblem(cl.level, assetDir);
    if (problem.empty()) problem = ScreenshotProblem(cl.screenshot);
    if (!problem.empty()) {
        Log::Error("{}", problem);
        Log::OpenFile("");
        return kExitCannotStart;
    }
    Log::Info("Assets from {}", assetDir);
    const std::string cacheDir = CacheDirectory(cl, dataDir);

    std::unique_ptr<Window> window = OpenWindow(cl, dataDir);
    if (window) window->SetIcon(Image::LoadPng(assetDir + "/UI/WindowIcon.png"));
    const bool headless = !window;
    SetShellHeadless(headless);
    std::unique_ptr<Window> offscreen = headless ? OpenScreenshotTarget(cl) : nullptr;
    Window* drawTarget = window ? window.get() : offscreen.get();

    EngineOptions eo;
    eo.assetDir = assetDir;
    eo.seed = ChooseSeed(cl);
    Log::Info("Random seed: {}", eo.seed);
    int exitCode = 0;
    {
        Engine engine(eo);
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(engine, dataDir);
        InstallPlatformSystems(engine,
                               PlatformSetup{headless, drawTarget, cl.quality.value_or(-1), cacheDir});
        InstallGameLayers(engine);
        ApplyTimeServerSetting(cl, headless);
        ConfigureGame(engine, cl);
        if (window) {
            window->onEnterBackground = [] { GameEnteredBackground(); };
        }

        engine.scenes().LoadScene(cl.scene);
        RunBounds bounds{cl.frames, cl.seconds};
        if (!cl.frames && !cl.seconds && headless && !cl.autoplay) {
            Log::Info("Headless run without --frames or --seconds: stopping after 600 frames");
            bounds.frames = 600;
        }
        Presenter presenter{drawTarget, drawTarget ? cl.screenshot : std::string()};
        std::optional<StopSignals> stopSignals;
        if (headless) stopSignals.emplace();  // a window hears them as a quit
        // Everything after the loop; in a page it runs from the last frame (RunFrameLoop).
        auto finish = [&](bool ran) {
            if (!ran) {
                exitCode = kExitCannotStart;
                return;
            }
            if (const int signal = g_stopSignal) {
                Log::Warning("Stopping on signal {} ({}); saving first", signal, strsignal(signal));
                GameEnteredBackground();
            }

            exitCode = FinishGame(engine, cl);
            if (g_stopSignal) exitCode = kExitSignalBase + g_stopSignal;
            if (!presenter.screenshot.empty())
                presenter.screenshotOk = SaveScreenshot(engine, presenter.screenshot);
            if (!presenter.screenshotOk && exitCode == 0) exitCode = 1;
            Log::Info("Stopped after {} frames, {:.2f} s of game time", engine.clock().frameCount,
                      engine.clock().time);
        };
        if (window)
            RunWindowed(engine, *window, presenter, cl, bounds, finish);
        else
            finish(RunHeadless(engine, presenter, cl, bounds));
    }
    Log::OpenFile("");
    return exitCode;
}

}  // namespace brisal
