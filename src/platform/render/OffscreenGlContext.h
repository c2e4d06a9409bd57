#pragma once
// An OpenGL ES 3.0 context without any window: an EGL pbuffer on Mesa's surfaceless platform (or
// the default display). The window falls back to it when SDL cannot make a context offscreen.

#include <memory>

namespace brisal {

class OffscreenGlContext {
public:
    // Tries to make a width x height context and make it current; IsValid() tells if it worked
    // (a log error says why not).
    OffscreenGlContext(int width, int height);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool IsValid() const;
    void MakeCurrent();
    void SwapBuffers();
    int Width() const;
    int Height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brisal
