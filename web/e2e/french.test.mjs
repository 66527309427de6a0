// SPDX-License-Identifier: LGPL-3.0-or-later
// The French edition: its words, how the edition is chosen, a French phone
// playing, accents from any keyboard, its failures said in French.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launchBrowser, openPage, rgbAt, startServer, stats, waitForEnd, waitForWaits } from './harness.mjs';
import {
  FR, PHONE, YELLOW, browser, damageCached, expectDesktopFrame, expectDesktopWait, failureShown, keyboardLayout,
  listenToLiveRegion, press, screenTextLines, seedWhoseFirstPickIs, server, siteDir, softKeyboard, spokenSince,
  touchPlayer, typed, webDir,
} from './suite.mjs';

// The page's words in both editions, as the page has them (a classic script:
// run here with nothing of a browser around it).
function pageTexts() {
  const scope = { URLSearchParams };
  runInNewContext(readFileSync(join(webDir, 'korvanda-texts.js'), 'utf8'), scope);
  return scope.korvandaTexts;
}

const PHONE_FR = { ...PHONE, locale: 'fr-CA' };

test('the page\'s English is index.html\'s own word for word; the French is all there, in French typography', () => {
  const { TEXTS } = pageTexts();
  const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
  const entities = { '&minus;': '\u2212', '&#x232B;': '\u232B', '&amp;': '&' };
  const decode = (text) => text.replace(/&[#\w]+;/g, (entity) => entities[entity] ?? entity);
  const attribute = (attributes, name) => {
    const match = new RegExp(`\\s${name}="([^"]*)"`).exec(attributes);
    return match ? decode(match[1]) : null;
  };
  const seen = new Set();
  for (const [, attributes, text] of html.matchAll(/<[a-z0-9]+(\s[^>]*)>([^<]*)/g)) {
    for (const [marker, shown] of [['data-text', decode(text)], ['data-label', attribute(attributes, 'aria-label')],
      ['data-placeholder', attribute(attributes, 'placeholder')], ['data-content', attribute(attributes, 'content')]]) {
      const key = attribute(attributes, marker);
      if (key === null) continue;
      seen.add(key);
      assert.equal(typeof TEXTS.en[key], 'string', `${marker}="${key}" is a text of the page`);
      assert.equal(shown, TEXTS.en[key], `${marker}="${key}": the page's English`);
    }
  }
  assert.ok(seen.size >= 20, `${seen.size} texts marked in index.html`);
  // The French has every entry the English has, and says it in French.
  const samples = (entry) => (typeof entry === 'function' ? [entry('korvanda.wasm'), entry(42, 1234, 5678)] : [entry]);
  const flat = (texts) => Object.entries(texts).flatMap(([key, entry]) => (typeof entry === 'object'
    ? Object.entries(entry).map(([kind, say]) => [`${key}.${kind}`, say]) : [[key, entry]]));
  const french = new Map(flat(TEXTS.fr));
  assert.deepEqual([...french.keys()].sort(), flat(TEXTS.en).map(([key]) => key).sort());
  for (const [key, entry] of french) {
    for (const text of samples(entry)) {
      assert.doesNotMatch(text, / [:;!?%»]|« |"|'/, `${key}: French spacing and quotes: ${text}`);
      assert.doesNotMatch(text, /\b(the|quiz|file|press|loading|network)\b/i, `${key}: no English: ${text}`);
    }
  }
  // Each one said in French, none left as the English but the quiz's name.
  const english = new Map(flat(TEXTS.en));
  for (const [key, entry] of french) {
    if (key === 'title') continue;
    assert.notDeepEqual(samples(entry), samples(english.get(key)), `${key}: left as the English`);
  }
  for (const key of ['escapeName', 'backspaceName', 'enterName', 'answerLabel', 'thanks']) {
    assert.notEqual(TEXTS.fr[key], TEXTS.en[key], key);
  }
  assert.equal(TEXTS.fr.escapeName, 'Échap');
  assert.equal(TEXTS.fr.backspaceName, 'Retour arrière');
  assert.equal(TEXTS.fr.answerLabel, 'Votre réponse, en minuscules');
});

test('the edition: ?lang= first, then the choice remembered on the device, then the browser\'s languages', () => {
  const { chooseLanguage } = pageTexts();
  const table = [
    [{ search: '?lang=fr' }, 'fr'],
    [{ search: '?lang=en', stored: 'fr', languages: ['fr-CA'] }, 'en'],
    [{ search: '?lang=fr', stored: 'en', languages: ['en-US'] }, 'fr'],
    [{ search: '?seed=4&lang=FR' }, 'fr'],
    [{ search: '?lang=fr-CA' }, 'fr'],
    [{ search: '?lang=de', languages: ['fr'] }, 'fr'],       // an edition there is not: the next rule
    [{ stored: 'fr', languages: ['en-US'] }, 'fr'],
    [{ stored: 'en', languages: ['fr-CA'] }, 'en'],
    [{ stored: 'de', languages: ['fr-CA'] }, 'fr'],
    [{ languages: ['fr-CA'] }, 'fr'],
    [{ languages: ['en-US', 'fr-CA'] }, 'en'],
    [{ languages: ['de-DE', 'fr-FR', 'en'] }, 'fr'],
    [{ languages: ['de', 'en-GB', 'fr'] }, 'en'],
    [{ languages: ['fr_CA'] }, 'fr'],
    [{ languages: ['fro', 'frr'] }, 'en'],                  // Old French, North Frisian: not French
    [{ languages: ['de', 'es'] }, 'en'],
    [{ languages: [] }, 'en'],
    [{}, 'en'],
  ];
  for (const [where, expected] of table) assert.equal(chooseLanguage(where), expected, JSON.stringify(where));
});

// What a page says about its edition: its language, its field's label, the
// program's arguments, and the switch's state.
function editionShown(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    label: document.querySelector('label[for="answer"]').textContent,
    arguments: window.Module.arguments,
    pressed: [...document.querySelectorAll('#languages button')]
      .filter((button) => button.getAttribute('aria-pressed') === 'true').map((button) => button.lang),
    stored: localStorage.getItem('korvanda-language'),
  }));
}

