// A signal walks its callbacks in place: these are the changes made from inside a raise, which
// must neither move nor destroy the callback that is running.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"

namespace brisal {
namespace {

struct SignalTest : ::testing::Test {
    Signal<int> signal;
    std::vector<std::string> calls;
    // A callback holding state on the heap, so using it after it was destroyed shows.
    Signal<int>::Callback Named(std::string name) {
        auto held = std::make_shared<std::string>(std::move(name));
        return [this, held](int v) { calls.push_back(*held + std::to_string(v)); };
    }
};

TEST_F(SignalTest, ConnectedDuringARaiseIsCalledFromTheNextOne) {
    signal.Connect([&](int v) {
        calls.push_back("a" + std::to_string(v));
        if (v == 1)
            for (int i = 0; i < 20; ++i) signal.Connect(Named("n"));  // would move the running slot
    });
    signal.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a1"});
    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls.size(), 21u);
    EXPECT_EQ(calls.front(), "a2");
    EXPECT_EQ(calls.back(), "n2");
}

TEST_F(SignalTest, DisconnectedDuringARaiseIsNotCalledAgain) {
    int self = 0, later = 0;
    self = signal.Connect([&](int v) {
        calls.push_back("self" + std::to_string(v));
        signal.Disconnect(self);  // the running callback must survive its own removal
        signal.Disconnect(later);
    });
    later = signal.Connect(Named("later"));
    signal.Connect(Named("last"));
    signal.Raise(1);
    signal.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "last1", "last2"}));
}

TEST_F(SignalTest, NestedRaiseAndClearFromInside) {
    signal.Connect([&](int v) {
        calls.push_back("outer" + std::to_string(v));
        if (v == 1) signal.Raise(2);
        if (v == 2) signal.Clear();
    });
    signal.Connect(Named("second"));
    signal.Raise(1);
    signal.Raise(3);
    // The nested raise clears: the second callback is called by neither raise, and nothing later.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2"}));
    const int id = signal.Connect(Named("again"));
    signal.Raise(4);
    signal.Disconnect(id);
    signal.Raise(5);
    EXPECT_EQ(calls.back(), "again4");
}

}  // namespace
}  // namespace brisal
