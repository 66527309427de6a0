// SPDX-License-Identifier: LGPL-3.0-or-later
// The page around the program: puts the parts together. Loading
// (korvanda-loading.js) fetches and checks the program's files with a
// progress bar; the layout (korvanda-layout.js) shows the 640x480 screen
// sharply and lets it be magnified; input (korvanda-input.js) turns taps,
// buttons and the text field into the program's keys; the words
// (korvanda-words.js) show what the screen says at a reading size and tell
// screen readers what changes; offline (korvanda-offline.js) keeps the page
// playable without a network and brings new builds in whole. The page's own
// words, in English or French, are korvanda-texts.js's, which has chosen
// the edition before the page is read; the program is told it with
// --language=fr|en, and the FR | EN switch reloads the page in the other.
import { Highlight } from './korvanda-highlight.js';
import { Input } from './korvanda-input.js';
import { Layout } from './korvanda-layout.js';
import { Loader, failureText } from './korvanda-loading.js';
import { registerWorker } from './korvanda-offline.js';
import { Words, parseScreenText } from './korvanda-words.js';

const { applyTexts, NAMES, rememberLanguage } = window.korvandaTexts;
const { language, texts } = window.korvandaTexts;
applyTexts(document, texts);

const $ = (id) => document.getElementById(id);
const elements = {
  page: $('page'), view: $('view'), screen: $('screen'), panel: $('panel'), status: $('status'),
  progress: $('progress'), retry: $('retry'), playing: $('playing'), words: $('words'), said: $('said'),
  hint: $('hint'), hintText: $('hint-text'), menuKeys: $('menu-keys'), entry: $('entry'), answer: $('answer'),
  output: $('output'), ended: $('ended'), endedText: $('ended-text'), again: $('again'), update: $('update'),
  reload: $('reload'), loading: $('loading'),
};

// The page's state, which the page acts on: where the quiz is (loading,
// failed, or the program's phase the backend sets: running, at a key wait
// or a pause, closed; then ended), why loading failed, the keys the program
// has taken, and whether its screen has been shown.
const state = { phase: 'loading', failure: null, keysTaken: 0, shown: false };

// What the page's tests read: counts and timings the backend and the page's
// parts record, which the page never reads, and the state as it stands.
const telemetry = {
  waits: 0, keyWaits: 0, pauseWaits: 0, busyMs: 0, presentMs: 0, firstFrameMs: null, firstShownMs: null,
  pauseBeganMs: null, endedMs: null, exitStatus: null, error: null, offlineReady: false, layout: null,
  loadedPercent: 0,
  get state() { return state.phase; },
  get failure() { return state.failure; },
  get keysTaken() { return state.keysTaken; },
};