// Checks that `page` is in `language`, and that its program is: the title
// it draws is korvanda-replay's in that edition.
async function expectEdition(page, language, where) {
  const shown = await editionShown(page);
  assert.equal(shown.lang, language === 'fr' ? 'fr-CA' : 'en', `${where}: <html lang>`);
  assert.equal(shown.label, language === 'fr' ? 'Votre réponse, en minuscules' : 'Your answer, in lower case', where);
  assert.deepEqual(shown.arguments, [`--language=${language}`], where);
  assert.deepEqual(shown.pressed, [language], `${where}: the switch shows the edition`);
  await expectDesktopFrame(page, [], [], { language });
  return shown;
}

test('the page speaks French or English by the address, a remembered choice, the browser\'s languages and the switch', async () => {
  const cases = [
    // [context options, init script's navigator.languages, steps: [address, stored beforehand, expected]]
    [{ locale: 'fr-CA' }, null, [['', null, 'fr'], ['?lang=en', null, 'en'], ['?lang=fr', null, 'fr']]],
    [{ locale: 'en-US' }, null, [['', null, 'en'], ['?lang=fr', null, 'fr'], ['', 'fr', 'fr'], ['?lang=en', 'fr', 'en']]],
    [{ locale: 'de-DE' }, ['de-DE', 'de', 'fr-FR'], [['', null, 'fr']]],
    [{ locale: 'de-DE' }, ['de-DE', 'es'], [['', null, 'en']]],
  ];
  for (const [options, languages, steps] of cases) {
    const device = await launchBrowser(options);
    try {
      for (const [address, stored, expected] of steps) {
        const where = `${JSON.stringify(options)} ${JSON.stringify(languages)} "${address}" stored ${stored}`;
        const { page, problems } = await openPage(device.context, `${server.url}${address}`, {
          beforeLoad: (opened) => opened.addInitScript(([list, remembered]) => {
            if (list) Object.defineProperty(Navigator.prototype, 'languages', { get: () => list });
            if (remembered) localStorage.setItem('korvanda-language', remembered);
            else localStorage.removeItem('korvanda-language');
          }, [languages, stored]),
        });
        await expectEdition(page, expected, where);
        assert.deepEqual(problems, [], where);
        await page.close();
      }
    } finally {
      await device.close();
    }
  }

  // The switch: on a French browser, EN restarts the quiz in English, and
  // English it stays on this device; FR brings French back.
  const device = await launchBrowser({ locale: 'fr-CA' });
  try {
    const { page } = await openPage(device.context, `${server.url}?seed=4242`);
    await expectEdition(page, 'fr', 'fr-CA');
    await press(page, ['x']);
    await waitForWaits(page, 2);
    const english = page.getByRole('button', { name: 'English, EN', exact: true });
    assert.equal(await english.getAttribute('lang'), 'en', 'the switch says English in English');
    assert.equal(await page.getByRole('button', { name: 'Français, FR', exact: true }).getAttribute('lang'), 'fr');
    assert.equal(await page.getByRole('group', { name: 'Langue' }).count(), 1, 'the switch is a labelled group');
    await english.click();
    await page.waitForURL(/lang=en/);
    await waitForWaits(page, 1);
    assert.match(page.url(), /seed=4242/, 'the rest of the address is kept');
    const shown = await expectEdition(page, 'en', 'after EN');
    assert.equal(shown.stored, 'en', 'remembered on the device');
    await page.goto(server.url);
    await waitForWaits(page, 1);
    await expectEdition(page, 'en', 'a later visit, in a French browser');
    await page.getByRole('button', { name: 'Français, FR', exact: true }).click();
    await page.waitForURL(/lang=fr/);
    await waitForWaits(page, 1);
    assert.equal((await expectEdition(page, 'fr', 'after FR')).stored, 'fr');
  } finally {
    await device.close();
  }
});

