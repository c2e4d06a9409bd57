/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, and holds the
 * usage text. Each argument is matched as a whole against the known flags; a flag that takes a
 * value fetches it through a shared helper, which also moves the index past it, and the text is
 * then checked before it is stored. Problems come back in the result's error field rather than as
 * an exception or a printed line, and the first one ends the pass. Conditions between flags are
 * tested after the pass, when the order they were given in no longer matters.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "platform/net/HttpClient.h"

namespace brisal {
namespace {

// Accepts the text only when the number fills it: from_chars stops at the first character it
// cannot use, so "12x" leaves p short of end and fails. Empty text, a leading space or a plus sign
// fail too. After "12x" out already holds 12, so callers must not use it on false.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// "WxH" with both sides within what a window or an offscreen picture can be.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first lower-case x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3"
    // for the height, which ParseNumber refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    constexpr int kMin = 64, kMax = 8192;
    if (w < kMin || w > kMax || h < kMin || h > kMax) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values as
    // they were.
    width = w;
    height = h;
    return true;
}

// Anything spelt like a long flag, ours or not; "-1" and "-inf" are left to the number readers.
bool IsFlag(const std::string& text) {
    // rfind with position 0 tests the start alone. A folder whose name begins with two dashes can
    // still be given as "./--name".
    return text.rfind("--", 0) == 0 || text == "-h";
}

}  // namespace

// The parser does not read this text, so a new flag, range or default has to be changed here as
// well as in ParseCommandLine.
const char* UsageText() {
    return "Usage: brisal [flags]\n"
           "  --headless         run without a window or sound (null renderer and audio)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --realtime         pace headless frames to the wall clock (default: as fast as possible)\n"
           "  --fullscreen       start fullscreen (F11 toggles)\n"
           "  --window WxH       window or offscreen picture size, e.g. 2340x1080 (default 1280x720)\n"
           "  --quality N        hold graphics preset 0 (Lowest) to 5 (Highest) all run (default: the "
           "settings'\n"
           "                     choice; Auto lowers the device's own preset while the frame rate is low)\n"
           "  --show-fps         show frames a second, the frame's milliseconds and the quality level\n"
           "  --level ID         quick-launch a level, e.g. generator_0\n"
           "  --autoplay         let the autopilot fly runs\n"
           "  --autoplay-continue  with --autoplay, take the continue after each death and fly on\n"
           "  --autoplay-loop N  with --autoplay, play N runs through the menus, buying between runs\n"
           "  --skip-tutorial    count the tutorials as done (scripted runs and benchmarks)\n"
           "  --fire-drill       hold fire all run, unharmed, lined up on the nearest enemy (development)\n"
           "  --screenshot FILE  write a PNG of the last frame (offscreen rendering works without a "
           "display)\n"
           "  --data-dir DIR     keep saves and the log in DIR (default: the per-user data directory)\n"
           "  --assets DIR       read assets from DIR\n"
           "  --scene NAME       start at another scene than Boot (development)\n"
           "  --time-server URL  ask this world-time service (http[s]://host[:port]) for the daily reward's\n"
           "                     clock, kept for later launches; \"local\" goes back to the device clock\n"
           "  --seed N           seed for the random numbers (default: from the clock; the log names it)\n"
           "  --state-hash       log a hash of the game state every second of game time (development:\n"
           "                     two runs with the same seed and flags log the same lines)\n"
           "  --ads MODE         rewarded videos: local (the game's own, default), off (none offered) or\n"
           "                     fail (every video fails at once); with --autoplay, local also has the\n"
           "                     autopilot watch the offered continue and double-coins videos\n"
           "  --analytics-url URL  send analytics events to this http(s) collector (default: the\n"
           "                     \"AnalyticsUploadUrl\" preference, else kept only in analytics.sqlite)\n"
           "  --version          print the version\n"
           "  --help             print this text\n"
           "Exit codes: 0 a run that ended as asked; 1 a game that cannot start (an unknown level, a data "
           "or\n"
           "asset folder that cannot be used) or a screenshot that was not written; 2 flags that cannot be\n"
           "understood; 128 + N a headless run stopped by signal N (saved first).\n";
}

