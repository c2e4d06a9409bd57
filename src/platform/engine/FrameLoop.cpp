#include "platform/engine/FrameLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <memory>

extern "C" {
// Emscripten's own stack pointer calls (compiler-rt's stack_ops).
void* stackSave();
void stackRestore(void* top);
}
#endif

namespace brisal {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<void()> then;
};

// Held for the life of the page: the stack that started the loop is gone once it runs.
BrowserLoop g_loop;

// The page's hooks (web/pre.js): files changed this frame go to the browser's storage.
void EndOfFrame() {
    EM_ASM({
        if (Module.brisalEndOfFrame) Module.brisalEndOfFrame();
    });
}

void OnAnimationFrame(void*) {
    static bool first = true;
    const bool more = g_loop.frame();
    EndOfFrame();
    if (first) {
        first = false;
        EM_ASM({
            if (Module.brisalFirstFrame) Module.brisalFirstFrame();
        });
    }
    if (more) return;
    emscripten_cancel_main_loop();
    std::function<void()> then = std::move(g_loop.then);
    g_loop = {};
    if (then) then();
    EndOfFrame();
    EM_ASM({
        if (Module.brisalRunEnded) Module.brisalRunEnded();
    });
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()> then) {
    g_loop = {std::move(frame), std::move(then)};
    // Paced by the browser's animation frames (fps 0), which stop while the tab is hidden. The
    // caller does not get control back; its locals stay where they are, which the frame relies on.
    emscripten_set_main_loop_arg(&OnAnimationFrame, nullptr, 0, 1);
}

bool FrameLoopReturnsEarly() {
    return true;
}

int RunKeepingStack(std::function<int()> body) {
    // The size of the module's own stack (TOTAL_STACK in cmake/WebSite.cmake); 16-byte aligned.
    constexpr std::size_t kStackBytes = std::size_t{1} << 20;
    static std::function<int()> kept;
    kept = std::move(body);
    auto* stack = new std::uint8_t[kStackBytes + 16];
    auto top = (reinterpret_cast<std::uintptr_t>(stack) + kStackBytes) & ~std::uintptr_t{15};
    void* before = stackSave();
    stackRestore(reinterpret_cast<void*>(top));
    const int result = kept();
    stackRestore(before);
    return result;
}
#else
void RunFrameLoop(std::function<bool()> frame, std::function<void()> then) {
    while (frame()) {
    }
    if (then) then();
}

bool FrameLoopReturnsEarly() {
    return false;
}

int RunKeepingStack(std::function<int()> body) {
    return body();
}
#endif

}  // namespace brisal
