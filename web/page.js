// The page around the game: checks for WebGL 2, passes the address's flags to the game
// ("index.html?autoplay&seed=4&seconds=20" runs as "brisal --autoplay --seed 4 --seconds 20"),
// shows the download's progress, keeps the canvas the window's size, and reports the module's
// faults on the page and in the console.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var label = document.getElementById('loading-label');
  var message = document.getElementById('message');
  var notice = document.getElementById('notice');
  var started = performance.now();

  function showMessage(title, text) {
    loading.hidden = true;
    message.hidden = false;
    message.innerHTML = '';
    var h = document.createElement('h1');
    h.textContent = title;
    var p = document.createElement('p');
    p.textContent = text;
    message.appendChild(h);
    message.appendChild(p);
  }

  // The game's flags from the address: "?a&b=1" gives "--a --b 1"; values are never split.
  function flagsFromAddress(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      if (!key) return;
      args.push('--' + key.replace(/^-+/, ''));
      if (value !== '') args.push(value);
    });
    return args;
  }

  function hasWebGl2() {
    try {
      var probe = document.createElement('canvas');
      return !!probe.getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGl2()) {
    console.error('Brisal: this browser has no WebGL 2; the game cannot start');
    showMessage('Brisal needs WebGL 2',
                'This browser (or its settings, or the graphics driver) does not offer WebGL 2, ' +
                'which the game draws with. A current Chrome, Edge, Firefox or Safari with ' +
                'hardware acceleration turned on runs it.');
    return;
  }

  var noticeShown = false;
  var args = flagsFromAddress(window.location.search);
  var Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      // The game's warnings and errors come prefixed; everything else on stderr is plain.
      if (/^\[error\]/.test(text)) console.error(text);
      else if (/^\[warning\]/.test(text)) console.warn(text);
      else console.log(text);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        var done = Number(m[1]), total = Number(m[2]);
        bar.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + '%';
        label.textContent = 'Loading Brisal… ' + Math.round(done / 1048576) + ' of ' +
                            Math.round(total / 1048576) + ' MB';
      }
    },
    monitorRunDependencies: function () {},
    brisalNotice: function (text) {
      if (noticeShown) return;
      noticeShown = true;
      notice.textContent = text;
      notice.hidden = false;
      setTimeout(function () { notice.hidden = true; }, 8000);
    },
    onRuntimeInitialized: function () {
      console.log('Page: module ready after ' + Math.round(performance.now() - started) + ' ms; flags: ' +
                  (args.length ? args.join(' ') : '(none)'));
    },
    brisalFirstFrame: function () {
      loading.hidden = true;
      console.log('Page: first frame after ' + Math.round(performance.now() - started) + ' ms');
    },
    brisalRunEnded: function () {
      console.log('Page: the run has ended');
    },
    onAbort: function (what) {
      showMessage('Brisal stopped', 'The game hit an error it cannot recover from (' + what +
                  '). Reloading the page starts it again; your last save is kept.');
    },
  };
  window.Module = Module;

  window.addEventListener('error', function (e) {
    console.error('Page: ' + (e.message || e));
  });
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    showMessage('Brisal lost its graphics', 'The browser took the graphics context away. Reload the page to go on.');
  });
  // A tab put away may never come back: the game saves now and the save goes to storage.
  function putAway() {
    if (Module._brisal_page_hidden) Module._brisal_page_hidden();
    if (Module.brisalPersist && Module.brisalStorage && Module.brisalStorage.dirty) Module.brisalPersist();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') putAway();
  });
  window.addEventListener('pagehide', putAway);
  // Keys the game uses would otherwise scroll or navigate the page.
  window.addEventListener('keydown', function (e) {
    if ([' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace'].indexOf(e.key) >= 0)
      e.preventDefault();
  });

  var script = document.createElement('script');
  script.src = 'brisal.js';
  script.onerror = function () {
    showMessage('Brisal could not load', 'brisal.js did not download; check the connection and reload.');
  };
  document.body.appendChild(script);
})();
