// The page around the game (joined to the front of element-run.js, which the loader in
// element-run.html runs): page arguments become options, the saved-data folder lives in
// IndexedDB, a failure is shown in the page's message box, sound starts with a gesture and the
// phone's keyboard types into the game's text field.

// ?bot=good&levels=1 -> --bot good --levels 1, ?qa=1 -> --qa. Only these options can be given; screenshot=1
// writes frame N (with frames=N) to /screenshot.png in the page's files.
Module.arguments = (function () {
  var allowed = ['bot', 'levels', 'seed', 'fixed-dt', 'frames', 'level', 'scene', 'log-level', 'tap-at'];
  var flags = ['qa'];
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (allowed.indexOf(key) >= 0) args.push('--' + key, value);
    else if (flags.indexOf(key) >= 0 && value === '1') args.push('--' + key);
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

// An exit is shown too: with its status and the last error lines when it failed.
var elementRunExited = false;
Module.onExit = function (status) {
  if (elementRunExited) return;
  elementRunExited = true;
  if (status !== 0) {
    elementRunShowError('Element Run stopped (exit status ' + status + ').\n' + elementRunErrors.join('\n'));
    return;
  }
  if (Module.arguments.indexOf('--screenshot') >= 0) console.log('screenshot written /screenshot.png');
  elementRunShowError('Element Run has ended. Reload the page to play again.');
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
// resumes the sound itself on such gestures (the first screen's tap among them).
Module.elementRunResumeSound = function () {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === 'suspended') context.resume().catch(function () {});
};
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, Module.elementRunResumeSound, true);
});

// The phone's keyboard: while the game wants text (its field has the focus) the page's hidden
// <input> has the focus, which brings the keyboard up. The field takes the focus when the finger
// goes down; phones show the keyboard only for a focus given while a touch ends, so the end of
// every touch looks again, besides a look every frame. What is typed there goes to the game as
// text, an erase as Backspace; the <input> keeps one space so that an erase has something to
// take. A physical keyboard's keys reach the game through SDL as before, which keeps them from
// the <input>, so their text is not sent twice.
(function () {
  var input = document.getElementById('text-input');
  var KEEP = ' ';
  var SDLK_BACKSPACE = 8;
  var focused = false;
  input.value = KEEP;
  input.addEventListener('input', function (event) {
    if (event.isComposing) return;
    var value = input.value;
    if (value.length < KEEP.length) Module.ccall('er_key_tapped', null, ['number'], [SDLK_BACKSPACE]);
    else if (value.length > KEEP.length) Module.ccall('er_text_typed', null, ['string'], [value.slice(KEEP.length)]);
    input.value = KEEP;
  });
  input.addEventListener('compositionend', function () { input.dispatchEvent(new Event('input')); });
  // Whether the game is running; gives the focus to the <input> or takes it back as it wants.
  function follow() {
    var wanted;
    try {
      wanted = Module._er_text_input_wanted() !== 0;
    } catch (notRunning) {
      return false;
    }
    if (wanted && (!focused || document.activeElement !== input)) {
      input.value = KEEP;
      input.focus({ preventScroll: true });
    } else if (!wanted && focused) {
      input.blur();
    }
    focused = wanted;
    return true;
  }
  function everyFrame() {
    if (follow()) requestAnimationFrame(everyFrame);
  }
  document.addEventListener('touchend', follow, true);
  Module.postRun = (Module.postRun || []).concat(function () { requestAnimationFrame(everyFrame); });
})();
