#include <gtest/gtest.h>

#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; echo only errors to keep failures readable.
    brisal::Log::SetMinimumEchoLevel(brisal::LogLevel::Error);
    return RUN_ALL_TESTS();
}
