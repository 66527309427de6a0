// SPDX-License-Identifier: LGPL-3.0-or-later
// The page side of the browser backend (browser_backend.cpp), linked in
// with emscripten's --js-library: each function below is one the C++ calls.
//
// Module.canvas is the page's canvas. Module.korvandaState is the page's
// state, which the page acts on: where the program is (phase: 'running',
// 'key' or 'pause' while it runs, 'closed' once its screen has closed) and
// how many keys it has taken. Module.korvandaStats is what the page's tests
// read: counts and timings of the program's waits. The keydown listener
// hands each key to korvanda_browser_key, for the backend to push into the
// sink of the wait in progress, and wakes a key wait. The page's hooks
// (korvandaPresented, korvandaScreenText, ...) are called when it gives them.

mergeInto(LibraryManager.library, {
  // The page's state and telemetry, made here when the page gives none.
  $korvandaPage: function() {
    var state = Module['korvandaState'];
    if (!state) state = Module['korvandaState'] = {phase: 'running', keysTaken: 0};
    var telemetry = Module['korvandaStats'];
    if (!telemetry) {
      telemetry = Module['korvandaStats'] = {waits: 0, keyWaits: 0, pauseWaits: 0, busyMs: 0, presentMs: 0,
                                             firstFrameMs: null};
    }
    return {state: state, telemetry: telemetry};
  },

  // `length` bytes of UTF-8 at `pointer`, as a string.
  $korvandaString: function(pointer, length) {
    return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
  },

  korvanda_js_open__deps: ['$korvandaPage'],
  korvanda_js_open: function(backend, keyBuffer, keyBufferSize) {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.getContext) return 0;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    canvas.width = 640;
    canvas.height = 480;
    var screen = Module['korvandaScreen'] = {
      context: context,
      image: context.createImageData(640, 480),
      wake: null,
      listener: null
    };
    var page = korvandaPage();
    page.state.phase = 'running';
    page.telemetry.resumedAt = performance.now();
    // KeyboardEvent.key goes to the program as UTF-8 ("é" is two bytes);
    // the program turns a character into its own code.
    var encoder = new TextEncoder();
    screen.listener = function(event) {
      if (event.isComposing) return;
      var key = event.key;
      if (typeof key !== 'string' || key.length === 0) return;
      var bytes = encoder.encode(key);
      if (bytes.length >= keyBufferSize) return;
      HEAPU8.set(bytes, keyBuffer);
      var modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
                      (event.shiftKey ? 8 : 0) |
                      (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
      if (!Module['_korvanda_browser_key'](backend, keyBuffer, bytes.length, modifiers)) return;
      event.preventDefault();
      page.state.keysTaken++;
      if (screen.wake) screen.wake();
    };
    window.addEventListener('keydown', screen.listener, true);
    return 1;
  },

  korvanda_js_close__deps: ['$korvandaPage'],
  korvanda_js_close: function() {
    var screen = Module['korvandaScreen'];
    if (!screen) return;
    window.removeEventListener('keydown', screen.listener, true);
    // Back to a blank text screen.
    screen.context.fillStyle = '#000';
    screen.context.fillRect(0, 0, 640, 480);
    Module['korvandaScreen'] = null;
    korvandaPage().state.phase = 'closed';
    if (Module['korvandaPresented']) Module['korvandaPresented']();
  },

  korvanda_js_wait_begins__deps: ['$korvandaPage'],
  korvanda_js_wait_begins: function() {
    var telemetry = korvandaPage().telemetry;
    var now = performance.now();
    telemetry.busyMs += now - telemetry.resumedAt;
    telemetry.waitBegan = now;
  },

  // Puts the changed parts of the RGBA screen on the canvas: `count` boxes
  // of four ints each (top, bottom, left, right, inclusive); none when
  // nothing changed since the last frame.
  korvanda_js_present__deps: ['$korvandaPage'],
  korvanda_js_present: function(rgba, boxes, count, isKeyWait) {
    var screen = Module['korvandaScreen'];
    var page = korvandaPage();
    var telemetry = page.telemetry;
    for (var i = 0; i < count; ++i) {
      var box = (boxes >> 2) + 4 * i;
      var top = HEAP32[box], bottom = HEAP32[box + 1], left = HEAP32[box + 2], right = HEAP32[box + 3];
      var start = top * 640 * 4;
      var end = (bottom + 1) * 640 * 4;
      screen.image.data.set(HEAPU8.subarray(rgba + start, rgba + end), start);
      screen.context.putImageData(screen.image, 0, 0, left, top, right - left + 1, bottom - top + 1);
    }
    // The page looks at what changed (where a highlight was drawn or went).
    var changed = Module['korvandaFrameChanged'];
    if (changed && count > 0) changed(screen.image.data, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count));
    var now = performance.now();
    telemetry.presentMs += now - telemetry.waitBegan;
    if (telemetry.firstFrameMs === null) telemetry.firstFrameMs = now;
    telemetry.waits++;
    if (isKeyWait) {
      telemetry.keyWaits++;
    } else {
      telemetry.pauseWaits++;
      telemetry.pauseBeganMs = telemetry.waitBegan;
    }
    page.state.phase = isKeyWait ? 'key' : 'pause';
    // The page shows the canvas scaled to its window.
    if (Module['korvandaPresented']) Module['korvandaPresented']();
  },

  // Sleeps until `timeoutMs` has passed (when not negative) or, with
  // `wakeOnKey`, until the listener takes a key. The program's stack is
  // unwound meanwhile, so the page stays responsive and no CPU is used.
  korvanda_js_sleep__deps: ['$korvandaPage'],
  korvanda_js_sleep: function(timeoutMs, wakeOnKey) {
    return Asyncify.handleSleep(function(wakeUp) {
      var screen = Module['korvandaScreen'];
      var timer = null;
      var done = false;
      function resume() {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        if (screen) screen.wake = null;
        var page = korvandaPage();
        page.state.phase = 'running';
        page.telemetry.resumedAt = performance.now();
        try {
          wakeUp();
        } catch (error) {
          // The program ended while resumed; the page has been told.
          if (!(error instanceof ExitStatus)) throw error;
        }
      }
      if (wakeOnKey && screen) screen.wake = resume;
      if (timeoutMs >= 0) timer = setTimeout(resume, timeoutMs);
    });
  },

  korvanda_js_calendar_seconds: function() {
    var seed = Module['korvandaSeed'];
    if (typeof seed === 'number' && isFinite(seed)) return seed;
    return Math.floor(Date.now() / 1000);
  },

  // The lines the screen shows, one "left top right bottom<TAB>text" a
  // line, for the page's live region; UTF-8.
  korvanda_js_screen_text__deps: ['$korvandaString'],
  korvanda_js_screen_text: function(text, length) {
    var hook = Module['korvandaScreenText'];
    if (hook) hook(korvandaString(text, length));
  },

  // The words for what the screen shows only as a picture (the waterway
  // name mode highlights), or "" once its question has left the screen;
  // UTF-8.
  korvanda_js_description__deps: ['$korvandaString'],
  korvanda_js_description: function(text, length) {
    var hook = Module['korvandaDescription'];
    if (hook) hook(korvandaString(text, length));
  },

  korvanda_js_clear_console: function() {
    if (Module['korvandaClearConsole']) Module['korvandaClearConsole']();
  },
});
