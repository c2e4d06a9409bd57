#pragma once
// A list of callbacks raised together (scene loaded, active scene changed, ...). Connect returns
// an id to disconnect with; callbacks connected while raising are called from the next raise on,
// and one disconnected while raising is not called again, not even later in the same raise.
//
// Raising copies nothing: the list is walked in place, and while a raise runs (raises may nest)
// new callbacks wait in a list of their own and removed ones are only marked, so the callback
// that is running is never moved or destroyed under its feet.

#include <functional>
#include <utility>
#include <vector>

namespace brisal {

template <typename... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    int Connect(Callback cb) {
        (raising_ ? pending_ : slots_).push_back({++nextId_, std::move(cb), true});
        return nextId_;
    }
    void Disconnect(int id) {
        for (auto* list : {&slots_, &pending_})
            for (Slot& s : *list)
                if (s.id == id) s.connected = false;
        Tidy();
    }
    void Clear() {
        for (auto* list : {&slots_, &pending_})
            for (Slot& s : *list) s.connected = false;
        Tidy();
    }

    void Raise(Args... args) {
        {
            const Depth depth(raising_);     // undone even if a callback throws
            const size_t n = slots_.size();  // nothing is added to slots_ while raising
            for (size_t i = 0; i < n; ++i)
                if (slots_[i].connected) slots_[i].callback(args...);
        }
        Tidy();
    }

private:
    struct Slot {
        int id;
        Callback callback;
        bool connected;
    };

    struct Depth {
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        int& depth;
    };

    // Outside any raise: drop what was disconnected, take in what was connected meanwhile.
    void Tidy() {
        if (raising_) return;
        std::erase_if(slots_, [](const Slot& s) { return !s.connected; });
        for (Slot& s : pending_)
            if (s.connected) slots_.push_back(std::move(s));
        pending_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    int raising_ = 0;
    int nextId_ = 0;
};

}  // namespace brisal
