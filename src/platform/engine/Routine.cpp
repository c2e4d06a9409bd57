#include "platform/engine/Routine.h"

#include <array>
#include <new>
#include <utility>

namespace brisal {
namespace {

constexpr std::size_t kSizes = RoutineFrames::kLargest / RoutineFrames::kStep;

// A kept frame's first bytes link it to the next of its size.
struct FreeFrame {
    FreeFrame* next;
};

// Set once this thread's store is gone: a routine destroyed later than that (by a static owner at
// exit) hands its frame straight back to the heap.
thread_local bool t_storeGone = false;

struct FrameStore {
    std::array<FreeFrame*, kSizes> heads{};
    std::size_t frames = 0;
    std::size_t bytes = 0;

    ~FrameStore() {
        Release();
        t_storeGone = true;
    }

    void Release() {
        for (FreeFrame*& head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
        frames = bytes = 0;
    }
};

FrameStore& Store() {
    thread_local FrameStore store;
    return store;
}

// The size class of a frame, and the bytes every frame of that class gets.
std::size_t ClassOf(std::size_t size) {
    return (size + RoutineFrames::kStep - 1) / RoutineFrames::kStep - 1;
}
std::size_t BytesOf(std::size_t sizeClass) {
    return (sizeClass + 1) * RoutineFrames::kStep;
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    if (size == 0 || size > kLargest || t_storeGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FrameStore& store = Store();
    if (FreeFrame* frame = store.heads[c]) {
        store.heads[c] = frame->next;
        --store.frames;
        store.bytes -= BytesOf(c);
        return frame;
    }
    return ::operator new(BytesOf(c));
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest || t_storeGone) return ::operator delete(frame);
    const std::size_t c = ClassOf(size);
    FrameStore& store = Store();
    if (store.bytes + BytesOf(c) > kKeptBytes) return ::operator delete(frame);
    store.heads[c] = ::new (frame) FreeFrame{store.heads[c]};
    ++store.frames;
    store.bytes += BytesOf(c);
}

std::size_t RoutineFrames::KeptFrames() {
    return t_storeGone ? 0 : Store().frames;
}
std::size_t RoutineFrames::KeptBytes() {
    return t_storeGone ? 0 : Store().bytes;
}
void RoutineFrames::Release() {
    if (!t_storeGone) Store().Release();
}

}  // namespace brisal
