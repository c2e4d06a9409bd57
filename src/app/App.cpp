#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/GameModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/PlatformModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/render/Window.h"
#include "platform/services/AppShell.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageModule.h"

namespace brisal {
namespace {

constexpr float kHeadlessFrameSeconds = 1.f / 60.f;

struct RunBounds {
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool Reached(const Engine& e) const {
        return (frames && e.clock().frameCount >= *frames) || (seconds && e.clock().time + 1e-6 >= *seconds);
    }
};

std::string PrepareDataDirectory(const CommandLine& cl) {
    std::string dir = cl.dataDir.empty() ? DefaultDataDirectory() : cl.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    Log::OpenFile(dir + "/brisal.log");
    return dir;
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
        const bool last = engine.QuitRequested() || bounds.Reached(engine) || (window && window->QuitRequested());
        if (last && !screenshot.empty()) {
            screenshotOk = SaveScreenshot(engine, screenshot);
            screenshot.clear();
        }
        if (window) window->SwapBuffers();
    }
};

void RunHeadless(Engine& engine, Presenter& presenter, const CommandLine& cl, const RunBounds& bounds) {
    const auto start = std::chrono::steady_clock::now();
    while (!engine.QuitRequested() && !bounds.Reached(engine)) {
        engine.Step(kHeadlessFrameSeconds);
        presenter.Present(engine, bounds);
        if (cl.realtime) {
            const auto due = start + std::chrono::duration<double>(engine.clock().unscaledTime);
            std::this_thread::sleep_until(due);
        }
    }
}

void RunWindowed(Engine& engine, Window& window, Presenter& presenter, const RunBounds& bounds) {
    auto last = std::chrono::steady_clock::now();
    std::vector<InputEvent> events;
    InputModule& input = Input();
    while (!engine.QuitRequested() && !window.QuitRequested() && !bounds.Reached(engine)) {
        events.clear();
        window.PollEvents(events);
        for (const InputEvent& e : events) {
            if (e.type == InputEventType::KeyDown && e.key == keys::kF11) window.ToggleFullscreen();
            input.Queue(e);
        }
        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (window.IsPaused()) {
            // Minimised or in the background: the game stands still.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        SetScreenSize(engine, window.DrawableWidth(), window.DrawableHeight());
        engine.Step(dt);
        presenter.Present(engine, bounds);
    }
}

}  // namespace

int RunApp(const CommandLine& cl) {
    const std::string dataDir = PrepareDataDirectory(cl);
    Log::Info("Brisal {} starting; data directory {}", BRISAL_VERSION, dataDir);

    std::unique_ptr<Window> window;
    bool headless = cl.headless;
    if (!headless) {
        WindowOptions wo;
        wo.fullscreen = cl.fullscreen;
        window = std::make_unique<Window>(wo);
        if (!window->HasContext() || window->IsOffscreen()) {
            Log::Warning("No display could be opened; running headless");
            window.reset();
            headless = true;
        }
    }
    SetShellHeadless(headless);
    // A screenshot needs real frames: without a display they are drawn offscreen.
    std::unique_ptr<Window> offscreen;
    if (!window && !cl.screenshot.empty()) {
        WindowOptions wo;
        wo.offscreen = true;
        offscreen = std::make_unique<Window>(wo);
        if (!offscreen->HasContext()) {
            Log::Error("Screenshot: no offscreen OpenGL ES context; {} will not be written", cl.screenshot);
            offscreen.reset();
        }
    }
    Window* drawTarget = window ? window.get() : offscreen.get();

    EngineOptions eo;
    eo.assetDir = cl.assetDir;
    eo.seed = cl.seed;
    int exitCode = 0;
    {
        Engine engine(eo);
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallStorage(engine, dataDir);
        InstallPlatformSystems(engine,
                               PlatformSetup{headless, drawTarget, cl.quality.value_or(-1), dataDir + "/cache"});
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
        if (window) RunWindowed(engine, *window, presenter, bounds);
        else RunHeadless(engine, presenter, cl, bounds);

        exitCode = FinishGame(engine, cl);
        if (!presenter.screenshot.empty()) presenter.screenshotOk = SaveScreenshot(engine, presenter.screenshot);
        if (!presenter.screenshotOk && exitCode == 0) exitCode = 1;
        Log::Info("Stopped after {} frames, {:.2f} s of game time", engine.clock().frameCount, engine.clock().time);
    }
    Log::OpenFile("");
    return exitCode;
}

}  // namespace brisal
