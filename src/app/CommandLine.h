#pragma once
// The game's command-line flags.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisal {

struct CommandLine {
    bool headless = false;
    bool fullscreen = false;
    bool realtime = false;
    bool autoplay = false;
    bool autoplayContinue = false;    // the bot takes the continue after a death
    std::optional<int> autoplayLoop;  // the bot plays this many runs through the menus
    bool fireDrill = false;           // development: the ship holds fire, unharmed, lined up on enemies
    bool skipTutorial = false;        // the tutorials count as done: straight into the corridor
    bool stateHash = false;           // log a hash of the game state every second
    bool showFps = false;             // the frame-time display, for this launch
    bool help = false;
    bool version = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<int> quality;  // graphics preset 0..5; unset = the renderer's choice for the device
    int windowWidth = 1280;      // the window's (or the offscreen picture's) size in screen units
    int windowHeight = 720;
    std::string dataDir;
    std::string assetDir;
    std::string screenshot;
    std::string level;
    std::string scene = "Boot";
    std::string timeServer;    // the daily reward's world-time service; "local" forgets the stored one
    std::string ads;           // the video service: off, local (the game's own video) or fail; empty: local
    std::string analyticsUrl;  // where the analytics uploader sends events; empty: the preference
    std::optional<std::uint32_t> seed;  // none: seeded from the clock
    std::string error;                  // set when the flags could not be understood
    std::vector<std::string> notes;     // flags understood but of no use together, for the log
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace brisal
