#pragma once
// What the game asks of the operating system around it: open a web page, quit, where it runs from.

#include <functional>
#include <string>
#include <string_view>

namespace brisal {

// Opens an http or https address in the browser; anything else is refused with a log line.
// Returns false when refused or when no browser could be asked (headless runs only log).
bool OpenUrl(std::string_view url);
// Tests and headless runs: every address that would be opened goes to recorder instead (none:
// the desktop opens it). Forgotten when the engine is torn down.
void SetUrlRecorder(std::function<void(std::string_view)> recorder);
// Ends the game after the current frame.
void QuitApplication();
// Set by the app: whether a real desktop is there to open addresses on.
void SetShellHeadless(bool headless);
// The folder the running game's executable is in (no trailing slash); empty when the platform
// cannot tell.
std::string ExecutableDirectory();

}  // namespace brisal
