#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/CommandLine.h"

namespace brisal {
namespace {

// The manual page names every flag the game's own help lists, so a new flag cannot be left out.
TEST(ManualPage, ListsEveryFlagOfTheHelpText) {
    std::ifstream in(std::string(BRISAL_SOURCE_DIR) + "/dist/brisal.6");
    ASSERT_TRUE(in) << "dist/brisal.6";
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string help = UsageText();
    const std::regex flag(R"(--[a-z][a-z-]*)");
    int flags = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), flag); it != std::sregex_iterator(); ++it) {
        // troff writes each hyphen of a flag as \-.
        std::string troff;
        for (char c : it->str()) troff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(troff), std::string::npos) << it->str() << " is not in dist/brisal.6";
        ++flags;
    }
    EXPECT_GT(flags, 10) << "the help text lists the flags";
}

}  // namespace
}  // namespace brisal
