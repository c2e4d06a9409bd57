#pragma once
// The data folder in a page. The browser gives a page no disk: Emscripten's IDBFS keeps the folder
// in memory and copies it into the browser's IndexedDB when asked (web/pre.js). The page asks at
// the end of every frame that changed a file there, in one IndexedDB transaction, so a record
// written atomically in the folder (a temporary file renamed over the old one) reaches the
// browser whole or not at all; the log line "Saved to the browser's storage" comes when the
// transaction is committed, and a tab closed before then keeps the previous save. On the desktop
// none of this exists: a durable write is on the disk when the call returns.

namespace brisal {

// Where the data folder is mounted in the module's file system.
inline constexpr const char* kBrowserDataFolder = "/data";

// True in a page whose browser refused its storage (private browsing, storage turned off) or ran
// out of room: the game goes on, saving nothing, and says so once. Always false on the desktop.
bool BrowserStorageRefused();

}  // namespace brisal
