// Runs inside the module before the game starts (linked in with --pre-js).
// The data folder: /data in the module's file system, kept in memory and mirrored to the
// browser's IndexedDB (Emscripten's IDBFS). It is read back before main() runs; every file
// written there (but the log) marks it changed, and the end of that frame starts one copy to
// IndexedDB, a single transaction, so a record reaches the browser whole or not at all. "Saved
// to the browser's storage" is logged when that transaction has committed. Storage that is
// refused (private browsing) is logged and the game says so on its menu; storage that fills up
// later is logged and the page says so once. Either way the game goes on without saving.
Module.brisalStorage = { refused: false, syncing: false, again: false, dirty: false, saves: 0 };
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var storage = Module.brisalStorage;
  var dir = '/data';
  var refuse = function (why) {
    if (storage.refused) return;
    storage.refused = true;
    // The game sees this before it starts (BrowserStorageRefused) and tells the player itself.
    console.error('Storage: the browser refused to keep the data folder (' + why +
                  '); the game goes on without saving');
  };
  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    refuse(e && e.message ? e.message : String(e));
    return;
  }
  var watched = function (path) {
    return typeof path === 'string' && path.indexOf(dir + '/') === 0 && !/\.log$/.test(path);
  };
  var mark = function (path) {
    if (watched(path)) storage.dirty = true;
  };
  // Every way a file in the folder changes.
  var write = FS.write;
  FS.write = function (stream) {
    mark(stream && stream.path);
    return write.apply(this, arguments);
  };
  ['rename', 'unlink', 'rmdir', 'truncate', 'mkdir', 'symlink'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (a, b) {
      mark(a);
      mark(b);
      return original.apply(this, arguments);
    };
  });
  addRunDependency('brisal-data');
  FS.syncfs(true, function (err) {
    if (err) refuse(err.message || String(err));
    else console.log('Storage: data folder read from the browser\'s storage');
    storage.dirty = false;
    removeRunDependency('brisal-data');
  });
});

Module.brisalPersist = function () {
  var storage = Module.brisalStorage;
  if (storage.refused) return;
  if (storage.syncing) {
    storage.again = true;
    return;
  }
  storage.syncing = true;
  storage.dirty = false;
  FS.syncfs(false, function (err) {
    storage.syncing = false;
    if (err) {
      storage.refused = true;
      console.error('Storage: the data folder could not be written to the browser\'s storage (' +
                    (err.message || err) + '); the game goes on without saving');
      if (Module.brisalNotice) Module.brisalNotice('The game can no longer save in this browser (storage full or ' +
                                                   'refused): progress will be lost when the page closes.');
      return;
    }
    storage.saves++;
    console.log('Saved to the browser\'s storage');
    if (storage.again || storage.dirty) {
      storage.again = false;
      Module.brisalPersist();
    }
  });
};

// Called by the game at the end of every frame.
Module.brisalEndOfFrame = function () {
  if (Module.brisalStorage.dirty) Module.brisalPersist();
};