const touchDevice = (navigator.maxTouchPoints || 0) > 0 ||
  (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
document.documentElement.classList.toggle('touch', touchDevice);

const layout = new Layout({
  page: elements.page, view: elements.view, screen: elements.screen, panel: elements.panel,
  zoomKeys: $('zoom'), masthead: $('masthead'), languageKeys: $('languages'), telemetry,
  onTap: (x, y, double) => input.tap(x, y, double),
});
const words = new Words({
  words: elements.words, said: elements.said, hintButton: elements.hint, hintText: elements.hintText, telemetry,
  texts,
});
const input = new Input({
  view: elements.view, answer: elements.answer, entry: elements.entry, state, touchDevice, layout, language,
});

const highlight = new Highlight({ view: elements.view, layout, bar: $('bar'), after: elements.hint, telemetry, texts });
layout.onPlaced = () => highlight.place();

$('zoom-in').addEventListener('click', () => layout.zoomIn());
$('zoom-out').addEventListener('click', () => layout.zoomOut());
$('zoom-fit').addEventListener('click', () => layout.fitWhole());
for (const id of ['zoom-in', 'zoom-out', 'zoom-fit', 'hint', 'show-me']) input.keepTyping($(id));
// What the program writes is in English in either edition.
if (language !== 'en') elements.output.lang = 'en';

// FR | EN: the page's own edition is pressed; the other restarts the quiz
// in it, by reloading with ?lang= (the rest of the address kept), and is
// remembered on this device.
for (const button of document.querySelectorAll('#languages button[data-language]')) {
  const edition = button.getAttribute('data-language');
  const name = NAMES[edition];
  button.textContent = name.code;
  button.lang = name.lang;
  // Named in its own language, and by the letters it shows (spoken or
  // clicked by voice as seen).
  button.setAttribute('aria-label', `${name.name}, ${name.code}`);
  button.setAttribute('aria-pressed', String(edition === language));
  input.keepTyping(button);
  button.addEventListener('click', () => {
    rememberLanguage(edition);
    if (edition === language) return;
    const address = new URL(window.location.href);
    address.searchParams.set('lang', edition);
    window.location.replace(address.href);
  });
}

// Buttons that come and go (Hint, Show me, the menu's) or wrap can leave
// the panel too little room: the layout looks again.
if (window.ResizeObserver) {
  const watch = new ResizeObserver(() => layout.checkRoom());
  for (const element of [elements.entry, elements.menuKeys]) watch.observe(element);
}

input.onWaitingChange = (now, before) => {
  elements.menuKeys.hidden = now !== 'menu';
  elements.playing.classList.toggle('menu', now === 'menu');
  // At the menu Esc stands with its choices, one row where they fit.
  const escape = document.querySelector('#playing button[data-key="Escape"]');
  const home = now === 'menu' ? elements.menuKeys : $('bar');
  if (escape.parentElement !== home) home.prepend(escape);
  layout.checkRoom();
  // A line to type: the device's keyboard comes up (the tap that led here
  // lets the page give the field the focus).
  if (touchDevice && now === 'line' && before !== 'line' && document.activeElement !== elements.answer) {
    elements.answer.focus({ preventScroll: true });
  }
};

// The controls wait until the quiz runs.
function running() {
  if (!elements.playing.hidden) return;
  elements.loading.hidden = true;
  elements.playing.hidden = false;
  $('zoom').hidden = false;
  layout.fit();
}

function presented() {
  if (state.shown) return;
  state.shown = true;
  running();
  // The canvas is what is seen: shown at the next frame the browser draws.
  requestAnimationFrame(() => { telemetry.firstShownMs = performance.now(); });
}

function screenTextChanged(text) {
  const lines = parseScreenText(text);
  words.update(lines);
  input.screenText(lines);
  highlight.screenText(lines);
}

// ---- The program's output and its end ---------------------------------

function showLine(text) {
  // The program writes DOS line ends; the page shows plain lines.
  elements.output.textContent += `${text.replace(/\r/g, '')}\n`;
  if (elements.output.textContent.trim() !== '') elements.output.hidden = false;
}

function showEnd(message) {
  elements.loading.hidden = true;
  elements.playing.hidden = true;
  elements.update.hidden = true;
  elements.endedText.textContent = message;
  elements.ended.hidden = false;
  layout.showPanelOnly(true);
  elements.again.focus();
}

elements.again.addEventListener('click', () => window.location.reload());

const seed = new URLSearchParams(window.location.search).get('seed');

const Module = {
  canvas: elements.screen,
  // The edition the program speaks.
  arguments: [`--language=${language}`],
  // Fixes the calendar time the program starts at (name mode's picks).
  korvandaSeed: seed !== null && /^\d+$/.test(seed) ? Number(seed) : undefined,
  korvandaState: state,
  korvandaStats: telemetry,
  korvandaPresented: presented,
  korvandaScreenText: screenTextChanged,
  korvandaFrameChanged: (rgba, boxes) => highlight.frameChanged(rgba, boxes),
  korvandaDescription: (text) => words.describe(text),
  korvandaClearConsole: () => {
    elements.output.textContent = '';
    elements.output.hidden = true;
  },
  print: showLine,
  printErr: (text) => console.warn(text),
  onExit: (code) => {
    telemetry.endedMs = performance.now();
    telemetry.exitStatus = code;
    state.phase = 'ended';
    // Status 1 is the farewell's: the quiz ended as it should.
    const message = code === 1 ? texts.thanks : texts.stopped;
    words.clear(message);
    highlight.closed();
    showEnd(message);
  },
  onAbort: (reason) => {
    console.error(reason);
    telemetry.error = String(reason);
    if (state.phase === 'loading') {
      loader.fail({ kind: 'internal' });
      return;
    }
    state.phase = 'ended';
    words.clear(failureText(texts, 'internal'));
    showEnd(failureText(texts, 'internal'));
  },
};
window.Module = Module;

const loader = new Loader({
  build: window.korvandaBuild, state, telemetry, elements, texts,
  onFailure: () => {
    elements.playing.hidden = true;
    layout.showPanelOnly(true);
  },
  onRetry: () => layout.showPanelOnly(false),
});

if (window.location.protocol !== 'file:') {
  loader.start(Module);
  layout.fit();
  if (!touchDevice) elements.view.focus({ preventScroll: true });
  const register = () => registerWorker({
    telemetry, banner: elements.update, reloadButton: elements.reload,
    untouched: () => state.keysTaken === 0 && state.phase !== 'ended',
  });
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}
