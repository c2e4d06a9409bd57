// The module's JavaScript functions that C++ calls by name (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL, built outside Emscripten's ports, calls the first two from its own JavaScript; listed
  // here so that the link keeps them.
  brisal_storage_refused__deps: ['$autoResumeAudioContext', '$dynCall'],
  // 1 once the browser refused the data folder or ran out of room for it (pre.js).
  brisal_storage_refused: function () {
    return Module.brisalStorage && Module.brisalStorage.refused ? 1 : 0;
  },
});
