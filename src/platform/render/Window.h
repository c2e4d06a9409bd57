#pragma once
// The game's window and its OpenGL ES 3.0 context (SDL2). It is resizable and HiDPI aware, can go
// fullscreen (F11 or the constructor flag), reports when the game should pause (minimised, or the
// app sent to the background, when onEnterBackground lets the game save) and turns SDL's events
// into the raw input records of platform/input.
//
// Offscreen (screenshots, tests, machines without a display): SDL's "offscreen" video driver is
// tried first; when it cannot give a GL context, an EGL pbuffer on Mesa's surfaceless platform is
// used instead, with no events.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace brisal {

struct Image;

struct WindowOptions {
    std::string title = "Brisal";
    int width = 1280;  // window size in screen units (the drawable may be larger on HiDPI screens)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool offscreen = false;  // no visible window; rendering still works
    // Game-controller mapping files read at start when they exist (GamepadMappings.h), before the
    // one the SDL_GAMECONTROLLERCONFIG_FILE environment variable names, which wins where both map
    // the same pad.
    std::vector<std::string> gamepadMappingFiles;
};

class Window {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when no GL context could be made (one log line says why); the game then runs headless.
    bool HasContext() const;
    bool IsOffscreen() const;
    // No display: SDL fell back to its "offscreen" or "dummy" video driver, which shows nothing, so
    // no window was made (HasContext is false). Never true for an offscreen window.
    bool NoDisplay() const;
    // The video driver SDL chose ("x11", "wayland", "offscreen", ...); empty if SDL video did not start.
    const std::string& VideoDriver() const;
    // How the context was made: "sdl", "sdl-offscreen", "egl-pbuffer" or "none".
    const std::string& Backend() const;

    // Appends this frame's input; handles window, app and quit events itself.
    void PollEvents(std::vector<InputEvent>& out);
    void SwapBuffers();

    // Pixels the renderer draws into (window size times the display's density).
    int DrawableWidth() const;
    int DrawableHeight() const;

    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    // The picture the desktop shows for the window (title bar, task switcher). False, after a log
    // line, when the window has none to set (offscreen, no display) or SDL refuses it.
    bool SetIcon(const Image& icon);

    // Minimised or in the background: the game loop stops stepping until this clears.
    bool IsPaused() const;
    bool QuitRequested() const;
    void RequestQuit();

    // Runs when the app is about to go to the background or be terminated (the game saves here).
    std::function<void()> onEnterBackground;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brisal
