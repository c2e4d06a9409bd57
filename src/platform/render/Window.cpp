#include "platform/render/Window.h"

#include <SDL.h>

#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/input/KeyCodes.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenGlContext.h"

namespace brisal {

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
    bool fullscreen = false;
    bool minimised = false;
    bool background = false;
    bool quit = false;
    bool mouseDown = false;
    // SDL finger ids are arbitrary and may be 0, which is the mouse; each touch gets its own id from 1.
    std::unordered_map<SDL_FingerID, std::int64_t> fingers;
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
};

namespace {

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

InputEvent Touch(InputEventType type, std::int64_t finger, float x, float y) {
    InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

bool Window::Impl::OpenSdl() {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // ES contexts through EGL on every desktop driver, as on the phone; touches are not mice.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Window: SDL video could not start: {}", SDL_GetError());
        return false;
    }
    sdlVideo = true;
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
    SDL_GL_MakeCurrent(window, context);
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info("Window: vsync not available: {}", SDL_GetError());
    fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    backend = options.offscreen ? "sdl-offscreen" : "sdl";
    OpenController();
    return true;
}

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

std::pair<int, int> Window::Impl::Drawable() const {
    if (offscreen) return {offscreen->Width(), offscreen->Height()};
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

// Mouse positions come in window units from the top-left; the game wants drawable pixels from
// the bottom-left.
std::pair<float, float> Window::Impl::MouseToPixels(int x, int y) const {
    int ww = 1, wh = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    const auto [dw, dh] = Drawable();
    const float sx = ww > 0 ? float(dw) / float(ww) : 1.f;
    const float sy = wh > 0 ? float(dh) / float(wh) : 1.f;
    return {float(x) * sx, float(dh) - float(y) * sy};
}

void Window::Impl::CancelTouches(std::vector<InputEvent>& out) {
    if (mouseDown) out.push_back(Touch(InputEventType::TouchCancel, 0, 0.f, 0.f));
    mouseDown = false;
    for (const auto& [sdlId, finger] : fingers) out.push_back(Touch(InputEventType::TouchCancel, finger, 0.f, 0.f));
    fingers.clear();
}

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
            if (!options.offscreen) {
                minimised = true;
                CancelTouches(out);
                out.push_back(InputEvent{InputEventType::FocusLost});
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!options.offscreen) out.push_back(InputEvent{InputEventType::FocusLost});
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: minimised = false; break;
        case SDL_WINDOWEVENT_CLOSE: quit = true; break;
        default: break;
    }
}

