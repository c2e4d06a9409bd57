#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/CommandLine.h"

namespace brisal {
namespace {

// A file of dist/, the folder of what is installed beside the game.
std::string DistFile(const std::string& name) {
    std::ifstream in(std::string(BRISAL_SOURCE_DIR) + "/dist/" + name);
    EXPECT_TRUE(in) << "dist/" << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The manual page names every flag the game's own help lists, so a new flag cannot be left out.
TEST(DistFiles, TheManualPageListsEveryFlagOfTheHelpText) {
    const std::string page = DistFile("brisal.6");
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

// The manual page and the software-centre description name the version being built.
TEST(DistFiles, TheManualPageAndTheDescriptionNameThisVersion) {
    EXPECT_NE(DistFile("brisal.6").find("\"brisal " BRISAL_VERSION "\""), std::string::npos)
        << "the .TH line";
    EXPECT_NE(DistFile("brisal.metainfo.xml").find("<release version=\"" BRISAL_VERSION "\""),
              std::string::npos)
        << "the newest <release>";
}

}  // namespace
}  // namespace brisal
