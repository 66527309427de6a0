// SPDX-License-Identifier: LGPL-3.0-or-later
// Keys from taps, buttons and the text field, all handed to the program's
// keydown listener as a keyboard's keys would be, and the field kept
// showing the line the program holds.
//
// The field: characters typed into it (a hardware keyboard with the field
// focused, a device's own keyboard with its keydown 229 "Unidentified",
// compositions, pasting) go in natively, so screen readers speak them; the
// difference from the program's line is then sent as keys: Backspaces for
// what went away, then the new characters. The program's line is followed
// key by key (printable characters up to its 79, Backspace, Enter) and
// checked against the echo the screen shows; the field shows it, so
// Backspace, the cap and the clearing at each verdict are the program's own.
// The French line also holds accented letters, œ and ’, typed however the
// device makes them (a key of their own, a dead key, a composition, a
// phone's keyboard); a character the line cannot hold leaves the field too.
//
// A control used with a mouse or a finger never takes the focus: what is
// typed next still goes to the answer.
import { ANY_KEY_LINES, MENU_ENTRIES, echoedText, isEcho } from './korvanda-words.js';

const LINE_CAP = 79;
const SCROLL_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End'];
const ECHO_CELLS = 28;

// One Unicode character (an accented letter is one; "Dead" or "Enter" is not).
const oneCharacter = (key) => key.length >= 1 && key.length <= 2 && [...key].length === 1;

// What the program's line holds for a typed character, or null. English:
// printable ASCII. French: also the letters of its code page from À to ÿ
// (not × and ÷), Œ, œ, ‘ and ’; the no-break spaces and the other hyphens
// become the space and the hyphen, as the program reads them.
const SAME_AS = { '\u00A0': ' ', '\u202F': ' ', '\u00AD': '-', '\u2010': '-', '\u2011': '-', '\u2212': '-' };
export function lineCharacter(character, language) {
  const code = character.length === 1 ? character.charCodeAt(0) : 0;
  if (code >= 32 && code <= 126) return character;
  if (language !== 'fr') return null;
  if (character in SAME_AS) return SAME_AS[character];
  if (code >= 0xC0 && code <= 0xFF && code !== 0xD7 && code !== 0xF7) return character;
  return character.length === 1 && 'Œœ‘’'.includes(character) ? character : null;
}

export class Input {
  constructor({ view, answer, entry, state, touchDevice, layout, language = 'en' }) {
    Object.assign(this, { view, answer, entry, state, touchDevice, layout, language });
    // Where typing goes: the field or the map, whichever had the focus last.
    this.typingPlace = touchDevice ? answer : view;
    for (const place of [view, answer]) place.addEventListener('focus', () => { this.typingPlace = place; });
    this.lines = [];
    this.line = '';             // the line the program holds, as followed here
    this.lastWaitingFor = 'nothing';
    this.composing = false;
    this.onWaitingChange = () => {};

    // Registered before the program's own listener, so it sees each key first.
    window.addEventListener('keydown', (event) => this.keyFirst(event), true);
    answer.addEventListener('compositionstart', () => { this.composing = true; });
    answer.addEventListener('compositionend', () => {
      this.composing = false;
      this.takeFieldText();
    });
    answer.addEventListener('input', (event) => {
      if (event.isComposing) this.composing = true;
      this.takeFieldText();
    });
    // Enter from a keyboard that sends no keydown for it submits the form.
    entry.addEventListener('submit', (event) => {
      event.preventDefault();
      this.sendKey('Enter');
    });
    for (const button of document.querySelectorAll('button[data-key]')) {
      this.keepTyping(button);
      button.addEventListener('click', () => this.sendKey(button.getAttribute('data-key')));
    }
  }

  // A control pressed with a mouse or a finger leaves the focus where it is
  // (a phone's keyboard stays up), so the next letters, Space and Enter are
  // the answer's, not the control's; one focused from the keyboard (Tab)
  // before is left for the field or the map. Enter or Space on a control
  // focused from the keyboard stays the control's.
  keepTyping(control) {
    control.addEventListener('mousedown', (event) => event.preventDefault());
    control.addEventListener('click', (event) => {
      if (event.detail === 0) return;  // pressed from the keyboard
      const active = document.activeElement;
      if (active === this.answer || active === this.view) return;
      if (active instanceof HTMLElement && active !== document.body) active.blur();
      const place = this.typingPlace;
      // The field, on a touch screen, only while a line is typed (its
      // keyboard would cover the map for nothing).
      if (place === this.answer && this.touchDevice && this.waitingFor() !== 'line') return;
      if (!place.hidden && place.offsetParent !== null) place.focus({ preventScroll: true });
    });
  }

