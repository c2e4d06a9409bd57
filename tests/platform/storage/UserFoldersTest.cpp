/*
 * Checks where saves and the shader cache are placed, first as a plain rule on strings, then
 * through the real process environment. The first test hands values straight to XdgBaseFolder and
 * touches no environment. The second sets HOME and the two XDG variables for each row through
 * EnvVar, asks both directory functions, and on marked rows compares the data folder with SDL's
 * answer. The environment is shared by the whole process, so each row's variables must be put back
 * before the next row starts.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/UserFolders.h"

namespace brisal {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for one case and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string because a later setenv or unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        // An empty string is set as an empty variable and is not the same as nullopt; the "empty"
        // row below depends on that.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, BaseFolderFollowsTheXdgRule) {
    struct Case {
        const char* variable;
        const char* home;
        const char* expected;
    };
    // Only an absolute variable counts: "data", "./data" and "~/data" all fall back to home.
    // Trailing slashes go, and home "/" gives "/.local/share" without a doubled slash. With
    // neither value usable the answer is empty.
    const Case cases[] = {
        {nullptr, "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann", "/home/ann/.local/share"},
        {"data", "/home/ann", "/home/ann/.local/share"},
        {"./data", "/home/ann", "/home/ann/.local/share"},
        {"~/data", "/home/ann", "/home/ann/.local/share"},
        {"/srv/ann/data", "/home/ann", "/srv/ann/data"},
        {"/srv/ann/data//", "/home/ann", "/srv/ann/data"},
        {"/srv/data", nullptr, "/srv/data"},
        {nullptr, "/home/ann/", "/home/ann/.local/share"},
        {nullptr, "/", "/.local/share"},
        {nullptr, "", ""},
        {"", "home/ann", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("variable ") +
                     (c.variable ? "\"" + std::string(c.variable) + "\"" : "unset") + ", home " +
                     (c.home ? "\"" + std::string(c.home) + "\"" : "unset"));
        EXPECT_EQ(XdgBaseFolder(c.variable, c.home, ".local/share"), c.expected);
    }
}

// What SDL answers for the same environment, for the cases where it follows the rule.
std::string SdlPrefPath() {
    // The returned string belongs to SDL's allocator and may be null, so it is copied before being
    // freed. SDL ends it with a slash, which the expected paths lack.
    char* path = SDL_GetPrefPath("brisal", "brisal");
    std::string out = path ? path : "";
    SDL_free(path);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

TEST(UserFolders, SavesAndShaderCacheFollowTheEnvironment) {
    // SDL makes the folders it names: every absolute case stays inside a temporary folder.
    std::string root = ::testing::TempDir() + "brisal-user-folders-XXXXXX";
    // mkdtemp replaces the X's inside root itself, so the paths below can be built only after it.
    ASSERT_TRUE(mkdtemp(root.data()));
    const std::string home = root + "/home", d = root + "/d", cache = root + "/c";
    const passwd* account = getpwuid(getuid());
    ASSERT_TRUE(account && account->pw_dir && account->pw_dir[0] == '/');
    const std::string accountHome = account->pw_dir;
    struct Case {
        const char* name;
        std::optional<std::string> home, dataHome, cacheHome;
        std::string data, cache;
        bool sdlAgrees;  // SDL's own answer is the same (it ignores nothing)
        bool warns;
    };
    const Case cases[] = {
        {"unset", home, std::nullopt, std::nullopt, home + "/.local/share/brisal/brisal",
         home + "/.cache/brisal", true, false},
        {"absolute", home, d, cache, d + "/brisal/brisal", cache + "/brisal", true, false},
        {"empty", home, "", "", home + "/.local/share/brisal/brisal", home + "/.cache/brisal", false, true},
        {"relative", home, "rel/d", "rel/c", home + "/.local/share/brisal/brisal", home + "/.cache/brisal",
         false, true},
        {"relative home", "rel", std::nullopt, std::nullopt, accountHome + "/.local/share/brisal/brisal",
         accountHome + "/.cache/brisal", false, false},
        {"no home", std::nullopt, d, std::nullopt, d + "/brisal/brisal", accountHome + "/.cache/brisal", true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar homeVar("HOME", c.home), dataVar("XDG_DATA_HOME", c.dataHome),
            cacheVar("XDG_CACHE_HOME", c.cacheHome);
        LogCapture log;
        EXPECT_EQ(DefaultDataDirectory(), c.data);
        EXPECT_EQ(DefaultCacheDirectory(), c.cache);
        EXPECT_EQ(log.ContainsSubstring("ignored as the XDG rules say"), c.warns);
        // SDL is asked only on agreeing rows, since the call creates folders and a relative path
        // would land in the working directory.
        if (c.sdlAgrees) {
            EXPECT_EQ(SdlPrefPath(), c.data) << "the saves stay where SDL has always put them";
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace brisal
