// Page glue linked in front of the game: the persistent data folder, its flushes, downloads and the
// first-frame mark. The page (index.html) defines Module before this runs.
var Module = typeof Module !== 'undefined' ? Module : {};

Module.lumoraTimes = Module.lumoraTimes || {};

// The data folder lives in memory and is copied to IndexedDB. Changes are coalesced: at most one copy
// runs at a time, and changes made during it start one more when it ends.
Module.lumoraStorage = {
  folder: '/data',
  ready: false,
  running: false,
  again: false,
  scheduled: false,
  flushes: 0,
  failures: 0,
  pendingSince: 0,
  changed: function () {
    var s = Module.lumoraStorage;
    if (!s.ready) return;
    if (!s.pendingSince) s.pendingSince = performance.now();
    if (s.scheduled) return;
    s.scheduled = true;
    // After the current frame, so every write of this frame shares one copy.
    setTimeout(s.flush, 0);
  },
  flush: function () {
    var s = Module.lumoraStorage;
    s.scheduled = false;
    if (!s.ready) return;
    if (s.running) {
      s.again = true;
      return;
    }
    s.running = true;
    s.pendingSince = 0;
    FS.syncfs(false, function (err) {
      s.running = false;
      if (err) {
        s.failures++;
        console.error('lumora: could not save to the browser storage: ' + err);
      } else {
        s.flushes++;
      }
      if (s.again) {
        s.again = false;
        s.flush();
      }
    });
  },
  // True once nothing written is waiting to be copied.
  idle: function () {
    var s = Module.lumoraStorage;
    return s.ready && !s.running && !s.scheduled && !s.again && !s.pendingSince;
  }
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = Module.lumoraStorage.folder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  // Saves replace their files by renaming a temporary over them: a rename or removal inside the folder
  // is a finished save.
  var inFolder = function (path) { return path && path.indexOf(folder + '/') === 0; };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (inFolder(to)) Module.lumoraStorage.changed();
    return result;
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (inFolder(path)) Module.lumoraStorage.changed();
    return result;
  };
  addRunDependency('lumora-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('lumora: could not read the browser storage, starting fresh: ' + err);
    Module.lumoraStorage.ready = true;
    removeRunDependency('lumora-storage');
  });
});

Module.lumoraFirstFrame = function () {
  Module.lumoraTimes.firstFrame = performance.now();
  if (Module.onLumoraFirstFrame) Module.onLumoraFirstFrame();
};

Module.lumoraOfferDownload = function (path, name) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    console.error('lumora: the shared picture ' + path + ' cannot be read: ' + e);
    return;
  }
  var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  Module.lumoraLastDownload = name;
};
