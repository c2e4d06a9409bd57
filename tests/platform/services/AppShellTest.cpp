/*
 * Checks that an address with another scheme, a space or no content is refused with a log line,
 * that a good one is only logged while headless, and that quitting raises the engine's flag.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/services/AppShell.h"

namespace brisal {
namespace {

class AppShellTest : public testing::EngineTest {};

TEST_F(AppShellTest, OnlyWebAddressesAreOpened) {
    SetShellHeadless(true);
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "http://a b", "", "/bin/sh"}) {
        EXPECT_FALSE(OpenUrl(refused));
        EXPECT_TRUE(log_.ContainsSubstring("only http and https addresses are opened")) << refused;
        // Cleared each time, or the message of an earlier address would satisfy the next check.
        log_.Clear();
    }
    OpenUrl("https://example.org/game");
    EXPECT_TRUE(log_.Contains("OpenUrl: https://example.org/game (headless: not opened)"));
}

TEST_F(AppShellTest, QuitEndsTheLoop) {
    EXPECT_FALSE(engine().QuitRequested());
    QuitApplication();
    EXPECT_TRUE(engine().QuitRequested());
}

}  // namespace
}  // namespace brisal
