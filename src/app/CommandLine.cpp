#include "app/CommandLine.h"

#include <charconv>

namespace brisal {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

const char* UsageText() {
    return "Usage: brisal [flags]\n"
           "  --headless         run without a window or sound (null renderer and audio)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --realtime         pace headless frames to the wall clock (default: as fast as possible)\n"
           "  --fullscreen       start fullscreen (F11 toggles)\n"
           "  --quality N        graphics preset 0 (Lowest) to 5 (Highest) (default: the device's own)\n"
           "  --level ID         quick-launch a level, e.g. generator_0\n"
           "  --autoplay         let the autopilot fly runs\n"
           "  --autoplay-continue  with --autoplay, take the continue after each death and fly on\n"
           "  --screenshot FILE  write a PNG of the last frame (offscreen rendering works without a display)\n"
           "  --data-dir DIR     keep saves and the log in DIR (default: the per-user data directory)\n"
           "  --assets DIR       read assets from DIR\n"
           "  --scene NAME       start at another scene than Boot (development)\n"
           "  --seed N           seed for the random numbers (default: from the clock; the log names it)\n"
           "  --state-hash       log a hash of the game state every second of game time (development:\n"
           "                     two runs with the same seed and flags log the same lines)\n"
           "  --version          print the version\n"
           "  --help             print this text\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto value = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            cl.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") cl.headless = true;
        else if (a == "--fullscreen") cl.fullscreen = true;
        else if (a == "--realtime") cl.realtime = true;
        else if (a == "--autoplay") cl.autoplay = true;
        else if (a == "--autoplay-continue") cl.autoplayContinue = true;
        else if (a == "--state-hash") cl.stateHash = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--frames") {
            long long n = 0;
            if ((v = value(i, a)) && (!ParseNumber(*v, n) || n < 0)) cl.error = "--frames needs a whole number >= 0";
            else if (v) cl.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if ((v = value(i, a)) && (!ParseNumber(*v, s) || !(s >= 0))) cl.error = "--seconds needs a number >= 0";
            else if (v) cl.seconds = s;
        } else if (a == "--quality") {
            int q = 0;
            if ((v = value(i, a)) && (!ParseNumber(*v, q) || q < 0 || q > 5))
                cl.error = "--quality needs a whole number 0 to 5";
            else if (v) cl.quality = q;
        } else if (a == "--seed") {
            std::uint32_t s = 0;
            if ((v = value(i, a)) && !ParseNumber(*v, s)) cl.error = "--seed needs a whole number";
            else if (v) cl.seed = s;
        } else if (a == "--data-dir") {
            if ((v = value(i, a))) cl.dataDir = *v;
        } else if (a == "--assets") {
            if ((v = value(i, a))) cl.assetDir = *v;
        } else if (a == "--screenshot") {
            if ((v = value(i, a))) cl.screenshot = *v;
        } else if (a == "--level") {
            if ((v = value(i, a))) cl.level = *v;
        } else if (a == "--scene") {
            if ((v = value(i, a))) cl.scene = *v;
        } else {
            cl.error = "unknown flag " + a;
        }
    }
    return cl;
}

}  // namespace brisal
