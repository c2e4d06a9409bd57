#pragma once
// One piece of work off the main thread, joined later. A page has no threads: there the work runs
// at once, inside Start, and Join has nothing to wait for.

#include <functional>
#include <thread>

namespace brisal {

class TaskThread {
public:
    TaskThread() = default;
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;
    ~TaskThread() { Join(); }

    // Joins any earlier work first.
    void Start(std::function<void()> work) {
        Join();
#ifndef __EMSCRIPTEN__
        thread_ = std::thread(std::move(work));
#else
        work();
#endif
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace brisal
