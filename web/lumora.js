// Starts the game module and gives the page one call into the game: lumora.driver(line) takes a driver
// command line and returns the JSON answer as text, exactly as the headless driver prints it. Once the
// game is on the screen it installs the offline copy (sw.js) and asks the browser to keep the save.
(function () {
  var status = document.getElementById('status');
  var started = performance.now();

  // A short line in the top band that goes by itself.
  function notice(text) {
    var note = document.createElement('div');
    note.className = 'notice';
    note.setAttribute('role', 'status');
    note.textContent = text;
    document.body.appendChild(note);
    setTimeout(function () { note.remove(); }, 8000);
    return note;
  }

  // Without persistent storage the browser may clear the save when space runs short; the player is told
  // once, not at every start.
  function askToKeepTheSave() {
    var storage = navigator.storage;
    if (!storage || !storage.persist) return;
    var key = 'lumora.persistRefusalShown';
    storage.persisted().then(function (kept) {
      return kept || storage.persist();
    }).then(function (kept) {
      window.lumora.storageKept = kept;
      if (kept) return;
      console.info('lumora: the browser did not grant persistent storage');
      try {
        if (localStorage.getItem(key)) return;
        localStorage.setItem(key, '1');
      } catch (e) {
        // No local storage either: the line shows at every start, which is still better than never.
      }
      notice('This browser may clear your progress when it runs short of space. ' +
             'Add Lumora to your home screen to keep it.');
    }, function (e) {
      console.info('lumora: cannot ask for persistent storage: ' + e);
    });
  }

  // A new build waits until the running game no longer needs the old files, then replaces them whole.
  function installOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      var activate = function (worker) {
        if (worker && navigator.serviceWorker.controller) worker.postMessage('lumora-activate');
      };
      activate(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') activate(worker);
        });
      });
    }, function (e) {
      console.error('lumora: the offline copy cannot be installed: ' + e);
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    lumoraTimes: { pageStart: started },
    print: function (text) { console.info(text); },
    // The game marks its error lines; everything else it says is information.
    printErr: function (text) {
      if (text.indexOf('ERROR: ') === 0) console.error(text.slice(7));
      else console.info(text);
    },
    onLumoraFirstFrame: function () {
      status.remove();
      installOfflineCopy();
      askToKeepTheSave();
    },
    lumoraFailed: function () { status.textContent = 'This browser cannot run the game (WebGL 2 is needed).'; },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; }
  };
  window.lumora = {
    driver: function (line) { return Module.ccall('lumora_driver', 'string', ['string'], [String(line)]); },
    times: function () { return Module.lumoraTimes; },
    storageIdle: function () { return !!(Module.lumoraStorage && Module.lumoraStorage.idle()); },
    storageKept: undefined
  };
  var script = document.createElement('script');
  script.src = 'lumora-web.js';
  script.async = true;
  document.body.appendChild(script);
})();
