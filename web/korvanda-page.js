// The page around the program: sets up the module before korvanda.js loads,
// scales the canvas, keeps the keyboard focus on it, shows what the program
// writes to standard output and tells the player when it has ended.
'use strict';

(function () {
  var canvas = document.getElementById('screen');
  var hint = document.getElementById('hint');
  var loading = document.getElementById('loading');
  var output = document.getElementById('output');
  var ended = document.getElementById('ended');
  var endedText = document.getElementById('ended-text');
  var again = document.getElementById('again');

  // The largest whole factor at which 640x480 fits the window with the line
  // of advice below it.
  function fitCanvas() {
    var reserved = hint.offsetHeight + 24;
    var factor = Math.max(1, Math.floor(Math.min(window.innerWidth / 640,
                                                 (window.innerHeight - reserved) / 480)));
    canvas.style.width = 640 * factor + 'px';
    canvas.style.height = 480 * factor + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  function focusCanvas() {
    if (ended.hidden) canvas.focus({preventScroll: true});
  }
  document.addEventListener('mousedown', function (event) {
    if (event.target !== again) {
      focusCanvas();
      event.preventDefault();
    }
  });
  focusCanvas();

  function showLine(text) {
    // The program writes DOS line ends; the page shows plain lines.
    output.textContent += text.replace(/\r/g, '') + '\n';
    if (output.textContent.trim() !== '') output.hidden = false;
  }

  function showEnd(message) {
    loading.hidden = true;
    endedText.textContent = message;
    ended.hidden = false;
    again.focus();
  }

  again.addEventListener('click', function () {
    window.location.reload();
  });

  var seed = new URLSearchParams(window.location.search).get('seed');

  window.Module = {
    canvas: canvas,
    // Fixes the calendar time the program starts at (name mode's picks).
    korvandaSeed: seed !== null && /^\d+$/.test(seed) ? Number(seed) : undefined,
    korvandaStats: {
      state: 'loading', waits: 0, keyWaits: 0, pauseWaits: 0, keysTaken: 0,
      busyMs: 0, presentMs: 0, firstFrameMs: null, pauseBeganMs: null, endedMs: null,
      exitStatus: null, error: null
    },
    korvandaClearConsole: function () {
      output.textContent = '';
      output.hidden = true;
    },
    print: showLine,
    printErr: function (text) {
      console.warn(text);
    },
    onRuntimeInitialized: function () {
      loading.hidden = true;
    },
    onExit: function (status) {
      window.Module.korvandaStats.endedMs = performance.now();
      window.Module.korvandaStats.exitStatus = status;
      window.Module.korvandaStats.state = 'ended';
      showEnd(status === 1
        ? 'The quiz has ended (exit status 1). Thanks for playing.'
        : 'The program ended with exit status ' + status + '.');
    },
    onAbort: function (reason) {
      window.Module.korvandaStats.error = String(reason);
      window.Module.korvandaStats.state = 'ended';
      showEnd('The program stopped with an error: ' + reason);
    }
  };

  if (typeof WebAssembly !== 'object') {
    showEnd('This browser cannot run the quiz: it has no WebAssembly.');
  }
})();
