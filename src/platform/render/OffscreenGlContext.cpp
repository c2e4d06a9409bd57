/*
 * Builds an EGL display, config, context and pbuffer in that order, each step needing the one
 * before, and makes the result current. A failed step logs, returns early and leaves ok false,
 * with whatever was already made still held in Impl. The destructor therefore checks each handle
 * before releasing it, and the other methods check theirs before calling EGL.
 */
#include "platform/render/OffscreenGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/engine/Log.h"

namespace brisal {

// Defined here so that the EGL headers stay out of the class's header. The handles start at EGL's
// "none" values, which is how cleanup knows what was created.
struct OffscreenGlContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
    bool ok = false;
};

namespace {

[[maybe_unused]] bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name)) {
        // Accepts whole words in the space-separated list: a search for "EGL_EXT_platform" must
        // not match inside "EGL_EXT_platform_base", where the next character is '_'. Testing p ==
        // list first keeps p[-1] from reading before the string.
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// Mesa's surfaceless platform needs no display server at all; the default display is the fallback.
EGLDisplay OpenDisplay() {
#ifndef __EMSCRIPTEN__  // a page has only its canvas's display
    // Asking without a display returns the client extensions, or null where EGL does not support
    // that query; HasExtension treats null as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // A display that does not initialise falls through to the default one below.
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
#endif
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

OffscreenGlContext::OffscreenGlContext(int width, int height) : impl_(std::make_unique<Impl>()) {
    // Sizes below 1 become 1, so Width() and Height() report the clamped size, even when creation
    // fails.
    impl_->width = width > 0 ? width : 1;
    impl_->height = height > 0 ? height : 1;
#ifdef __EMSCRIPTEN__
    // A page draws only into its canvas: there are no pbuffers in WebGL.
    Log::Error("Offscreen GL: a page has no offscreen contexts");
    return;
#endif
    impl_->display = OpenDisplay();
    if (impl_->display == EGL_NO_DISPLAY) {
        Log::Error("Offscreen GL: no EGL display (error 0x{:x})", eglGetError());
        return;
    }
    // The bound API is per-thread state that eglCreateContext reads. Binding it here matters if
    // other code on this thread chose desktop GL.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, so the count is checked as well.
    if (!eglChooseConfig(impl_->display, configAttributes, &config, 1, &count) || count < 1) {
        Log::Error("Offscreen GL: no EGL config for an OpenGL ES 3 pbuffer");
        return;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    impl_->context = eglCreateContext(impl_->display, config, EGL_NO_CONTEXT, contextAttributes);
#ifndef __EMSCRIPTEN__
    const EGLint surfaceAttributes[] = {EGL_WIDTH, impl_->width, EGL_HEIGHT, impl_->height, EGL_NONE};
    impl_->surface = eglCreatePbufferSurface(impl_->display, config, surfaceAttributes);
#endif
    // eglMakeCurrent is tried only when both the context and the surface exist.
    if (impl_->context == EGL_NO_CONTEXT || impl_->surface == EGL_NO_SURFACE ||
        !eglMakeCurrent(impl_->display, impl_->surface, impl_->surface, impl_->context)) {
        Log::Error("Offscreen GL: could not create an OpenGL ES 3 context (error 0x{:x})", eglGetError());
        return;
    }
    impl_->ok = true;
    Log::Info("Offscreen GL: EGL pbuffer {}x{}", impl_->width, impl_->height);
}

OffscreenGlContext::~OffscreenGlContext() {
    if (impl_->display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface that is still current, so they are unbound
    // first.
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (impl_->surface != EGL_NO_SURFACE) eglDestroySurface(impl_->display, impl_->surface);
    if (impl_->context != EGL_NO_CONTEXT) eglDestroyContext(impl_->display, impl_->context);
    // The display is not terminated: EGL displays are shared per process, and terminating it would
    // pull the ground from under any other context on it (SDL's, another test's).
}

bool OffscreenGlContext::IsValid() const {
    return impl_->ok;
}

void OffscreenGlContext::MakeCurrent() {
    if (impl_->context != EGL_NO_CONTEXT)
        eglMakeCurrent(impl_->display, impl_->surface, impl_->surface, impl_->context);
}

void OffscreenGlContext::SwapBuffers() {
    // EGL defines a swap on a pbuffer as having no effect, so the drawn image stays in place.
    if (impl_->surface != EGL_NO_SURFACE) eglSwapBuffers(impl_->display, impl_->surface);
}

int OffscreenGlContext::Width() const {
    return impl_->width;
}
int OffscreenGlContext::Height() const {
    return impl_->height;
}

}  // namespace brisal