// The page's texts seen or heard on a page, outside what is marked as
// another language: its words, accessible names, placeholders and title.
function pageWords(page) {
  return page.evaluate(() => {
    const words = [document.title];
    const other = (element) => element.closest('[lang]') && !element.closest('[lang]').lang.startsWith('fr');
    for (const element of document.querySelectorAll('body *')) {
      if (element.closest('[hidden]') || other(element) || element.tagName === 'SCRIPT') continue;
      for (const node of element.childNodes) if (node.nodeType === 3 && node.data.trim()) words.push(node.data.trim());
      for (const name of ['aria-label', 'placeholder', 'title']) {
        if (element.hasAttribute(name)) words.push(element.getAttribute(name));
      }
    }
    return words;
  });
}

// Fails when a text of the English page stands on the French one.
async function expectNoEnglish(page, where) {
  const { TEXTS } = pageTexts();
  const english = Object.entries(TEXTS.en).filter(([key, text]) => key !== 'htmlLang' &&
    typeof text === 'string' && !Object.values(TEXTS.fr).includes(text)).map(([, text]) => text);
  const words = await pageWords(page);
  for (const text of english) {
    assert.ok(!words.some((word) => word.includes(text)), `${where}: "${text}" on the French page`);
  }
  for (const word of ['Hint', 'Escape', 'Backspace', 'Zoom in', 'Your answer', 'waterway']) {
    assert.ok(!words.some((said) => said.includes(word)), `${where}: "${word}" on the French page`);
  }
}

