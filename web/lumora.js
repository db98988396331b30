// Starts the game module and gives the page one call into the game: lumora.driver(line) takes a driver
// command line and returns the JSON answer as text, exactly as the headless driver prints it.
(function () {
  var status = document.getElementById('status');
  var started = performance.now();
  window.Module = {
    canvas: document.getElementById('canvas'),
    lumoraTimes: { pageStart: started },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onLumoraFirstFrame: function () { status.remove(); },
    lumoraFailed: function () { status.textContent = 'This browser cannot run the game (WebGL 2 is needed).'; },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; }
  };
  window.lumora = {
    driver: function (line) { return Module.ccall('lumora_driver', 'string', ['string'], [String(line)]); },
    times: function () { return Module.lumoraTimes; },
    storageIdle: function () { return !!(Module.lumoraStorage && Module.lumoraStorage.idle()); }
  };
  var script = document.createElement('script');
  script.src = 'lumora-web.js';
  script.async = true;
  document.body.appendChild(script);
})();
