// The log file on disk: bounded, time-stamped, and never written into another file's bytes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/StorageTestSupport.h"

namespace brisal {
namespace {

using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::OpenFile("");
        Log::SetMostFileBytes(Log::kDefaultMostFileBytes);
    }
    TempFolder folder_;
    std::string log_ = folder_ / "brisal.log";
};

TEST_F(LogFileTest, EachLineCarriesItsTimeInUtc) {
    Log::OpenFile(log_);
    Log::Warning("first");
    Log::Error("second");
    Log::OpenFile("");
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(warning|error)\] (first|second)\n)");
    const std::string text = ReadBytes(log_);
    const auto lines =
        std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator());
    EXPECT_EQ(lines, 2) << text;
}

TEST_F(LogFileTest, AFullLogIsRotatedKeepingOnePreviousFile) {
    struct Case {
        const char* name;
        std::string before;  // what the file held at launch
    };
    const Case cases[] = {{"GrowsPastTheCapInTheSession", ""},
                          {"WasPastTheCapAtLaunch", std::string(5000, 'o') + "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(log_);
        fs::remove(log_ + ".1");
        WriteBytes(folder_ / "brisal.log.1", "the launch before last\n");
        if (!c.before.empty()) WriteBytes(log_, c.before);
        Log::SetMostFileBytes(2000);
        Log::OpenFile(log_);
        for (int i = 0; i < 200; ++i) Log::Warning("line {:03} of a long session", i);
        Log::OpenFile("");
        // Never much more than twice the cap on disk, one previous file, and the last line kept.
        EXPECT_LE(fs::file_size(log_), 2000u + 100u);
        EXPECT_LE(fs::file_size(log_ + ".1"), 2000u + 100u);
        EXPECT_FALSE(fs::exists(log_ + ".2"));
        EXPECT_NE(ReadBytes(log_).find("line 199 of a long session"), std::string::npos);
        EXPECT_EQ(ReadBytes(log_ + ".1").find("the launch before last"), std::string::npos);
    }
}

// A log file that is another name for a record (or any file) would append into it.
TEST_F(LogFileTest, ALogWithASecondNameIsReplacedAndTheOtherFileKeepsItsBytes) {
    const std::string record = folder_ / "shipdata_0.json";
    WriteBytes(record, "{\"totalAmmo\": 77}\n");
    fs::create_hard_link(record, log_);
    LogCapture capture;
    Log::OpenFile(log_);
    Log::Warning("a line of the session");
    Log::OpenFile("");
    EXPECT_EQ(ReadBytes(record), "{\"totalAmmo\": 77}\n");
    EXPECT_TRUE(
        capture.ContainsSubstring("had 2 links (it shared its bytes with another file); it was replaced"));
    EXPECT_NE(ReadBytes(log_).find("a line of the session"), std::string::npos);
    EXPECT_EQ(fs::hard_link_count(log_), 1u);
}

}  // namespace
}  // namespace brisal