void Window::Impl::Translate(const SDL_Event& e, std::vector<InputEvent>& out, Window& owner) {
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_APP_TERMINATING:
            EnterBackground(owner, out);
            quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: EnterBackground(owner, out); break;
        case SDL_APP_DIDENTERFOREGROUND: background = false; break;
        case SDL_WINDOWEVENT: TranslateWindowEvent(e.window, out); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const int key = int(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            if (key == keys::kF11) {
                if (down) owner.ToggleFullscreen();
            } else if (key == keys::kEscape || key == keys::kAndroidBack) {
                if (down) out.push_back(InputEvent{InputEventType::Back});
            } else {
                InputEvent k;
                k.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
                k.key = key;
                out.push_back(k);
            }
            break;
        }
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
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            const auto [x, y] = MouseToPixels(e.motion.x, e.motion.y);
            out.push_back(Touch(InputEventType::TouchMove, 0, x, y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto [dw, dh] = Drawable();
            const float x = e.tfinger.x * float(dw), y = (1.f - e.tfinger.y) * float(dh);
            auto it = fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it == fingers.end()) it = fingers.emplace(e.tfinger.fingerId, nextFinger++).first;
                out.push_back(Touch(InputEventType::TouchDown, it->second, x, y));
            } else if (it != fingers.end()) {
                const bool up = e.type == SDL_FINGERUP;
                out.push_back(Touch(up ? InputEventType::TouchUp : InputEventType::TouchMove, it->second, x, y));
                if (up) fingers.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
                SDL_GameControllerClose(controller);
                controller = nullptr;
                OpenController();
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                InputEvent t;
                t.type = InputEventType::GamepadAxis;
                t.axis = 2;
                t.value = e.caxis.value < 0 ? 0.f : float(e.caxis.value) / 32767.f;
                out.push_back(t);
                break;
            }
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            InputEvent a;
            a.type = InputEventType::GamepadAxis;
            a.axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
            const float v = float(e.caxis.value) / 32767.f;
            a.value = a.axis == 1 ? -v : v;  // SDL's stick y grows downwards; the game's y is up
            a.value = a.value < -1.f ? -1.f : (a.value > 1.f ? 1.f : a.value);
            out.push_back(a);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                InputEvent k;
                k.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
                k.key = keys::kGamepadA;
                out.push_back(k);
            } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                InputEvent k;
                k.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
                k.key = keys::kGamepadStart;
                out.push_back(k);
            } else if (down && (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)) {
                out.push_back(InputEvent{InputEventType::Back});
            }
            break;
        }
        default: break;
    }
}

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    if (impl_->OpenSdl()) {
        const auto [w, h] = impl_->Drawable();
        Log::Info("Window: {} ({} video driver) {}x{} ({})", impl_->backend, impl_->driver, w, h,
                  options.fullscreen ? "fullscreen" : "windowed");
        return;
    }
    impl_->CloseSdl();
    if (impl_->noDisplay) return;  // the caller says so and runs headless
    if (!options.offscreen) {
        Log::Error("Window: no window with an OpenGL ES 3.0 context could be opened");
        return;
    }
    impl_->offscreen = std::make_unique<OffscreenGlContext>(options.width, options.height);
    if (!impl_->offscreen->IsValid()) {
        impl_->offscreen.reset();
        Log::Error("Window: no offscreen OpenGL ES 3.0 context could be made (SDL and EGL both failed)");
        return;
    }
    impl_->backend = "egl-pbuffer";
}

Window::~Window() {
    impl_->offscreen.reset();
    impl_->CloseSdl();
}

bool Window::HasContext() const { return impl_->context != nullptr || impl_->offscreen != nullptr; }
bool Window::IsOffscreen() const { return impl_->options.offscreen; }
bool Window::NoDisplay() const { return impl_->noDisplay; }
const std::string& Window::VideoDriver() const { return impl_->driver; }
const std::string& Window::Backend() const { return impl_->backend; }

void Window::PollEvents(std::vector<InputEvent>& out) {
    if (!impl_->sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Translate(e, out, *this);
}

void Window::SwapBuffers() {
    if (impl_->offscreen) impl_->offscreen->SwapBuffers();
    else if (impl_->window && impl_->context) SDL_GL_SwapWindow(impl_->window);
}

int Window::DrawableWidth() const { return impl_->Drawable().first; }
int Window::DrawableHeight() const { return impl_->Drawable().second; }

void Window::SetFullscreen(bool on) {
    if (!impl_->window || impl_->options.offscreen || on == impl_->fullscreen) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    impl_->fullscreen = on;
}

bool Window::IsFullscreen() const { return impl_->fullscreen; }
bool Window::IsPaused() const { return impl_->minimised || impl_->background; }
bool Window::QuitRequested() const { return impl_->quit; }
void Window::RequestQuit() { impl_->quit = true; }

bool Window::SetIcon(const Image& icon) {
    if (!impl_->window || icon.Empty()) {
        Log::Info("Window: no icon set ({})", impl_->window ? "the picture is empty" : "no desktop window");
        return false;
    }
    // SDL wants rows top to bottom; ours run bottom to top.
    const int stride = icon.width * 4;
    std::vector<std::uint8_t> topFirst(icon.rgba.size());
    for (int y = 0; y < icon.height; ++y)
        std::memcpy(topFirst.data() + std::size_t(y) * stride,
                    icon.rgba.data() + std::size_t(icon.height - 1 - y) * stride, stride);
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
