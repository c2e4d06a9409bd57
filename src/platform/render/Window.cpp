/*
 * Opens a surface with an OpenGL ES context and turns SDL's events into the engine's input events.
 * The constructor tries SDL first and, for offscreen use only, falls back to a bare EGL context;
 * when both fail the object still exists, without a context. After that the caller polls, draws
 * and swaps each frame. Polling translates every waiting event, which either appends input or
 * changes the quit and pause flags, and then lets the fullscreen switch check whether its last
 * request took effect. Mouse and touch share one form: finger ids and positions in drawable pixels
 * from the bottom-left.
 */
#include "platform/render/Window.h"

#include <EGL/egl.h>
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/input/GamepadMappings.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/render/FullscreenSwitch.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenGlContext.h"

namespace brisal {

// Once the constructor returns, either window and context are both set, or offscreen is, or none
// of them. The pointers are raw SDL handles, released by CloseSdl.
struct Window::Impl {
    WindowOptions options;
    std::string backend = "none";
    std::string driver;  // the video driver SDL chose; empty when SDL video did not start
    bool noDisplay = false;
    bool sdlVideo = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<OffscreenGlContext> offscreen;
    SDL_GameController* controller = nullptr;
    // Filled only when OpenSdl succeeds. Apply reads it without a check, so its callers test it
    // first.
    std::optional<FullscreenSwitch> fullscreen;
    // Kept apart from background because different events clear them: a restored window must not
    // end a pause that the system began by sending the app to the background.
    bool minimised = false;
    bool background = false;
    bool quit = false;
    bool mouseDown = false;
    // SDL finger ids are arbitrary and may be 0, which is the mouse; each touch gets its own id from 1.
    std::unordered_map<SDL_FingerID, std::int64_t> fingers;
    // Counts up for the life of the window. CancelTouches empties the map but leaves this alone,
    // so a new touch cannot be taken for a cancelled one.
    std::int64_t nextFinger = 1;

    bool OpenSdl();
    void CloseSdl();
    void OpenController();
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out, Window& owner);
    void TranslateWindowEvent(const SDL_WindowEvent& e, std::vector<InputEvent>& out);
    void CancelTouches(std::vector<InputEvent>& out);
    void EnterBackground(Window& owner, std::vector<InputEvent>& out);
    std::pair<float, float> MouseToPixels(int x, int y) const;
    std::pair<int, int> Drawable() const;
    std::pair<float, float> Density() const;
    void Apply(FullscreenSwitch::Request request);
    void FollowFullscreen();
};

namespace {

double SecondsNow() {
    return double(SDL_GetTicks64()) / 1000.0;
}

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these values;
// set later they would not change the existing window.
void SetGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The left mouse button passes finger 0 here, so the receiver handles it like a touch.
InputEvent Touch(InputEventType type, std::int64_t finger, float x, float y) {
    InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

// Returns true only with a window, a current context and the fullscreen switch in place. A false
// return may leave SDL half open, and the constructor then calls CloseSdl. The hints come first
// because SDL reads several of them while its subsystems start.
bool Window::Impl::OpenSdl() {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // ES contexts through EGL on every desktop driver, as on the phone; touches are not mice.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // With either of these on, one press could arrive both as a finger and as a mouse button, and
    // the game would see two touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On Android this delivers the back button as a key event instead of letting the system act on
    // it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL would read the file the environment names itself, whatever its size; the game reads it
    // (bounded) once the subsystem runs.
    const char* envMappings = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    // SDL_getenv returns null for an unset variable, and a std::string cannot be built from null.
    const std::string envMappingFile = envMappings ? envMappings : "";
    // A plain SDL_SetHint gives way to an environment variable of the hint's own name, so override
    // priority is needed here.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Window: SDL video could not start: {}", SDL_GetError());
        return false;
    }
    sdlVideo = true;
    // Mappings are loaded before OpenController looks for pads, since SDL counts a joystick as a
    // game controller only when it has a mapping for it.
    for (const std::string& file : options.gamepadMappingFiles) LoadGamepadMappings(file);
    if (!envMappingFile.empty()) LoadGamepadMappings(envMappingFile);
    const char* current = SDL_GetCurrentVideoDriver();
    driver = current ? current : "";
    // Without a display SDL falls back to drivers that show nothing; a window there would be
    // invisible, so none is made (nor a GL context for it).
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        noDisplay = true;
        return false;
    }
    SetGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        Log::Warning("Window: SDL could not open a {}x{} GL window: {}", options.width, options.height,
                     SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Warning("Window: SDL could not create an OpenGL ES 3.0 context: {}", SDL_GetError());
        return false;
    }
    // The context has to be current for the swap interval below, and for Drawable, which asks EGL
    // about the current surface.
    SDL_GL_MakeCurrent(window, context);
    // Missing vsync is only logged; the window works without it.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info("Window: vsync not available: {}", SDL_GetError());
    // Asks the window what it became instead of trusting the option.
    const bool startedFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const auto [surfaceWidth, surfaceHeight] = Drawable();
    // The requested size goes in as the windowed one even when starting fullscreen, so that
    // leaving fullscreen later has a size to restore.
    fullscreen.emplace(WindowSize{options.width, options.height}, startedFullscreen, SecondsNow(),
                       WindowSize{surfaceWidth, surfaceHeight});
    backend = options.offscreen ? "sdl-offscreen" : "sdl";
    OpenController();
    return true;
}

