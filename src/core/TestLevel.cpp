/*
 * Quick-launches "generator_test" by its id, with "Test" passed as the origin.
 */
#include "core/TestLevel.h"

#include "core/StartGame.h"

namespace brisal {

void TestLevel::StartTestLevel() {
    StartGame::QuickLaunchLevel("generator_test", "Test");
}

}  // namespace brisal
