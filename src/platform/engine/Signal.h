#pragma once
// A list of callbacks raised together (scene loaded, active scene changed, ...). Connect returns
// an id to disconnect with; callbacks connected or removed while raising take effect next time.

#include <functional>
#include <utility>
#include <vector>

namespace brisal {

template <typename... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    int Connect(Callback cb) {
        slots_.push_back({++nextId_, std::move(cb)});
        return nextId_;
    }
    void Disconnect(int id) {
        for (auto& s : slots_)
            if (s.first == id) s.second = nullptr;
    }
    void Clear() { slots_.clear(); }

    void Raise(Args... args) {
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (s.second && IsConnected(s.first)) s.second(args...);
        std::erase_if(slots_, [](const auto& s) { return !s.second; });
    }

private:
    bool IsConnected(int id) const {
        for (const auto& s : slots_)
            if (s.first == id) return s.second != nullptr;
        return false;
    }
    std::vector<std::pair<int, Callback>> slots_;
    int nextId_ = 0;
};

}  // namespace brisal