// Copes with any half-open state and with being called twice, as happens when the constructor
// fails and the destructor follows: each handle is tested and then cleared. The context goes
// before its window, and the sdlVideo flag keeps the subsystem quit paired with one successful
// start.
void Window::Impl::CloseSdl() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    sdlVideo = false;
}

// Holds one gamepad at a time: the first that opens wins, and one that fails to open is passed
// over for the next. With a pad already held it does nothing, so repeated device events are
// harmless.
void Window::Impl::OpenController() {
    if (controller) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) {
            Log::Info("Window: gamepad '{}' connected", SDL_GameControllerName(controller));
            return;
        }
    }
}

// The surface's real size, as EGL has it. SDL's own figure is what it asked of the window system:
// on a display without a window manager a fullscreen request leaves the window as it was while
// SDL reports the display's size, and drawing at that size would crop the picture.
std::pair<int, int> Window::Impl::Drawable() const {
    if (offscreen) return {offscreen->Width(), offscreen->Height()};
    int w = 0, h = 0;
    if (!window) return {w, h};
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint ew = 0, eh = 0;
    // Both sizes must be read and positive, or the pair is dropped and SDL's figure is used.
    // Mixing one axis from each source could give a size that neither reports.
    if (context && display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
        eglQuerySurface(display, surface, EGL_WIDTH, &ew) &&
        eglQuerySurface(display, surface, EGL_HEIGHT, &eh) && ew > 0 && eh > 0)
        return {ew, eh};
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

// Drawable pixels per window unit on each axis, as SDL sees the window (2 on a doubled HiDPI
// screen, 1 on X11).
std::pair<float, float> Window::Impl::Density() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (window) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // An axis with no size, or no window at all, counts as 1, which avoids a division by zero.
    return {ww > 0 && dw > 0 ? float(dw) / float(ww) : 1.f, wh > 0 && dh > 0 ? float(dh) / float(wh) : 1.f};
}

// Mouse positions come in window units from the top-left; the game wants drawable pixels from
// the bottom-left.
std::pair<float, float> Window::Impl::MouseToPixels(int x, int y) const {
    const auto [sx, sy] = Density();
    const auto [dw, dh] = Drawable();
    // The flip uses the surface's real height. With a density of 2 and a height of 1440, a mouse y
    // of 100 becomes 1440 - 200 = 1240.
    return {float(x) * sx, float(dh) - float(y) * sy};
}

