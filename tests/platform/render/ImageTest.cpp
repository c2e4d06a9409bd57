#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/Image.h"

namespace brisal::testing {
namespace {

// A picture written and read again keeps its pixels and which way is up.
TEST(Image, PngRoundTripKeepsPixelsAndOrientation) {
    const std::string dir = MakeTempDir("brisal-image-");
    Image picture;
    picture.width = 3;
    picture.height = 2;
    picture.rgba = {255, 0, 0, 255, 0,  255, 0,  255, 0,   0,   255, 128,   // bottom row
                    9,   9, 9, 0,   40, 50,  60, 70,  255, 255, 255, 255};  // top row
    ASSERT_TRUE(picture.SavePng(dir + "/p.png"));
    const Image back = Image::LoadPng(dir + "/p.png");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, picture.rgba);
    std::filesystem::remove_all(dir);
}

// What cannot be read gives an empty picture and one error naming the file; a header that claims
// a huge picture is refused before anything is decoded.
TEST(Image, UnreadablePngsAreOneErrorAndEmpty) {
    const std::string dir = MakeTempDir("brisal-image-");
    // A PNG signature, an IHDR chunk saying 5000 x 5000 and the start of an IDAT chunk.
    const std::string huge(
        "\x89PNG\r\n\x1a\n"
        "\0\0\0\x0dIHDR\0\0\x13\x88\0\0\x13\x88\x08\x06\0\0\0\0\0\0\0"
        "\0\0\0\0IDAT\0\0\0\0",
        45);
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file at all
        std::size_t size;
        const char* line;
    };
    const Case cases[] = {
        {"missing.png", nullptr, 0, "could not be read"},
        {"text.png", "not a picture", 13, "could not be read"},
        {"empty.png", "", 0, "could not be read"},
        {"huge.png", huge.data(), huge.size(), "more than 4096 pixels a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        if (c.bytes)
            std::ofstream(path, std::ios::binary).write(c.bytes, static_cast<std::streamsize>(c.size));
        LogCapture log;
        EXPECT_TRUE(Image::LoadPng(path).Empty());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.line), std::string::npos) << log.Errors()[0];
    }
    std::filesystem::remove_all(dir);
}

// The window's icon: the ship on its rounded square, transparent outside the corners.
TEST(Image, TheWindowIconIsTheGameIcon) {
    const Image icon = Image::LoadPng(std::string(BRISAL_ASSET_DIR) + "/UI/WindowIcon.png");
    ASSERT_EQ(icon.width, 256);
    ASSERT_EQ(icon.height, 256);
    EXPECT_EQ(icon.PixelRgba(0, 0) & 0xff, 0u) << "a transparent corner";
    EXPECT_EQ(icon.PixelRgba(128, 128) & 0xff, 0xffu) << "an opaque middle";
    EXPECT_EQ(icon.PixelRgba(110, 255 - 185), 0xf2f4f7ffu) << "the ship's white hull";
    EXPECT_EQ(icon.PixelRgba(128, 255 - 170), 0xff8a3dffu) << "its orange flame";
}

}  // namespace
}  // namespace brisal::testing
