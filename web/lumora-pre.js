// Page glue linked in front of the game: the persistent data folder and its flushes, the phone's services
// (share sheet, vibration, sound unlocked by the first touch), leaving and coming back to the screen, and
// the first-frame mark. The page (lumora.js) defines Module before this runs.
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

// When the module was compiled and started, on the page's clock: the first frame's time splits into
// loading, compiling and the game's own start.
Module.onRuntimeInitialized = function () {
  Module.lumoraTimes.runtimeReady = performance.now();
};

Module.lumoraFirstFrame = function () {
  Module.lumoraTimes.firstFrame = performance.now();
  if (Module.onLumoraFirstFrame) Module.onLumoraFirstFrame();
};

Module.lumoraOfferDownload = function (path, name, bytes) {
  if (!bytes) {
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      console.error('lumora: the shared picture ' + path + ' cannot be read: ' + e);
      return;
    }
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

// The phone's share sheet where the browser can share a PNG file, the download everywhere else. The
// answer is only logged: a cancelled share leaves the game as it was.
Module.lumoraSharePicture = function (path, name, subject, text, link) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    console.error('lumora: the shared picture ' + path + ' cannot be read: ' + e);
    return;
  }
  var files = null;
  try {
    files = [new File([bytes], name, { type: 'image/png' })];
  } catch (e) {
    files = null;
  }
  var canShare = false;
  try {
    canShare = !!(files && navigator.share && navigator.canShare && navigator.canShare({ files: files }));
  } catch (e) {
    canShare = false;
  }
  if (!canShare) {
    Module.lumoraOfferDownload(path, name, bytes);
    return;
  }
  Module.lumoraShareSheets = (Module.lumoraShareSheets || 0) + 1;
  navigator.share({ files: files, title: subject, text: link ? text + ' ' + link : text }).then(function () {
    console.info('lumora: the picture went to the share sheet');
  }, function (e) {
    if (e && e.name === 'AbortError') {
      console.info('lumora: the share was cancelled');
      return;
    }
    console.info('lumora: the share sheet refused the picture (' + e + '); offering it as a download');
    Module.lumoraOfferDownload(path, name, bytes);
  });
};

// One pulse of the game's trains; the game asks only while vibration is switched on.
Module.lumoraVibrate = function (milliseconds) {
  if (document.hidden || typeof navigator.vibrate !== 'function') return;
  try {
    navigator.vibrate(milliseconds);
  } catch (e) {
    // A browser that refuses (no touch yet, or a frame without the right) simply does not vibrate.
  }
};

// Sound: browsers keep a page's audio locked until the player touches it, and a touch that starts is not
// yet a touch that counts, so every context is resumed on the releases and keys that do count, until it
// plays. While the page is hidden the contexts are suspended, and resumed when it is shown again.
Module.lumoraAudio = {
  contexts: [],
  hidden: false,
  resume: function () {
    var a = Module.lumoraAudio;
    if (a.hidden) return;
    a.contexts.forEach(function (ctx) {
      if (ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
    });
  },
  suspend: function () {
    Module.lumoraAudio.contexts.forEach(function (ctx) {
      if (ctx.state === 'running') ctx.suspend().catch(function () {});
    });
  }
};
(function () {
  var Native = window.AudioContext || window.webkitAudioContext;
  if (!Native) return;
  var Tracked = function (options) {
    var ctx = new Native(options);
    Module.lumoraAudio.contexts.push(ctx);
    return ctx;
  };
  Tracked.prototype = Native.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, Module.lumoraAudio.resume, { capture: true, passive: true });
  });
})();

// Leaving the screen: hidden (another app, the lock key) or put away (closed, navigated off, kept for the
// back button). The game pauses and writes everything out, since a page in the background may be ended
// without another word; shown again, it goes on. No unload handler: it would keep the page out of the
// browser's back-button cache.
Module.lumoraLife = {
  running: false,
  away: false,
  leave: function () {
    var life = Module.lumoraLife;
    life.away = true;
    Module.lumoraAudio.hidden = true;
    Module.lumoraAudio.suspend();
    if (life.running) Module._lumora_pause();
  },
  back: function () {
    var life = Module.lumoraLife;
    if (document.visibilityState === 'hidden') return;
    life.away = false;
    Module.lumoraAudio.hidden = false;
    Module.lumoraAudio.resume();
    if (life.running) Module._lumora_resume();
  }
};
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module.lumoraLife.leave();
  else Module.lumoraLife.back();
});
window.addEventListener('pagehide', Module.lumoraLife.leave);
window.addEventListener('pageshow', function (e) {
  if (e.persisted) Module.lumoraLife.back();
});
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  Module.lumoraLife.running = true;
  // Hidden while it loaded: the game starts paused.
  if (document.visibilityState === 'hidden') Module.lumoraLife.leave();
});