// Carries out what the fullscreen switch decided, either at once from SetFullscreen or later from
// FollowFullscreen. Needs a window and a filled switch.
void Window::Impl::Apply(FullscreenSwitch::Request request) {
    using R = FullscreenSwitch::Request;
    const WindowSize windowed = fullscreen->windowedSize();
    switch (request) {
        case R::None:
            return;
        case R::EnterFullscreen:
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
                Log::Info("Window: fullscreen");
                return;
            }
            Log::Warning("Window: fullscreen switch failed: {}", SDL_GetError());
            // The switch now waits for a fullscreen that will not come and covers the display.
            return;
        case R::CoverDisplay: {
            // Starts as the windowed size, so there is a usable rectangle if the display's bounds
            // cannot be read. A negative display index, SDL's error value, is turned into the
            // first display.
            SDL_Rect bounds{0, 0, windowed.width, windowed.height};
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds);
            Log::Info(
                "Window: the display made no fullscreen window (no window manager?); covering its {}x{} "
                "with a borderless window instead",
                bounds.w, bounds.h);
            // Fullscreen is dropped first because SDL does not change the border of a fullscreen
            // window, and the size and position below are meant for the ordinary one.
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            return;
        }
        case R::LeaveFullscreen:
        case R::Uncover:
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowBordered(window, SDL_TRUE);
            // Set again whether or not the window system restores it: SDL may have recorded the
            // display's size as the window's.
            SDL_SetWindowSize(window, windowed.width, windowed.height);
            // Covering the display moved the window to the display's corner, so undoing it must
            // also put the window back. Leaving a real fullscreen sets no position here.
            if (request == R::Uncover) {
                const Vec2 place = fullscreen->windowedPlace();
                if (fullscreen->windowedPlaceKnown())
                    SDL_SetWindowPosition(window, int(place.x), int(place.y));
                else
                    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            Log::Info("Window: windowed, {}x{}", windowed.width, windowed.height);
            return;
    }
}

// A fullscreen asked for that the window system ignores is done by hand after a moment.
void Window::Impl::FollowFullscreen() {
    if (!window || !fullscreen || options.offscreen) return;
    const auto [w, h] = Drawable();
    const auto [sx, sy] = Density();
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds);
    // Display bounds come in window units while the surface is measured in pixels, so they are
    // scaled before the comparison. Adding 0.5 rounds: a product of 1919.9999 gives 1920, not
    // 1919.
    const WindowSize display{int(float(bounds.w) * sx + 0.5f), int(float(bounds.h) * sy + 0.5f)};
    Apply(fullscreen->Follow(SecondsNow(), WindowSize{w, h}, display));
}

// Ends every touch in progress, since its release may never be reported once the window is out of
// sight. With the state cleared, a late move or release finds no match in Translate and is
// dropped.
void Window::Impl::CancelTouches(std::vector<InputEvent>& out) {
    if (mouseDown) out.push_back(Touch(InputEventType::TouchCancel, 0, 0.f, 0.f));
    mouseDown = false;
    for (const auto& [sdlId, finger] : fingers)
        out.push_back(Touch(InputEventType::TouchCancel, finger, 0.f, 0.f));
    fingers.clear();
}

// One trip to the background can lead here more than once, through the will-enter, did-enter and
// terminating events. The flag lets the hook run only the first time, until the foreground event
// clears it; the focus loss is still sent on each call.
void Window::Impl::EnterBackground(Window& owner, std::vector<InputEvent>& out) {
    if (!background && owner.onEnterBackground) owner.onEnterBackground();
    background = true;
    CancelTouches(out);
    out.push_back(InputEvent{InputEventType::FocusLost});
}

void Window::Impl::TranslateWindowEvent(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // An offscreen window is created hidden, so a hidden event there must not pause it.
            if (!options.offscreen) {
                minimised = true;
                CancelTouches(out);
                out.push_back(InputEvent{InputEventType::FocusLost});
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing focus alone neither pauses nor cancels touches: the window may still be
            // visible beside another one.
            if (!options.offscreen) out.push_back(InputEvent{InputEventType::FocusLost});
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit = true;
            break;
        default:
            break;
    }
}

