// The app-services and social start-up on the booted game: each is started once per launch, and
// the app-services check, which answers on a thread of its own, is read and logged on the main
// thread (once), again after a restart.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "services/AppServices.h"
#include "services/SocialNetwork.h"

namespace brisal::testing {
namespace {

class ServiceStartupTest : public GameTest {};

TEST_F(ServiceStartupTest, TheDependencyCheckIsAnsweredOnTheMainThreadOncePerLaunch) {
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        log_.Clear();
        ASSERT_TRUE(Boot());
        EXPECT_TRUE(SocialNetwork::IsInitialised());
        EXPECT_TRUE(AppServices::IsInitialised());
        ASSERT_TRUE(FramesUntil([] { return AppServices::HasApp(); }, 5));
        Frames(3);
        EXPECT_EQ(log_.Count("AppServices: dependencies available, default app ready"), 1);
        Restart();
        EXPECT_FALSE(AppServices::HasApp()) << "forgotten with the engine";
    }
}

}  // namespace
}  // namespace brisal::testing
