// SPDX-License-Identifier: LGPL-3.0-or-later
// What the screen says, as page text and for screen readers. The program's
// backend reports the lines its screen shows ("left top right bottom<TAB>
// text" a line); the panel shows them at a reading size (the list of names
// in a scrollable column), and the live region says, once, what a sighted
// player sees change: a new block of instructions, the verdict, the score,
// the key prompt. Never the typed line (the field speaks typing) and never
// a line that has left the screen. A mode's instructions are said once, when
// the mode starts: the program draws them again with every question, and a
// listener would hear them before each; they stay behind the Hint button.
// The score is said as words, "<list>" as "list". In name mode the program
// also tells the page a short description of the highlighted waterway: each
// question after the first is said as that description alone.

// Where the typed line's echo starts on the screen.
export const ECHO_LEFT = 248;
export const ECHO_TOP = 368;
// The screens' lines the page acts on, as each edition's program draws them.
export const ANY_KEY_LINES = ['Press any key to continue.', 'PRESS A KEY TO RETURN TO MAP',
  'Appuyez sur une touche pour continuer.', 'APPUYEZ SUR UNE TOUCHE POUR REVENIR À LA CARTE'];
export const MENU_ENTRIES = { '(1) FIND A WATERWAY': '1', '(2) NAME THE WATERWAY': '2',
  '(1) TROUVER UNE ÉTENDUE D\'EAU': '1', '(2) NOMMER L\'ÉTENDUE D\'EAU': '2' };
const LIST_LINES = 12;  // more lines than this: the list of names

export function parseScreenText(text) {
  return text.split('\n').filter(Boolean).map((entry) => {
    const tab = entry.indexOf('\t');
    const [left, top, right, bottom] = entry.slice(0, tab).split(' ').map(Number);
    return { left, top, right, bottom, text: entry.slice(tab + 1) };
  });
}

const ECHO_CELL = 8;
const ECHO_CELLS = 28;
// The echo's words begin at its first character that is not a blank.
export const isEcho = (line) => line.top === ECHO_TOP && line.left >= ECHO_LEFT &&
  line.left < ECHO_LEFT + ECHO_CELLS * ECHO_CELL && (line.left - ECHO_LEFT) % ECHO_CELL === 0;
// The echoed line with the blanks it begins with.
export const echoedText = (line) => ' '.repeat((line.left - ECHO_LEFT) / ECHO_CELL) + line.text;
const key = (line) => `${line.left} ${line.top} ${line.text}`;
const isMenu = (line) => line.text in MENU_ENTRIES;
const SCORE = /^(?:SCORE|POINTAGE) = (\d+) (?:NO\. TRIED|ESSAIS) = (\d+)$/;

// A line as a screen reader should say it: the score in words, a word to
// type without the brackets that mark it.
export function spokenLine(text, texts) {
  const score = SCORE.exec(text);
  if (score) return texts.scoreSaid(Number(score[1]), Number(score[2]));
  return text.replace(/<([^<>]+)>/g, '$1');
}
const readingOrder = (a, b) => a.top - b.top || a.left - b.left;

function kindOf(line) {
  if (ANY_KEY_LINES.includes(line.text)) return 'prompt';
  if (/^(SCORE|POINTAGE) = /.test(line.text)) return 'score';
  if (/^(CORRECT|WRONG|BONNE RÉPONSE|FAUX)/.test(line.text)) return 'verdict';
  return 'line';
}

export class Words {
  // `texts` are the page's words in its edition (korvanda-texts.js).
  constructor({ words, said, hintButton, hintText, telemetry, texts }) {
    Object.assign(this, { words, said, hintButton, hintText, telemetry, texts });
    this.seen = new Set();      // the lines of the last report
    this.shownKey = null;
    this.saying = [];           // the lines the live region holds
    this.pending = [];
    this.description = '';
    this.describedNew = false;
    this.flushQueued = false;
    this.modeStarting = false;  // the menu was seen: the next block is a mode's instructions
    this.instructions = [];     // the mode's instructions, said once
    this.instructionKeys = new Set();
    this.sayingDescription = false;  // the region holds a description alone
    this.telemetry.said = [];
    hintButton.addEventListener('click', () => {
      const open = hintText.hidden;
      hintText.hidden = !open;
      hintButton.setAttribute('aria-expanded', String(open));
    });
  }