// Handles one SDL event. The owner is passed in because the background hook and the fullscreen
// toggle belong to Window, not to Impl.
void Window::Impl::Translate(const SDL_Event& e, std::vector<InputEvent>& out, Window& owner) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_APP_TERMINATING:
            EnterBackground(owner, out);
            quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            EnterBackground(owner, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background = false;
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F11 is kept from the game on both press and release. Key repeats are skipped, or
            // holding the key would flip the window back and forth.
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) owner.ToggleFullscreen();
            } else if (auto k = InputEventFromSdlKey(e.key)) {
                out.push_back(*k);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const auto [x, y] = MouseToPixels(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown) break;  // an up without a down (pressed outside the window)
            mouseDown = down;
            out.push_back(Touch(down ? InputEventType::TouchDown : InputEventType::TouchUp, 0, x, y));
            break;
        }
        case SDL_MOUSEMOTION: {
            // A touch has no hovering, so motion counts only while the left button is held.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            const auto [x, y] = MouseToPixels(e.motion.x, e.motion.y);
            out.push_back(Touch(InputEventType::TouchMove, 0, x, y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto [dw, dh] = Drawable();
            // SDL gives finger positions as fractions from the top-left. On a surface 1000 pixels
            // high, 0.25 becomes 0.75 * 1000 = 750 from the bottom.
            const float x = e.tfinger.x * float(dw), y = (1.f - e.tfinger.y) * float(dh);
            auto it = fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A second press from a finger already down keeps its id; a new one takes the next
                // number.
                if (it == fingers.end()) it = fingers.emplace(e.tfinger.fingerId, nextFinger++).first;
                out.push_back(Touch(InputEventType::TouchDown, it->second, x, y));
            } else if (it != fingers.end()) {
                const bool up = e.type == SDL_FINGERUP;
                out.push_back(
                    Touch(up ? InputEventType::TouchUp : InputEventType::TouchMove, it->second, x, y));
                // Erased after the event is built, because the event takes its id from this entry.
                // If SDL reuses the finger id, the next press gets a fresh number.
                if (up) fingers.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenController();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal SDL sends the instance id, not the device index, so it is compared
            // with the held pad's own. Another pad still attached then takes over.
            if (controller &&
                e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
                SDL_GameControllerClose(controller);
                controller = nullptr;
                OpenController();
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto axis = InputEventFromSdlControllerAxis(e.caxis)) out.push_back(*axis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = InputEventFromSdlControllerButton(e.cbutton)) out.push_back(*button);
            break;
        default:
            break;
    }
}

#ifdef __EMSCRIPTEN__
namespace {
// Not an owner: set when a window opens through SDL and cleared by that window's destructor.
Window* g_pageWindow = nullptr;
}  // namespace

// The page calls this when its tab is put away or closed (web/page.js). A hidden tab runs no
// frames and may be dropped without another word, so the game saves now, as an app does when it
// is sent to the background.
extern "C" EMSCRIPTEN_KEEPALIVE void brisal_page_hidden() {
    // Goes straight to the hook without touching the background flag, so the window is not left
    // paused when the tab returns.
    if (g_pageWindow && g_pageWindow->onEnterBackground) g_pageWindow->onEnterBackground();
}
#endif

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    if (impl_->OpenSdl()) {
#ifdef __EMSCRIPTEN__
        g_pageWindow = this;
#endif
        const auto [w, h] = impl_->Drawable();
        Log::Info("Window: {} ({} video driver) {}x{} ({})", impl_->backend, impl_->driver, w, h,
                  options.fullscreen ? "fullscreen" : "windowed");
        return;
    }
    // Releases whatever OpenSdl left behind before the EGL attempt. It also clears sdlVideo, so
    // PollEvents has nothing to do from then on.
    impl_->CloseSdl();
    if (impl_->noDisplay) return;  // the caller says so and runs headless
    if (!options.offscreen) {
        Log::Error("Window: no window with an OpenGL ES 3.0 context could be opened");
        return;
    }
    impl_->offscreen = std::make_unique<OffscreenGlContext>(options.width, options.height);
    if (!impl_->offscreen->IsValid()) {
        // Dropped at once because HasContext takes any offscreen object as a working context.
        impl_->offscreen.reset();
        Log::Error("Window: no offscreen OpenGL ES 3.0 context could be made (SDL and EGL both failed)");
        return;
    }
    impl_->backend = "egl-pbuffer";
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
    // Cleared only if it still points here, since a window made later may have replaced it.
    if (g_pageWindow == this) g_pageWindow = nullptr;
#endif
    impl_->offscreen.reset();
    impl_->CloseSdl();
}

