// The page around the program. It checks and fetches the program's files
// and says in plain words what is wrong when one cannot be had; shows the
// 640x480 screen as large as the window allows, sharply; gives touch devices
// buttons, a text field and taps that become the same key presses as a
// keyboard's; keeps what the screen says in a live region for screen
// readers; shows what the program writes and how it ended; and registers
// the service worker that keeps the page playable offline.
'use strict';

(function () {
  var page = document.getElementById('page');
  var stage = document.getElementById('stage');
  var view = document.getElementById('view');
  var screen = document.getElementById('screen');
  var side = document.getElementById('side');
  var touch = document.getElementById('touch');
  var menuKeys = document.getElementById('menu-keys');
  var answer = document.getElementById('answer');
  var hint = document.getElementById('hint');
  var status = document.getElementById('status');
  var output = document.getElementById('output');
  var ended = document.getElementById('ended');
  var endedText = document.getElementById('ended-text');
  var again = document.getElementById('again');
  var screenText = document.getElementById('screen-text');

  var build = window.korvandaBuild;
  var stats = {
    state: 'loading', waits: 0, keyWaits: 0, pauseWaits: 0, keysTaken: 0,
    busyMs: 0, presentMs: 0, firstFrameMs: null, firstShownMs: null, pauseBeganMs: null,
    endedMs: null, exitStatus: null, error: null, failure: null, offlineReady: false,
    layout: null
  };

  // ---- Failures, in words a learner can act on --------------------------

  var AGAIN = ' Copy the whole folder again, or tell whoever looks after the quiz.';
  function failureText(kind, file) {
    switch (kind) {
      case 'file':
        return 'This page was opened straight from a folder on this computer, and browsers do not ' +
          'let a page opened that way load the quiz. Open it through a web server instead: in the ' +
          'folder that holds index.html run "python3 -m http.server 8000", then open ' +
          'http://localhost:8000/ in the browser. Or open the web address the quiz is published at.';
      case 'webassembly':
        return 'This browser cannot run the quiz: it has no WebAssembly, or WebAssembly is switched ' +
          'off. Try an up-to-date Firefox, Chrome, Edge or Safari.';
      case 'missing':
        return 'The quiz cannot start: the file ' + file + ' is missing from the quiz\'s folder.' + AGAIN;
      case 'damaged':
        return 'The quiz cannot start: the file ' + file + ' is damaged (it is not the file this ' +
          'page was made with).' + AGAIN;
      case 'unreachable':
        return 'The quiz cannot start: the file ' + file + ' could not be fetched. Check the ' +
          'network connection, then reload the page.';
      default:
        return 'The quiz stopped because of an error inside it. Start again to play on.';
    }
  }

  function fail(kind, file) {
    if (stats.failure || stats.state === 'ended') return;
    stats.failure = { kind: kind, file: file || null };
    stats.state = 'failed';
    status.textContent = failureText(kind, file);
    status.className = 'failure';
    stage.hidden = true;
    hint.hidden = true;
    touch.hidden = true;
    fit();
  }

  // ---- The screen, fitted to the visual viewport ------------------------

  var SIDE_WIDTH = 240;  // the column of controls beside the screen
  var touchDevice = (navigator.maxTouchPoints || 0) > 0 ||
    (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  touch.hidden = !touchDevice;

  function visibleArea() {
    var vv = window.visualViewport;
    if (vv) return { width: vv.width, height: vv.height, left: vv.offsetLeft, top: vv.offsetTop };
    return { width: window.innerWidth, height: window.innerHeight, left: 0, top: 0 };
  }

  // The largest 4:3 screen (whole CSS pixels, 4u by 3u) beside or above
  // what else the page shows, whichever gives it more room.
  function fit() {
    var area = visibleArea();
    page.style.left = area.left + 'px';
    page.style.top = area.top + 'px';
    page.style.width = area.width + 'px';
    page.style.height = area.height + 'px';

    page.classList.remove('beside');
    side.style.width = '';
    var below = side.offsetHeight + 8;
    var unitBelow = Math.floor(Math.min(area.width / 4, (area.height - below) / 3));

    // Beside the screen, the column scrolls when it is taller than the
    // window (a phone on its side with the keyboard up).
    page.classList.add('beside');
    side.style.width = SIDE_WIDTH + 'px';
    var unitBeside = Math.floor(Math.min((area.width - SIDE_WIDTH) / 4, area.height / 3));

    var beside = unitBeside > unitBelow;
    if (!beside) {
      page.classList.remove('beside');
      side.style.width = '';
    }
    var unit = Math.max(1, beside ? unitBeside : unitBelow);
    stage.style.width = 4 * unit + 'px';
    stage.style.height = 3 * unit + 'px';
    var ratio = window.devicePixelRatio || 1;
    var width = Math.round(4 * unit * ratio);
    var height = Math.round(3 * unit * ratio);
    stats.layout = beside ? 'beside' : 'below';
    if (view.width !== width || view.height !== height) {
      view.width = width;
      view.height = height;
      drawView();
    }
  }

  // Whole factors are drawn nearest-neighbour; other factors are enlarged
  // by the next whole factor nearest-neighbour, then reduced smoothly, which
  // keeps every edge sharp with at most one blended device pixel.
  var enlarged = null;
  function drawView() {
    var context = view.getContext('2d', { alpha: false });
    if (!context) return;
    var width = view.width;
    var height = view.height;
    var whole = width % 640 === 0 && height % 480 === 0 && width / 640 === height / 480;
    if (whole || width < 640) {
      context.imageSmoothingEnabled = !whole;
      context.drawImage(screen, 0, 0, width, height);
    } else {
      var factor = Math.ceil(width / 640);
      if (!enlarged || enlarged.width !== 640 * factor) {
        enlarged = document.createElement('canvas');
        enlarged.width = 640 * factor;
        enlarged.height = 480 * factor;
      }
      var big = enlarged.getContext('2d', { alpha: false });
      big.imageSmoothingEnabled = false;
      big.drawImage(screen, 0, 0, enlarged.width, enlarged.height);
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(enlarged, 0, 0, width, height);
    }
    if (stats.firstShownMs === null && stats.firstFrameMs !== null) stats.firstShownMs = performance.now();
  }

  var drawPending = false;
  function presented() {
    if (!drawPending) {
      drawPending = true;
      requestAnimationFrame(function () {
        drawPending = false;
        drawView();
      });
    }
    Promise.resolve().then(updateControls);
  }

  window.addEventListener('resize', fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
    window.visualViewport.addEventListener('scroll', fit);
  }

  // ---- Keys from taps, buttons and the text field -----------------------

  // Handed to the program's keydown listener as a keyboard's key would be.
  function sendKey(key) {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: key }));
  }

  // What the program waits for, from what its screen says.
  var ANY_KEY_LINES = ['Press any key to continue.', 'PRESS A KEY TO RETURN TO MAP'];
  var MENU_ENTRIES = { '(1) FIND A WATERWAY': '1', '(2) NAME THE WATERWAY': '2' };
  var lines = [];
  function waitingFor() {
    if (stats.state === 'pause') return 'pause';
    if (stats.state !== 'key') return 'nothing';
    var texts = lines.map(function (line) { return line.text; });
    if (texts.some(function (text) { return ANY_KEY_LINES.indexOf(text) >= 0; })) return 'any key';
    if (texts.some(function (text) { return text in MENU_ENTRIES; })) return 'menu';
    return 'line';
  }

  var lastWaitingFor = 'nothing';
  function updateControls() {
    var now = waitingFor();
    // The menu's buttons change what the column of controls needs.
    if (menuKeys.hidden !== (now !== 'menu')) {
      menuKeys.hidden = now !== 'menu';
      fit();
    }
    // A line to type: the device's keyboard comes up (the tap that led
    // here lets the page give the field the focus).
    if (touchDevice && now === 'line' && lastWaitingFor !== 'line' && document.activeElement !== answer) {
      answer.focus({ preventScroll: true });
    }
    lastWaitingFor = now;
  }

  view.addEventListener('click', function (event) {
    var now = waitingFor();
    if (now === 'any key') {
      sendKey(' ');
    } else if (now === 'line') {
      answer.focus({ preventScroll: true });
    } else if (now === 'menu') {
      var rect = view.getBoundingClientRect();
      var x = (event.clientX - rect.left) * 640 / rect.width;
      var y = (event.clientY - rect.top) * 480 / rect.height;
      lines.forEach(function (line) {
        var key = MENU_ENTRIES[line.text];
        if (key && x >= line.left - 8 && x <= line.right + 8 && y >= line.top - 8 && y <= line.bottom + 8) sendKey(key);
      });
    }
  });

  // The buttons keep the focus where it is, so the device's keyboard stays.
  Array.prototype.forEach.call(touch.querySelectorAll('button[data-key]'), function (button) {
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () { sendKey(button.getAttribute('data-key')); });
  });

  // The text field: keys that arrive as keydown events with a key name
  // (a hardware keyboard, most iOS keyboards) are the program's listener's
  // and never reach the field. What an input method puts in the field
  // instead (Android's keydown 229 "Unidentified", composition, pasting) is
  // sent as the keys that would have typed it: Backspaces for what it took
  // away, then its new characters. The field is emptied whenever no
  // composition is open, so Backspace on the device's keyboard is a keydown.
  var sent = '';
  var composing = false;
  function takeFieldText() {
    var value = answer.value;
    var common = 0;
    while (common < sent.length && common < value.length && sent[common] === value[common]) ++common;
    for (var i = sent.length; i > common; --i) sendKey('Backspace');
    var kept = value.slice(0, common);
    for (var j = common; j < value.length; ++j) {
      var code = value.charCodeAt(j);
      if (code >= 32 && code <= 126) {
        sendKey(value[j]);
        kept += value[j];
      }
    }
    sent = kept;
    if (!composing) {
      answer.value = '';
      sent = '';
    }
  }
  answer.addEventListener('compositionstart', function () { composing = true; });
  answer.addEventListener('compositionend', function () {
    composing = false;
    takeFieldText();
  });
  answer.addEventListener('input', function (event) {
    if (event.isComposing) composing = true;
    takeFieldText();
  });
  // Enter from a keyboard that sends no keydown for it submits the form.
  touch.addEventListener('submit', function (event) {
    event.preventDefault();
    sendKey('Enter');
  });

  // Clicks elsewhere give the focus back to the screen, unless the text
  // field has it (taking it would put the device's keyboard away).
  document.addEventListener('mousedown', function (event) {
    if (event.target === again || touch.contains(event.target)) return;
    event.preventDefault();
    if (document.activeElement !== answer && ended.hidden) view.focus({ preventScroll: true });
  });

  // ---- What the screen says, for screen readers -------------------------

  // One "left top right bottom<TAB>text" a line, from the program's backend.
  function screenTextChanged(text) {
    lines = text.split('\n').filter(Boolean).map(function (entry) {
      var tab = entry.indexOf('\t');
      var box = entry.slice(0, tab).split(' ').map(Number);
      return { left: box[0], top: box[1], right: box[2], bottom: box[3], text: entry.slice(tab + 1) };
    });
    // Lines already there stay, so only what is new is read out.
    var children = screenText.children;
    lines.forEach(function (line, i) {
      var child = children[i];
      if (!child) {
        child = document.createElement('p');
        screenText.appendChild(child);
      }
      if (child.textContent !== line.text) child.textContent = line.text;
    });
    while (children.length > lines.length) screenText.removeChild(screenText.lastChild);
    Promise.resolve().then(updateControls);
  }

  // ---- The program's output and its end ---------------------------------

  function showLine(text) {
    // The program writes DOS line ends; the page shows plain lines.
    output.textContent += text.replace(/\r/g, '') + '\n';
    if (output.textContent.trim() !== '') output.hidden = false;
    fit();
  }

  function showEnd(message) {
    status.textContent = '';
    hint.hidden = true;
    touch.hidden = true;
    endedText.textContent = message;
    ended.hidden = false;
    fit();
    again.focus();
  }

  again.addEventListener('click', function () {
    window.location.reload();
  });

  var seed = new URLSearchParams(window.location.search).get('seed');

  window.Module = {
    canvas: screen,
    // Fixes the calendar time the program starts at (name mode's picks).
    korvandaSeed: seed !== null && /^\d+$/.test(seed) ? Number(seed) : undefined,
    korvandaStats: stats,
    korvandaPresented: presented,
    korvandaScreenText: screenTextChanged,
    korvandaClearConsole: function () {
      output.textContent = '';
      output.hidden = true;
    },
    print: showLine,
    printErr: function (text) {
      console.warn(text);
    },
    onRuntimeInitialized: function () {
      status.textContent = '';
      fit();
    },
    onExit: function (code) {
      stats.endedMs = performance.now();
      stats.exitStatus = code;
      stats.state = 'ended';
      screenTextChanged('');
      // Status 1 is the farewell's: the quiz ended as it should.
      showEnd(code === 1 ? 'Thanks for playing KORVANDA.' : 'The quiz has stopped.');
    },
    onAbort: function (reason) {
      console.error(reason);
      stats.error = String(reason);
      if (stats.state === 'loading') {
        fail('internal');
        return;
      }
      stats.state = 'ended';
      showEnd(failureText('internal'));
    }
  };

  // ---- Loading ----------------------------------------------------------

  function hex(buffer) {
    return Array.prototype.map.call(new Uint8Array(buffer), function (byte) {
      return (byte < 16 ? '0' : '') + byte.toString(16);
    }).join('');
  }

  // The response for one of the page's files; rejects with what is wrong.
  function fetchFile(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw { kind: response.status === 404 ? 'missing' : 'unreachable', file: name };
      return response;
    }, function () {
      throw { kind: 'unreachable', file: name };
    });
  }

  // Resolves with the bytes once they are the build's own file.
  function checked(name, bytes) {
    var expected = build.files[name];
    if (!expected) return bytes;
    if (bytes.byteLength !== expected.size) throw { kind: 'damaged', file: name };
    // Digests are there only on https and localhost.
    if (!window.crypto || !window.crypto.subtle) return bytes;
    return window.crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
      if (hex(digest) !== expected.sha256) throw { kind: 'damaged', file: name };
      return bytes;
    });
  }

  function showProblem(problem) {
    if (problem && problem.kind) fail(problem.kind, problem.file);
    else fail('internal');
  }

  // The program's script runs as soon as its data is here; its WebAssembly
  // is compiled meanwhile (streamed when the server says what it is) and
  // handed over once its bytes are checked too.
  function runProgram(data, compiledWasm) {
    Module.getPreloadedPackage = function () { return data; };
    Module.instantiateWasm = function (imports, receive) {
      compiledWasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).catch(function () {
          throw { kind: 'damaged', file: 'korvanda.wasm' };
        });
      }).then(receive, showProblem);
      return {};
    };
    // A script that does not parse is damaged.
    window.addEventListener('error', function (event) {
      if (stats.state === 'loading' && /korvanda\.js$/.test(event.filename || '')) fail('damaged', 'korvanda.js');
    });
    var script = document.createElement('script');
    script.src = 'korvanda.js';
    script.onerror = function () {
      fetch('korvanda.js', { method: 'HEAD' }).then(function (response) {
        fail(response.status === 404 ? 'missing' : 'unreachable', 'korvanda.js');
      }, function () {
        fail('unreachable', 'korvanda.js');
      });
    };
    document.body.appendChild(script);
  }

  function start() {
    if (window.location.protocol === 'file:') return fail('file');
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return fail('webassembly');
    }
    if (!build) return fail('missing', 'korvanda-build.js');
    var data = fetchFile('korvanda.data').then(function (response) {
      return response.arrayBuffer();
    }).then(function (bytes) {
      return checked('korvanda.data', bytes);
    });
    var wasm = fetchFile('korvanda.wasm').then(function (response) {
      var streamed = typeof WebAssembly.compileStreaming === 'function'
        ? WebAssembly.compileStreaming(response.clone()).catch(function () { return null; })
        : Promise.resolve(null);
      var bytes = response.arrayBuffer().then(function (wasmBytes) {
        return checked('korvanda.wasm', wasmBytes);
      });
      return Promise.all([bytes, streamed]).then(function (both) {
        return both[1] || WebAssembly.compile(both[0]).catch(function () {
          throw { kind: 'damaged', file: 'korvanda.wasm' };
        });
      });
    });
    wasm.catch(showProblem);
    data.then(function (bytes) {
      if (!stats.failure) runProgram(bytes, wasm);
    }, showProblem);
    // A slow network is not a failure: the page says what it is waiting for.
    setTimeout(function () {
      if (stats.state === 'loading' && !stats.failure) {
        status.textContent = 'Still loading: the network seems slow. The quiz starts as soon as ' +
          'its files are here; if nothing happens, check the connection and reload the page.';
      }
    }, 15000);
  }

  // The service worker keeps every file of the page, so the next visit
  // starts without the network; a new build brings a new worker and cache.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      stats.offlineReady = true;
    }, function (error) {
      console.warn('no offline copy: ' + error);
    });
  }

  start();
  fit();
  if (!touchDevice) view.focus({ preventScroll: true });
  if (document.readyState === 'complete') registerWorker();
  else window.addEventListener('load', registerWorker);
})();
