#pragma once
// The developer's way into the test level.

namespace brisal {

class TestLevel {
public:
    static void StartTestLevel();
};

}  // namespace brisal
