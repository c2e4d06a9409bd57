/*
 * Decides whether a web address leaves the program, and passes quit requests to the current
 * engine. An address is checked first, then goes to the recorder if one is set, then is dropped in
 * a headless run, and only after that reaches SDL. The recorder and the headless flag are shared
 * by the whole process.
 */
#include "platform/services/AppShell.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {
// Starts true, so OpenUrl hands nothing to the desktop until SetShellHeadless(false) is called.
bool g_headless = true;

std::function<void(std::string_view)>& Recorder() {
    static std::function<void(std::string_view)> recorder;
    return recorder;
}

bool IsWebAddress(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.starts_with("http://") || lower.starts_with("https://");
    // Control characters and spaces never belong in an address handed to the desktop.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return scheme && clean && url.size() < 2048;
}
}  // namespace

void SetUrlRecorder(std::function<void(std::string_view)> recorder) {
    Recorder() = std::move(recorder);
    if (Engine* e = Engine::Current()) e->AtTeardown([] { Recorder() = nullptr; });
}

void SetShellHeadless(bool headless) {
    g_headless = headless;
}

bool OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("OpenUrl: refused \"{}\" (only http and https addresses are opened)", url);
        return false;
    }
    // Comes before the headless test, so a headless run with a recorder still records the address
    // and returns true.
    if (Recorder()) {
        Log::Info("OpenUrl: {} (recorded, not opened)", url);
        Recorder()(url);
        return true;
    }
    if (g_headless) {
        Log::Info("OpenUrl: {} (headless: not opened)", url);
        return false;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warning("OpenUrl: could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

std::string ExecutableDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir(base);
    SDL_free(base);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void QuitApplication() {
    Log::Info("Quit requested");
    if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace brisal