// When error is set, the fields hold what was read before the failure and later arguments were not
// looked at, so callers must test error first. A value flag given twice keeps the last value.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // A flag's value is the next argument; an empty one or another flag means it was left out
    // (a folder named "--headless" is far likelier a slip than a wish).
    auto value = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            cl.error = flag + " needs a value";
            return nullptr;
        }
        const std::string& v = args[i + 1];
        if (v.empty()) {
            cl.error = flag + " needs a value, not an empty one";
            return nullptr;
        }
        if (IsFlag(v)) {
            cl.error = flag + " needs a value before " + v;
            return nullptr;
        }
        // Steps i onto the value, so the loop's own increment lands on the next flag. The pointer
        // refers into args and stays good for the whole parse.
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless")
            cl.headless = true;
        else if (a == "--fullscreen")
            cl.fullscreen = true;
        else if (a == "--realtime")
            cl.realtime = true;
        else if (a == "--autoplay")
            cl.autoplay = true;
        else if (a == "--autoplay-continue")
            cl.autoplayContinue = true;
        else if (a == "--skip-tutorial")
            cl.skipTutorial = true;
        else if (a == "--fire-drill")
            cl.fireDrill = true;
        else if (a == "--state-hash")
            cl.stateHash = true;
        else if (a == "--show-fps")
            cl.showFps = true;
        else if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--version")
            cl.version = true;
        else if (a == "--frames") {
            long long n = 0;
            // The assignment comes first on purpose: when value() returns null it has already set
            // a more exact error, and both branches are then skipped so that it survives.
            // "--frames -5" does reach the number check and fails on n < 0.
            if ((v = value(i, a)) && (!ParseNumber(*v, n) || n < 0))
                cl.error = "--frames needs a whole number >= 0";
            else if (v)
                cl.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // from_chars reads "inf" and "nan" as numbers, and nan would slip past s < 0 because
            // comparisons with it are false; hence isfinite.
            if ((v = value(i, a)) && (!ParseNumber(*v, s) || !std::isfinite(s) || s < 0))
                cl.error = "--seconds needs a finite number >= 0";
            else if (v)
                cl.seconds = s;
        } else if (a == "--quality") {
            int q = 0;
            if ((v = value(i, a)) && (!ParseNumber(*v, q) || q < 0 || q > 5))
                cl.error = "--quality needs a whole number 0 to 5";
            else if (v)
                cl.quality = q;
        } else if (a == "--time-server") {
            HttpAddress address;
            // The parsed address serves only as a check; what is kept is the text as typed.
            if ((v = value(i, a)) && *v != "local" && !ParseHttpAddress(*v, address))
                cl.error = "--time-server needs an http:// or https:// address, or local";
            else if (v)
                cl.timeServer = *v;
        } else if (a == "--window") {
            if ((v = value(i, a)) && !ParseWindowSize(*v, cl.windowWidth, cl.windowHeight))
                cl.error = "--window needs a size WxH, each side 64 to 8192";
        } else if (a == "--autoplay-loop") {
            int n = 0;
            if ((v = value(i, a)) && (!ParseNumber(*v, n) || n < 1))
                cl.error = "--autoplay-loop needs a whole number >= 1";
            else if (v)
                cl.autoplayLoop = n;
        } else if (a == "--seed") {
            std::uint32_t s = 0;
            // The unsigned type sets the range: from_chars takes no minus sign for it and reports
            // 4294967296 as out of range.
            if ((v = value(i, a)) && !ParseNumber(*v, s))
                cl.error = "--seed needs a whole number 0 to 4294967295";
            else if (v)
                cl.seed = s;
        } else if (a == "--data-dir") {
            // Kept as typed; whether the folder can be used is tested at launch by
            // DataDirectoryProblem.
            if ((v = value(i, a))) cl.dataDir = *v;
        } else if (a == "--assets") {
            if ((v = value(i, a))) cl.assetDir = *v;
        } else if (a == "--screenshot") {
            if ((v = value(i, a))) cl.screenshot = *v;
        } else if (a == "--level") {
            // Whether such a level exists is settled by LevelProblem, once the asset folder is
            // known.
            if ((v = value(i, a))) cl.level = *v;
        } else if (a == "--ads") {
            if ((v = value(i, a)) && *v != "off" && *v != "local" && *v != "fail")
                cl.error = "--ads needs off, local or fail";
            else if (v)
                cl.ads = *v;
        } else if (a == "--analytics-url") {
            if ((v = value(i, a))) cl.analyticsUrl = *v;
        } else if (a == "--scene") {
            if ((v = value(i, a))) cl.scene = *v;
        } else {
            // Stray words end up here too: "--headless yes" fails on "yes", and "--frames=10" is
            // unknown because a value must be its own argument.
            cl.error = "unknown flag " + a;
        }
    }
    // Tested after the loop so that --autoplay may come after --autoplay-loop. An earlier error is
    // kept.
    if (cl.error.empty() && cl.autoplayLoop && !cl.autoplay) cl.error = "--autoplay-loop needs --autoplay";
    // A note does not stop the launch; RunApp logs it as a warning.
    if (cl.autoplayContinue && !cl.autoplay)
        cl.notes.push_back("--autoplay-continue has no effect without --autoplay");
    return cl;
}

}  // namespace brisal
