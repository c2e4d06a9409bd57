#pragma once
// Stepwise routines written as C++20 coroutines. A routine belongs to a component, runs its first
// step at once when started, and then resumes after what it waits for:
//
//   co_await WaitSeconds(1.5f);      // game-clock seconds
//   co_await WaitNextFrame();
//   co_await WaitEndOfFrame();       // after this frame's drawing, same frame
//   co_await WaitFixedStep();        // after the next physics step
//   co_await WaitUntil([&]{ return ready; });
//   co_await OtherRoutine();         // a nested routine, run to its end
//   co_await request;                // a background load (anything with IsDone())
//
// Every wait except WaitEndOfFrame resumes on a later frame than the one it began in.

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace brisal {

struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, FixedStep, Until };
    Kind kind = Kind::None;
    double untilTime = 0;
    long long setFrame = 0;
    long long setFixedStep = 0;
    std::function<bool()> condition;
};

struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
};
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitFixedStep {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

// Shared by a routine and every routine nested in it: what the innermost one waits for.
struct RoutineRoot {
    RoutineWait wait;
    std::coroutine_handle<> leaf;
    bool done = false;
};

// Fills a wait record with the clock's current values; the engine supplies it.
void StampWait(RoutineWait& wait);

// Where routines' coroutine frames live. Routines start all through flight (a rack's sweep, a
// tween, an enemy's volley), so a finished routine's frame is kept, by size in steps of kStep
// bytes, for the next routine of that size instead of going back to the heap. Each thread keeps
// its own, up to kKeptBytes; frames larger than kLargest come from the heap as usual.
class RoutineFrames {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kLargest = 4096;
    static constexpr std::size_t kKeptBytes = 512 * 1024;

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    // Frames kept on this thread for reuse, and their bytes (for tests and the benchmarks).
    static std::size_t KeptFrames();
    static std::size_t KeptBytes();
    // Hands every kept frame back to the heap.
    static void Release();
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    template <typename W>
    struct WaitAwaiter {
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) {
            StampWait(wait);
            h.promise().root->wait = std::move(wait);
            h.promise().root->leaf = h;
        }
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto& p = h.promise();
            if (p.continuation) return p.continuation;
            p.root->done = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }

        RoutineRoot ownRoot;
        RoutineRoot* root = &ownRoot;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter<WaitSeconds> await_transform(WaitSeconds w) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::Seconds;
            r.untilTime = w.seconds;  // made absolute by StampWait
            return {std::move(r)};
        }
        WaitAwaiter<WaitNextFrame> await_transform(WaitNextFrame) {
            return {Kind(RoutineWait::Kind::NextFrame)};
        }
        WaitAwaiter<WaitEndOfFrame> await_transform(WaitEndOfFrame) {
            return {Kind(RoutineWait::Kind::EndOfFrame)};
        }
        WaitAwaiter<WaitFixedStep> await_transform(WaitFixedStep) {
            return {Kind(RoutineWait::Kind::FixedStep)};
        }
        WaitAwaiter<WaitUntil> await_transform(WaitUntil w) {
            RoutineWait r = Kind(RoutineWait::Kind::Until);
            r.condition = std::move(w.condition);
            return {std::move(r)};
        }
        // Anything that reports completion (a background load, a scene load).
        template <typename T>
        requires requires(const T& t) {
            { t->IsDone() } -> std::convertible_to<bool>;
        }
        WaitAwaiter<WaitUntil> await_transform(const T& request) {
            RoutineWait r = Kind(RoutineWait::Kind::Until);
            r.condition = [request] { return request->IsDone(); };
            return {std::move(r)};
        }
        Routine&& await_transform(Routine&& nested) { return std::move(nested); }

    private:
        static RoutineWait Kind(RoutineWait::Kind k) {
            RoutineWait r;
            r.kind = k;
            return r;
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().root->done; }
    RoutineRoot& Root() const { return *handle_.promise().root; }
    // Runs the first step (until the first wait or the end).
    void Begin() {
        if (handle_) handle_.resume();
    }

    // Awaiting a nested routine: it runs at once, sharing this routine's waits, and the caller
    // goes on when it ends.
    bool await_ready() const noexcept { return !handle_; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().root = parent.promise().root;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies one started routine so it can be stopped.
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace brisal