  sendKey(key) {
    window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true }));
  }

  // What the program waits for, from what its screen says.
  waitingFor() {
    if (this.state.phase === 'pause') return 'pause';
    if (this.state.phase !== 'key') return 'nothing';
    const texts = this.lines.map((line) => line.text);
    if (texts.some((text) => ANY_KEY_LINES.includes(text))) return 'any key';
    if (texts.some((text) => text in MENU_ENTRIES)) return 'menu';
    return 'line';
  }

  // Every keydown, before the program's listener.
  keyFirst(event) {
    if (event.isComposing || typeof event.key !== 'string') return;
    const target = event.target;
    const altGraph = Boolean(event.getModifierState && event.getModifierState('AltGraph'));
    const plain = (!event.ctrlKey && !event.altKey && !event.metaKey) || altGraph;
    // Enter and Space on the page's buttons are the buttons'.
    if (target instanceof HTMLElement && target.closest('button') && (event.key === 'Enter' || event.key === ' ')) {
      event.stopImmediatePropagation();
      return;
    }
    // The panel's words and the list of names, focused, scroll with the
    // arrows and page keys.
    if (target instanceof HTMLElement && target.closest('#words') && plain && SCROLL_KEYS.includes(event.key)) {
      event.stopImmediatePropagation();
      return;
    }
    // Characters typed into the field go in natively; its input event
    // sends them on.
    if (target === this.answer && plain &&
        (oneCharacter(event.key) || (event.key === 'Backspace' && this.answer.value !== ''))) {
      event.stopImmediatePropagation();
      return;
    }
    if (!plain || this.waitingFor() !== 'line') return;
    const held = oneCharacter(event.key) ? lineCharacter(event.key, this.language) : null;
    if (held !== null) {
      if (this.line.length < LINE_CAP) this.line += held;
    } else if (event.key === 'Backspace') {
      this.line = this.line.slice(0, -1);
    } else if (event.key === 'Enter') {
      this.line = '';
    } else {
      return;
    }
    // Shown at once: the screen's words need not change with the key (an
    // echo scrolled along a run of the same letter looks the same).
    if (!this.composing) this.showLine();
  }

  // The field's text differs from the program's line: the keys that make
  // the line the field's.
  takeFieldText() {
    // An accent typed as a letter and a combining mark is one letter; each
    // character as the line holds it, or left out.
    const value = [...this.answer.value.normalize('NFC')]
      .map((ch) => lineCharacter(ch, this.language)).filter((ch) => ch !== null).join('');
    const had = this.line;
    let common = 0;
    while (common < had.length && common < value.length && had[common] === value[common]) ++common;
    const keys = [];
    for (let i = had.length; i > common; --i) keys.push('Backspace');
    for (const ch of value.slice(common)) keys.push(ch);
    // Outside a line (a key prompt, the menu) a character is just a key.
    for (const key of keys) this.sendKey(key);
    if (!this.composing) this.showLine();
  }

  showLine() {
    if (this.answer.value !== this.line) this.answer.value = this.line;
  }

  // A report of the screen's lines, at the program's wait.
  screenText(lines) {
    this.lines = lines;
    this.afterReport();
  }

  afterReport() {
    const now = this.waitingFor();
    if (now === 'line') {
      const echo = this.lines.find(isEcho);
      const echoText = echo ? echoedText(echo).trimEnd() : '';
      const fresh = this.lastWaitingFor !== 'line';
      const shows = (this.line.length > ECHO_CELLS ? this.line.slice(-ECHO_CELLS) : this.line).trimEnd();
      // A new line begins with what is echoed (keys typed ahead of it); a
      // line followed here that the echo contradicts is the echo's, while
      // the echo shows all of it (once longer, the echo's cells scroll).
      if (fresh || (shows !== echoText && this.line.length < ECHO_CELLS && echoText.length < ECHO_CELLS)) {
        this.line = echoText;
      }
    } else if (now !== 'pause') {
      this.line = '';
    }
    if (!this.composing) this.showLine();
    if (now !== this.lastWaitingFor) {
      const before = this.lastWaitingFor;
      this.lastWaitingFor = now;
      this.onWaitingChange(now, before);
    }
  }

  // A tap on the map.
  tap(clientX, clientY, double) {
    const now = this.waitingFor();
    // The second tap of a double tap whose first chose a menu entry is part
    // of that choice: it neither magnifies the map nor presses again.
    const firstChose = this.tapChose;
    this.tapChose = false;
    if (double && firstChose) return;
    if (double && now !== 'any key' && now !== 'menu') {
      if (this.layout.zoom === null) this.layout.magnify(clientX, clientY);
      else this.layout.fitWhole();
      return;
    }
    if (now === 'any key') {
      this.sendKey(' ');
    } else if (now === 'line') {
      if (this.touchDevice) this.answer.focus({ preventScroll: true });
      else this.view.focus({ preventScroll: true });
    } else if (now === 'menu') {
      const { x, y } = this.layout.screenPoint(clientX, clientY);
      for (const line of this.lines) {
        const key = MENU_ENTRIES[line.text];
        if (key && x >= line.left - 8 && x <= line.right + 8 && y >= line.top - 8 && y <= line.bottom + 8) {
          this.sendKey(key);
          this.tapChose = true;
          return;
        }
      }
    }
  }
}