bool Window::HasContext() const {
    return impl_->context != nullptr || impl_->offscreen != nullptr;
}
bool Window::IsOffscreen() const {
    return impl_->options.offscreen;
}
bool Window::NoDisplay() const {
    return impl_->noDisplay;
}
const std::string& Window::VideoDriver() const {
    return impl_->driver;
}
const std::string& Window::Backend() const {
    return impl_->backend;
}

// Appends to the list without clearing it. Call it every frame even when no input is expected:
// FollowFullscreen relies on repeated calls to notice that time has passed.
void Window::PollEvents(std::vector<InputEvent>& out) {
    if (!impl_->sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Translate(e, out, *this);
    impl_->FollowFullscreen();
}

void Window::SwapBuffers() {
    if (impl_->offscreen)
        impl_->offscreen->SwapBuffers();
    else if (impl_->window && impl_->context)
        SDL_GL_SwapWindow(impl_->window);
}

int Window::DrawableWidth() const {
    return impl_->Drawable().first;
}
int Window::DrawableHeight() const {
    return impl_->Drawable().second;
}

void Window::SetFullscreen(bool on) {
    // Asking for the state already in force does nothing, so the windowed size and place are not
    // overwritten by those of a fullscreen window.
    if (!impl_->window || impl_->options.offscreen || !impl_->fullscreen || on == IsFullscreen()) return;
    // Size and place are read before the switch, while the window still has them. They are in
    // window units, unlike the drawable size passed along with them.
    int ww = 0, wh = 0, x = 0, y = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GetWindowPosition(impl_->window, &x, &y);
    const auto [dw, dh] = impl_->Drawable();
    impl_->Apply(impl_->fullscreen->Toggle(SecondsNow(), WindowSize{ww, wh}, Vec2(x, y), WindowSize{dw, dh}));
}

bool Window::IsFullscreen() const {
    return impl_->fullscreen && impl_->fullscreen->IsFullscreen();
}
bool Window::IsPaused() const {
    return impl_->minimised || impl_->background;
}
bool Window::QuitRequested() const {
    return impl_->quit;
}
void Window::RequestQuit() {
    impl_->quit = true;
}

// Expects four bytes per pixel and width * height pixels. Returns false, and logs why, when there
// is no SDL window, the picture is empty or SDL makes no surface.
bool Window::SetIcon(const Image& icon) {
    if (!impl_->window || icon.Empty()) {
        Log::Info("Window: no icon set ({})", impl_->window ? "the picture is empty" : "no desktop window");
        return false;
    }
    // SDL wants rows top to bottom; ours run bottom to top.
    const int stride = icon.width * 4;
    std::vector<std::uint8_t> topFirst(icon.rgba.size());
    // Copies rows in reverse: with 32 rows, row 0 comes from row 31 and row 31 from row 0.
    for (int y = 0; y < icon.height; ++y)
        std::memcpy(topFirst.data() + std::size_t(y) * stride,
                    icon.rgba.data() + std::size_t(icon.height - 1 - y) * stride, stride);
    // The surface borrows the pixels of topFirst, so the vector must outlive it. RGBA32 names the
    // order of bytes in memory, which holds on either endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), icon.width, icon.height, 32,
                                                              stride, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("Window: the icon could not be set: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(impl_->window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace brisal