  update(lines) {
    const words = lines.filter((line) => !isEcho(line) && line.text.trim());
    this.show(words);
    const seen = new Set(words.map(key));
    for (const line of words) if (!this.seen.has(key(line))) this.pending.push(line);
    this.seen = seen;
    // What the region holds has left the screen: it holds nothing.
    if (this.saying.length && this.saying.every((line) => !seen.has(key(line)))) {
      this.saying = [];
      this.said.textContent = '';
    }
    this.showHint();
    this.queueFlush();
  }

  // Behind Hint: the waterway's description (name mode), then the mode's
  // instructions while they are on the screen.
  showHint() {
    const parts = [];
    if (this.description) parts.push(this.describing());
    if (this.instructions.length && this.instructions.every((line) => this.seen.has(key(line)))) {
      parts.push(this.texts.instructions + this.instructions.map((line) => spokenLine(line.text, this.texts)).join(' '));
    }
    const text = parts.join(' ');
    if (this.hintText.textContent !== text) this.hintText.textContent = text;
    this.hintButton.hidden = !text;
    if (!text) {
      this.hintText.hidden = true;
      this.hintButton.setAttribute('aria-expanded', 'false');
    }
  }

  // Name mode's description of the highlighted waterway ('' once its
  // question has left the screen).
  describe(text) {
    const description = String(text || '');
    if (description === this.description) return;
    this.description = description;
    this.describedNew = description !== '';
    if (!description && this.sayingDescription) {
      this.sayingDescription = false;
      this.said.textContent = '';
    }
    this.showHint();
    this.queueFlush();
  }

  // "The highlighted waterway: <description>." in the page's edition, which
  // the program describes it in.
  describing() {
    return `${this.texts.highlighted}${this.description}.`;
  }

  show(words) {
    const shownKey = words.map(key).join('\n');
    if (shownKey === this.shownKey) return;
    this.shownKey = shownKey;
    const box = this.words;
    box.textContent = '';
    const list = words.length > LIST_LINES;
    box.classList.toggle('list', list);
    if (list) {
      // The names in the order they are drawn, row by row in as many columns as fit.
      const names = document.createElement('ul');
      // It scrolls: the keyboard reaches it, and its arrows and page keys scroll it.
      names.tabIndex = 0;
      for (const line of words) {
        if (ANY_KEY_LINES.includes(line.text)) continue;
        const item = document.createElement('li');
        item.textContent = line.text;
        names.appendChild(item);
      }
      box.appendChild(names);
    }
    for (const line of [...words].sort(readingOrder)) {
      if (list && !ANY_KEY_LINES.includes(line.text)) continue;
      const paragraph = document.createElement('p');
      paragraph.className = kindOf(line);
      paragraph.textContent = line.text;
      box.appendChild(paragraph);
    }
    box.scrollTop = 0;
  }

  // Once the program has run on to its wait: one message for all that is new.
  queueFlush() {
    if (this.flushQueued) return;
    this.flushQueued = true;
    Promise.resolve().then(() => {
      this.flushQueued = false;
      this.flush();
    });
  }

  flush() {
    let fresh = this.pending.filter((line) => this.seen.has(key(line)));
    this.pending = [];
    if (fresh.some(isMenu)) {
      this.modeStarting = true;
      this.setInstructions([]);
    } else if (this.modeStarting && fresh.length && fresh.length <= LIST_LINES) {
      this.modeStarting = false;
      this.setInstructions(fresh.filter((line) => kindOf(line) === 'line'));
    } else {
      fresh = fresh.filter((line) => !this.instructionKeys.has(key(line)));
    }
    if (!fresh.length && !this.describedNew) return;
    let parts;
    if (fresh.length > LIST_LINES) {
      // The list is read from the panel; the region says what it is.
      const prompt = fresh.filter((line) => ANY_KEY_LINES.includes(line.text));
      parts = [this.texts.listSaid(fresh.length - prompt.length), ...prompt.map((l) => l.text)];
    } else {
      parts = [...fresh].sort(readingOrder).map((line) => spokenLine(line.text, this.texts));
    }
    if (this.describedNew) {
      parts.push(this.describing());
      this.describedNew = false;
    }
    this.sayingDescription = !fresh.length;
    this.saying = fresh;
    this.say(parts.join(' '));
  }

  say(text) {
    const message = document.createElement('p');
    message.textContent = text;
    this.said.textContent = '';
    this.said.appendChild(message);
    this.telemetry.said.push(message.textContent);
  }

  setInstructions(lines) {
    this.instructions = lines;
    this.instructionKeys = new Set(lines.map(key));
    this.showHint();
  }

  // The screen has closed: `text` (the end page's words) is said instead.
  clear(text = '') {
    this.update([]);
    this.describe('');
    this.setInstructions([]);
    if (text) this.say(text);
  }
}
