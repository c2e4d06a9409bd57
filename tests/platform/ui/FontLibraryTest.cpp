#include <gtest/gtest.h>

#include <filesystem>

#include "UiFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"

namespace brisal::testing {
namespace {

// The fonts the interface names ship in the game's assets, with their licence beside them.
TEST(FontLibrary, TheGameShipsTheFontsItNames) {
    const std::string folder = FontLibrary::DirectoryIn(BRISAL_ASSET_DIR);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/LICENSE"));
    FontLibrary fonts(folder);
    LogCapture log;
    for (const char* name : {FontLibrary::kDefaultFont, FontLibrary::kDefaultBoldFont}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fonts.Get(name)->IsLoaded());
    }
    EXPECT_TRUE(log.Errors().empty());
}

class FontFolderTest : public UiTest {};

// Wherever the engine's assets are, the fonts come from there and from nowhere else.
TEST_F(FontFolderTest, FontsComeFromTheEngineAssets) {
    EXPECT_EQ(ui->fonts().directory(), assetDir_ + "/Fonts");
    std::filesystem::remove(assetDir_ + "/Fonts");
    EXPECT_FALSE(ui->fonts().Get(FontLibrary::kDefaultFont)->IsLoaded()) << "no system font stands in";
    EXPECT_TRUE(log_.ContainsSubstring(assetDir_ + "/Fonts/DejaVuSans.ttf"));
}

}  // namespace
}  // namespace brisal::testing
