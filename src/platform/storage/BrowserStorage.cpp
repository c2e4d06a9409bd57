/*
 * Passes on the page's storage refusal in an Emscripten build and answers false elsewhere.
 */
#include "platform/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
extern "C" int brisal_storage_refused();  // web/library.js
#endif

namespace brisal {

bool BrowserStorageRefused() {
#ifdef __EMSCRIPTEN__
    return brisal_storage_refused() != 0;
#else
    return false;
#endif
}

}  // namespace brisal