test('a French phone plays the title, the menu, find mode, the list, name mode and the farewell in French', async () => {
  const seed = seedWhoseFirstPickIs('lac érié', FR);
  const phone = await launchBrowser(PHONE_FR);
  try {
    const { page, problems } = await openPage(phone.context, `${server.url}?seed=${seed}`,
      { beforeLoad: listenToLiveRegion });
    const soft = await softKeyboard(page);
    const step = touchPlayer(page, { seed, ...FR });
    const button = (name) => page.getByRole('button', { name, exact: true });
    const field = page.locator('#answer');
    let heard = 0;
    // What the live region has said since the last call.
    const said = async () => {
      const all = await spokenSince(page, 0);
      const fresh = all.slice(heard);
      heard = all.length;
      return fresh.join(' | ');
    };

    await step(async () => {}, []);
    assert.equal(await said(), 'KORVANDA Utilisez les lettres minuscules. Pas de majuscules. ' +
      'Appuyez sur une touche pour continuer.');
    assert.equal(await page.title(), 'KORVANDA');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr-CA');
    assert.ok(await page.getByRole('textbox', { name: 'Votre réponse, en minuscules' }).isVisible());
    assert.equal(await field.getAttribute('placeholder'), 'Tapez ici');
    for (const name of ['Échap', 'Retour arrière', 'Entrée', 'Zoom arrière', 'Zoom avant', 'Tout l’écran',
      'Français, FR', 'English, EN']) {
      assert.ok(await button(name).isVisible(), `the ${name} button`);
    }
    assert.equal(await button('Tout l’écran').innerText(), 'Tout');
    assert.equal(await button('Échap').innerText(), 'Échap');
    assert.match(await page.locator('#view').getAttribute('aria-label'), /^La carte du Canada de KORVANDA\. Tapez/);
    await expectNoEnglish(page, 'the title');

    await step(() => page.tap('#view'), [' ']);
    assert.match(await said(), /^KORVANDA \(1\) TROUVER UNE ÉTENDUE D'EAU \(2\) NOMMER L'ÉTENDUE D'EAU Tapez 1 ou 2 Appuyez sur ÉCHAP pour QUITTER\.$/);
    await step(() => button('1 Trouver une étendue d’eau').tap(), ['1']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'the field takes the focus');
    assert.equal(await said(), 'Tapez le NOM de l\'étendue d\'eau à trouver. Tapez liste pour voir la liste des étendues d\'eau. Tapez FIN pour quitter');

    // Find mode: a name typed as maps print it, then two without their
    // accents and hyphen; each found, its French name on the screen.
    const finds = [
      [async () => { await soft.insert('baie d\'hudson'); await soft.enter(); }, 'baie d\'hudson', 'baie d\'hudson'],
      [async () => { await soft.insert('lac erie'); await button('Entrée').tap(); }, 'lac erie', 'lac érié'],
      [async () => {
        await soft.compose(['fleuve', 'fleuve saint'], 'fleuve saint');
        await soft.insert(' laurent');
        await soft.enter();
      }, 'fleuve saint laurent', 'fleuve saint-laurent'],
    ];
    for (const [typeIt, keys, name] of finds) {
      await step(typeIt, [...typed(keys), 'Enter']);
      assert.ok((await screenTextLines(page)).includes(name), `${keys}: ${name} on the screen`);
      assert.match(await said(), new RegExp(`${name}.*Appuyez sur une touche pour continuer\\.`));
      assert.equal(await field.inputValue(), '', 'the field keeps nothing back');
      await step(() => page.tap('#view'), [' ']);
      await said();
    }

    await step(async () => { await soft.insert('liste'); await soft.enter(); }, [...typed('liste'), 'Enter']);
    assert.equal(await said(), 'La liste des 51 étendues d’eau, dans le panneau. APPUYEZ SUR UNE TOUCHE POUR REVENIR À LA CARTE');
    const names = await page.locator('#words li').allTextContents();
    assert.equal(names.length, 51);
    assert.ok(names.includes('lac érié') && names.includes('fleuve saint-laurent'), names.join(', '));
    await step(() => page.tap('#view'), [' ']);
    await said();
    await step(async () => { await soft.insert('fin'); await soft.enter(); }, [...typed('fin'), 'Enter']);
    await said();

    // Name mode: the question and the description, a right answer typed
    // with its accents (one composed, one a key of its own), a wrong one.
    await step(() => button('2 Nommer l’étendue d’eau').tap(), ['2']);
    const question = await said();
    assert.match(question, /Tapez le NOM de l'étendue d'eau en jaune\./);
    // The program's own French description of lac érié.
    assert.match(question, /L’étendue d’eau en jaune\u00A0: (un|une|le|la|l’) [^.]*\b(lac|Ontario|Ohio)\b[^.]*\.$/);
    const hint = button('Indice');
    await hint.tap();
    assert.ok(await page.locator('#hint-text').isVisible());
    assert.match(await page.locator('#hint-text').innerText(), /^L’étendue d’eau en jaune\u00A0: /);
    assert.equal(await hint.getAttribute('aria-expanded'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'Indice leaves the field its focus');
    await expectNoEnglish(page, 'name mode');
    // A composition's letter goes in as it is typed; the letter it is
    // committed as takes its place.
    await step(async () => {
      await soft.insert('lac ');
      await soft.compose(['e'], 'é');
      await soft.insert('ri');
      await soft.insert('é');
      assert.equal(await field.inputValue(), 'lac érié', 'the field shows the accents');
      await soft.enter();
    }, [...typed('lac '), 'e', 'Backspace', ...typed('érié'), 'Enter'], { pause: true });
    assert.ok((await screenTextLines(page)).includes('BONNE RÉPONSE'));
    assert.match(await said(), /BONNE RÉPONSE/);
    await page.waitForFunction(() => window.Module.korvandaStats.state === 'key');
    await said();
    await step(async () => { await soft.insert('zz'); await soft.enter(); }, [...typed('zz'), 'Enter']);
    const lines = await screenTextLines(page);
    assert.ok(lines.includes('POINTAGE = 1 ESSAIS = 2'), lines.join(' | '));
    assert.ok(lines.some((line) => /^FAUX : la réponse est [a-zà-ÿ' -]+$/.test(line)), lines.join(' | '));
    assert.match(await said(), /^pointage 1, essais 2 FAUX : la réponse est [a-zà-ÿ' -]+ Votre réponse est MAL ÉCRITE ou n'est PAS une étendue d'eau\. Appuyez sur une touche pour continuer\.$/);
    await step(() => page.tap('#view'), [' ']);
    // The next question: its description alone; the instructions behind Indice.
    assert.match(await said(), /^L’étendue d’eau en jaune\u00A0: [^.|]+\.$/);
    assert.match(await page.locator('#hint-text').textContent(), /\. Consignes\u00A0: Tapez le NOM de l'étendue d'eau en jaune\. Tapez liste pour voir la liste des étendues d'eau\. Tapez FIN pour quitter$/);
    await step(async () => { await soft.insert('fin'); await button('Entrée').tap(); }, [...typed('fin'), 'Enter']);

    await step(() => button('Échap').tap(), ['Escape'], { pause: true });
    assert.ok((await screenTextLines(page)).includes('MERCI ET BONNE JOURNÉE.'));
    const end = await waitForEnd(page);
    assert.equal(end.exitStatus, 1);
    assert.equal(await page.locator('#ended-text').innerText(), 'Merci d’avoir joué à KORVANDA.');
    assert.match(await said(), /MERCI ET BONNE JOURNÉE\. \| Merci d’avoir joué à KORVANDA\.$/, 'the end page is said');
    assert.ok(await button('Recommencer').isVisible());
    await expectNoEnglish(page, 'the end page');
    assert.deepEqual(problems, []);
  } finally {
    await phone.close();
  }
});

test('French accents reach the answer from any keyboard; what the line cannot hold leaves the field', async () => {
  const { page, problems } = await openPage(browser.context, `${server.url}?lang=fr`);
  const soft = await softKeyboard(page);
  const layout = await keyboardLayout(page);
  const field = page.locator('#answer');
  const keys = ['x', '1'];
  await expectDesktopFrame(page, keys, keys, FR);
  const turn = async (typeIt, line, expectedField) => {
    const before = await stats(page);
    await typeIt();
    if (expectedField !== undefined) assert.equal(await field.inputValue(), expectedField, `the field for ${line}`);
    await page.keyboard.press('Enter');
    keys.push(...typed(line), 'Enter');
    const rgb = await expectDesktopWait(page, keys, before, FR);
    await field.blur();
    await page.locator('#view').focus();
    await expectDesktopFrame(page, [...keys, ' '], [' '], FR);
    keys.push(' ');
    return rgb;
  };
  // The map focused: a French keyboard's own é key, and a dead key then e.
  const erie = await turn(async () => {
    await page.keyboard.type('lac ');
    await layout.dead('é');
    await page.keyboard.type('ri');
    await layout.key('é');
  }, 'lac érié');
  assert.deepEqual(rgbAt(erie, 474, 350), YELLOW, 'lac érié found');
  // The field: typed, a typographic apostrophe pasted in, a no-break space
  // and a non-breaking hyphen (as the line holds them: a space, a hyphen).
  await turn(async () => {
    await field.focus();
    await page.keyboard.type('baie d');
    await soft.insert('’hudson');
  }, 'baie d’hudson', 'baie d’hudson');
  await turn(async () => {
    await field.focus();
    await soft.insert('fleuve\u00A0saint\u2011laurent');
  }, 'fleuve saint-laurent', 'fleuve saint-laurent');
  // A composition (a desktop's dead key in a field, an input method: the
  // accent alone while it composes), then characters no line holds:
  // dropped from the field too.
  await turn(async () => {
    await field.focus();
    await page.keyboard.type('lac sup');
    await soft.compose(['´'], 'é');
    await page.keyboard.type('rieur');
    await soft.insert('Ω€«😀ā×');
    assert.equal(await field.inputValue(), 'lac supérieur', 'nothing the line cannot hold stays');
  }, 'lac supérieur', 'lac supérieur');
  // A letter and a combining accent are one letter.
  await turn(async () => {
    await field.focus();
    await soft.insert('rivie\u0300re rouge');
  }, 'rivière rouge', 'rivière rouge');
  assert.deepEqual(problems, []);
  await page.close();

  // The English line holds no accent: the field drops it, the program gets no key.
  const english = await openPage(browser.context, server.url);
  await expectDesktopFrame(english.page, ['x', '1'], ['x', '1']);
  await english.page.locator('#answer').focus();
  await english.page.keyboard.type('lake');
  const before = await stats(english.page);
  await (await softKeyboard(english.page)).insert('é');
  assert.equal(await english.page.locator('#answer').inputValue(), 'lake');
  assert.equal((await stats(english.page)).keysTaken, before.keysTaken, 'no key for é');
  await english.page.close();
});

test('the French page says in French that it was opened from a folder, or which file is missing or out of reach', async () => {
  const device = await launchBrowser({ locale: 'fr-CA' });
  try {
    const opened = await device.context.newPage();
    await opened.goto(pathToFileURL(join(siteDir, 'index.html')).href);
    const folder = await failureShown(opened);
    assert.equal(folder.failure.kind, 'file');
    assert.match(folder.text, /^Cette page a été ouverte directement depuis un dossier/);
    assert.match(folder.text, /«\u00A0python3 -m http\.server 8000\u00A0»/);
    assert.equal(await opened.evaluate(() => document.documentElement.lang), 'fr-CA');
    assert.equal(await opened.locator('#heading span').innerText(), 'un jeu-questionnaire sur les étendues d’eau du Canada');
    await opened.close();
    for (const [kind, expected] of [['missing', /^Le jeu-questionnaire ne peut pas démarrer\u00A0: le fichier korvanda\.data manque/],
      ['unreachable', /^Le jeu-questionnaire ne peut pas démarrer\u00A0: le fichier korvanda\.data n’a pas pu être téléchargé\./]]) {
      const page = await device.context.newPage();
      await page.route('**/korvanda.data', (route) => (kind === 'missing'
        ? route.fulfill({ status: 404, body: 'not found' }) : route.abort('internetdisconnected')));
      await page.goto(server.url);
      const { text, failure } = await failureShown(page);
      assert.deepEqual(failure, { kind, file: 'korvanda.data' });
      assert.match(text, expected);
      if (kind === 'unreachable') {
        assert.ok(await page.getByRole('button', { name: 'Réessayer', exact: true }).isVisible());
      }
      await expectNoEnglish(page, `${kind} korvanda.data`);
      await page.close();
    }
  } finally {
    await device.close();
  }
});

test('offline with its own page damaged, the worker says so in the edition the address asks for', async () => {
  const ownServer = await startServer(siteDir);
  const installed = await launchBrowser({ serviceWorkers: 'allow', locale: 'en-US' });
  try {
    const { page } = await openPage(installed.context, ownServer.url);
    await page.waitForFunction(() => window.Module.korvandaStats.offlineReady, null, { timeout: 15000 });
    await damageCached(page, 'index.html');
    await page.evaluate(async () => {
      const [cacheName] = await caches.keys();
      const cache = await caches.open(cacheName);
      await cache.put('./', await cache.match('index.html'));
    });
    await installed.context.setOffline(true);
    const { TEXTS } = pageTexts();
    for (const [address, language] of [['?lang=fr', 'fr'], ['', 'en']]) {
      const response = await page.goto(`${ownServer.url}${address}`);
      assert.equal(response.status(), 503, address);
      assert.equal(await page.evaluate(() => document.documentElement.lang), TEXTS[language].htmlLang, address);
      assert.equal(await page.locator('p').innerText(), TEXTS[language].workerDamaged, address);
    }
  } finally {
    await installed.close();
    await ownServer.stop();
  }
});
