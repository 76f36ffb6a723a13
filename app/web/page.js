// The page around the game (joined to the front of element-run.js): page arguments become
// options, the saved-data folder lives in IndexedDB, and a failure is shown on the page.

// ?bot=good&levels=1 -> --bot good --levels 1. Only these options can be given; screenshot=1
// writes frame N (with frames=N) to /screenshot.png in the page's files.
Module.arguments = (function () {
  var allowed = ['bot', 'levels', 'seed', 'fixed-dt', 'frames', 'level', 'scene', 'log-level', 'tap-at'];
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (allowed.indexOf(key) >= 0) args.push('--' + key, value);
    else if (key === 'screenshot' && value === '1') args.push('--screenshot', '/screenshot.png');
    else if (key === 'scale') args.push('--render-scale', value);
    else console.warn('element-run: page argument "' + key + '" is not an option and is ignored');
  });
  return args;
})();

Module.canvas = document.getElementById('canvas');

// The last lines written to standard error, shown if the program stops with a failure.
var elementRunErrors = [];
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) {
  console.error(text);
  elementRunErrors.push(text);
  if (elementRunErrors.length > 12) elementRunErrors.shift();
};

function elementRunShowError(text) {
  var box = document.getElementById('error');
  box.textContent = text;
  box.style.display = 'block';
}

Module.setStatus = function (text) {
  var status = document.getElementById('status');
  if (status) status.textContent = text ? 'Loading…' : '';
};

var elementRunExited = false;
Module.onExit = function (status) {
  if (elementRunExited) return;
  elementRunExited = true;
  if (status !== 0) {
    elementRunShowError('Element Run stopped (exit status ' + status + ').\n' + elementRunErrors.join('\n'));
  } else if (Module.arguments.indexOf('--screenshot') >= 0) {
    console.log('screenshot written /screenshot.png');
  }
};
Module.onAbort = function (what) {
  elementRunShowError('Element Run stopped: ' + what + '\n' + elementRunErrors.join('\n'));
};

// The saved-data folder: read back from IndexedDB before the program starts.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('element-run-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('element-run: cannot read the saved data from IndexedDB: ' + error);
    removeRunDependency('element-run-data');
  });
});

// Copies the data folder to IndexedDB after each save; one copy at a time, and one asked for
// during a copy follows it, so the last save always reaches storage.
(function () {
  var copying = false, again = false;
  Module.elementRunCopyFilesToStorage = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('element-run: cannot save the data to IndexedDB: ' + error);
      if (again) { again = false; Module.elementRunCopyFilesToStorage(); }
    });
  };
})();

// Browsers let a page start sound only from a user gesture that ends (touchend, pointerup,
// click, a key): SDL's own resume waits for touchstart, which does not count, so the page
// resumes the sound itself on the first such gesture.
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }, true);
});
