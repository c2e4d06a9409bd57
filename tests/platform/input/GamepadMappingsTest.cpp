/*
 * Runs the gamepad mapping loader against what may sit at its path: nothing, a folder, a FIFO, or
 * a file with good, foreign, broken or oversized content. The fixture makes a temporary folder and
 * starts SDL's game controller subsystem; the test then creates the entry, loads it, and checks
 * the number of added mappings and the level of the log line. Where a mapping was added, SDL
 * itself is asked for it by GUID. The expected counts hold on Linux, since SDL takes only lines
 * whose platform field matches its own.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/input/GamepadMappings.h"

namespace brisal {
namespace {

namespace fs = std::filesystem;

// A pad no real database names, so SDL's own mappings never answer for it.
constexpr const char* kLinuxLine =
    "03000000aaaa0000bbbb000000000000,Brisal Test Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n";
constexpr const char* kWindowsLine =
    "03000000cccc0000dddd000000000000,Brisal Other Pad,a:b0,b:b1,platform:Windows,\n";

enum class Kind { Missing, Folder, Fifo, File };

struct MappingCase {
    const char* name;
    Kind kind;
    std::string content;
    std::size_t maxBytes;
    int added;
    LogLevel level;  // of the one line the load writes
};

// Without this, gtest would print the struct as raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class GamepadMappingFiles : public ::testing::TestWithParam<MappingCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("brisal_mappings_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        // With an error_code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Make(const MappingCase& c) {
        const fs::path path = dir_ / "gamecontrollerdb.txt";
        switch (c.kind) {
            case Kind::Missing:
                break;
            case Kind::Folder:
                fs::create_directory(path);
                break;
            // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang
            // the test.
            case Kind::Fifo:
                ::mkfifo(path.c_str(), 0600);
                break;
            case Kind::File:
                // The temporary stream closes at the end of the statement, so the content is
                // written before the load. Binary mode keeps the file exactly content.size() bytes
                // long, which the bound cases rely on.
                std::ofstream(path, std::ios::binary) << c.content;
                break;
        }
        return path.string();
    }
    fs::path dir_;
};

// Whatever the file is, the load says so in one line and never fails the start (nor blocks on a
// FIFO, nor reads a file past its bound).
TEST_P(GamepadMappingFiles, LoadWhatTheyCanAndSayWhyInOneLine) {
    const MappingCase& c = GetParam();
    const std::string path = Make(c);
    LogCapture log;
    EXPECT_EQ(LoadGamepadMappings(path, c.maxBytes), c.added);
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, c.level) << log.Lines()[0].text;
    if (c.added > 0) {
        // SDL returns an allocated string that the caller must release with SDL_free.
        char* mapping = SDL_GameControllerMappingForGUID(
            SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000"));
        ASSERT_NE(mapping, nullptr);
        EXPECT_NE(std::string(mapping).find("Brisal Test Pad"), std::string::npos);
        SDL_free(mapping);
    }
}

// The foreign line comes first: it must be skipped without ending the load.
const std::string kBoth = std::string(kWindowsLine) + "# a comment\n" + kLinuxLine;

// Case names become test names unchanged, so they may hold only letters, digits and underscores.
// The bound is inclusive and counts the final newline.
INSTANTIATE_TEST_SUITE_P(
    Input, GamepadMappingFiles,
    ::testing::Values(MappingCase{"Missing", Kind::Missing, "", kMaxGamepadMappingBytes, 0, LogLevel::Info},
                      MappingCase{"Folder", Kind::Folder, "", kMaxGamepadMappingBytes, 0, LogLevel::Warning},
                      MappingCase{"Fifo", Kind::Fifo, "", kMaxGamepadMappingBytes, 0, LogLevel::Warning},
                      MappingCase{"Empty", Kind::File, "", kMaxGamepadMappingBytes, 0, LogLevel::Warning},
                      MappingCase{"Malformed", Kind::File, "not,a\nmapping at all\n\x01\x02\xff\n",
                                  kMaxGamepadMappingBytes, 0, LogLevel::Warning},
                      MappingCase{"OnlyAnotherSystemsPads", Kind::File, kWindowsLine, kMaxGamepadMappingBytes,
                                  0, LogLevel::Warning},
                      MappingCase{"OneOfTwoForThisSystem", Kind::File, kBoth, kMaxGamepadMappingBytes, 1,
                                  LogLevel::Info},
                      MappingCase{"ExactlyAtTheBound", Kind::File, kLinuxLine, std::string(kLinuxLine).size(),
                                  1, LogLevel::Info},
                      MappingCase{"OneByteOverTheBound", Kind::File, kLinuxLine,
                                  std::string(kLinuxLine).size() - 1, 0, LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisal
