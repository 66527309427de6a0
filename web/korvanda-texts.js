// SPDX-License-Identifier: LGPL-3.0-or-later
// The page's own words in both editions, English and French side by side,
// and the rule that picks the edition. A classic script, not a module: the
// page runs it first (it also speaks from a folder opened from disk, where
// modules do not load), and the service worker imports it for the page it
// serves when its copy is damaged. The screens' words are the program's.
//
// The French is Canadian French: OQLF usage ("jeu-questionnaire", "ko"),
// the keys as French keyboards name them ("Échap", "Retour arrière",
// "Entrée"), a no-break space (U+00A0) before a colon and a per cent sign and
// inside « guillemets », a narrow one (U+202F) before ; ! and ?.
'use strict';

(function exposeTexts(scope) {
  const NBSP = '\u00A0';

  const TEXTS = {
    en: {
      htmlLang: 'en',
      title: 'KORVANDA',
      description: 'KORVANDA, a geography quiz on a map of Canada: find and name its rivers, lakes, bays, ' +
        'straits and oceans.',
      mapLabel: 'KORVANDA\'s map of Canada. Type on the keyboard in lower case: a name and Enter to answer, any ' +
        'key where the screen asks for one, Escape at the menu to quit. The screen\'s words are in the panel ' +
        'next to it.',
      subtitle: 'a quiz on Canada\'s waterways',
      languages: 'Language',
      loading: 'Loading…',
      loadingLabel: 'Loading the quiz',
      progress: (percent, got, total) => `Loading the quiz: ${percent} % (${got} of ${total} KB)`,
      slow: (seconds, percent) => `The network seems slow: nothing has arrived for ${seconds} seconds ` +
        `(${percent} % loaded). The quiz starts as soon as its files are here.`,
      starting: 'Starting the quiz…',
      retry: 'Retry',
      updateReady: 'A new version is ready.',
      reload: 'Reload',
      wordsLabel: 'What the screen says',
      findEntry: '1 Find a waterway',
      nameEntry: '2 Name the waterway',
      answerLabel: 'Your answer, in lower case',
      placeholder: 'Type here',
      escapeKey: 'Esc',
      escapeName: 'Esc',
      backspaceName: 'Backspace',
      enterKey: 'Enter',
      enterName: 'Enter',
      hint: 'Hint',
      showMe: 'Show me',
      showMeLabel: 'Show me the highlight on the map',
      zoomOut: 'Zoom out',
      zoomIn: 'Zoom in',
      zoomFit: 'Fit',
      zoomFitName: 'Fit the whole screen',
      highlighted: 'The highlighted waterway: ',
      listSaid: (count) => `The list of the ${count} waterways, in the panel.`,
      scoreSaid: (score, tried) => `score ${score}, answered ${tried}`,
      instructions: 'Instructions: ',
      again: 'Start again',
      thanks: 'Thanks for playing KORVANDA.',
      stopped: 'The quiz has stopped.',
      fileNotice: 'This page was opened straight from a folder on this computer, and browsers do not ' +
        'let a page opened that way load the quiz. Open it through a web server instead: in the folder that ' +
        'holds index.html run "python3 -m http.server 8000", then open http://localhost:8000/ in the browser. ' +
        'Or open the web address the quiz is published at.',
      failures: {
        webassembly: () => 'This browser cannot run the quiz: it has no WebAssembly, or WebAssembly is switched ' +
          'off. Try an up-to-date Firefox, Chrome, Edge or Safari.',
        missing: (file) => `The quiz cannot start: the file ${file} is missing from the quiz's folder.` +
          ' Copy the whole folder again, or tell whoever looks after the quiz.',
        damaged: (file) => `The quiz cannot start: the file ${file} is damaged (it is not the file this ` +
          'page was made with). Copy the whole folder again, or tell whoever looks after the quiz.',
        'damaged-offline': (file) => `The quiz cannot start: the copy of the file ${file} kept on this device ` +
          'is damaged, and a good copy cannot be fetched: there is no network connection. Connect to the ' +
          'network, then press Retry.',
        unreachable: (file) => `The quiz cannot start: the file ${file} could not be fetched. Check the ` +
          'network connection, then press Retry.',
        dropped: (file) => `The connection was lost part way through the file ${file}. Check the network ` +
          'connection, then press Retry.',
        internal: () => 'The quiz stopped because of an error inside it. Press Start again to play on.',
      },
      workerDamaged: 'The copy of KORVANDA kept on this device is damaged, and a good copy cannot be fetched: ' +
        'there is no network connection. Connect to the network, then reload the page.',
    },
    fr: {
      htmlLang: 'fr-CA',
      title: 'KORVANDA',
      description: `KORVANDA, un jeu-questionnaire de géographie sur une carte du Canada${NBSP}: trouvez et ` +
        'nommez ses fleuves, rivières, lacs, baies, détroits et océans.',
      mapLabel: `La carte du Canada de KORVANDA. Tapez au clavier en minuscules${NBSP}: un nom, puis Entrée ` +
        'pour répondre, n’importe quelle touche là où l’écran en demande une, Échap au menu pour quitter. ' +
        'Les mots de l’écran sont dans le panneau à côté.',
      subtitle: 'un jeu-questionnaire sur les étendues d’eau du Canada',
      languages: 'Langue',
      loading: 'Chargement…',
      loadingLabel: 'Chargement du jeu-questionnaire',
      progress: (percent, got, total) => `Chargement du jeu-questionnaire${NBSP}: ${percent}${NBSP}% ` +
        `(${got} sur ${total}${NBSP}ko)`,
      slow: (seconds, percent) => `Le réseau semble lent${NBSP}: rien n’est arrivé depuis ${seconds} secondes ` +
        `(${percent}${NBSP}% chargé). Le jeu-questionnaire démarrera dès que ses fichiers seront arrivés.`,
      starting: 'Démarrage du jeu-questionnaire…',
      retry: 'Réessayer',
      updateReady: 'Une nouvelle version est prête.',
      reload: 'Recharger',
      wordsLabel: 'Ce que dit l’écran',
      findEntry: '1 Trouver une étendue d’eau',
      nameEntry: '2 Nommer l’étendue d’eau',
      answerLabel: 'Votre réponse, en minuscules',
      placeholder: 'Tapez ici',
      escapeKey: 'Échap',
      escapeName: 'Échap',
      backspaceName: 'Retour arrière',
      enterKey: 'Entrée',
      enterName: 'Entrée',
      hint: 'Indice',
      showMe: 'Montrer',
      showMeLabel: 'Montrer sur la carte ce qui est en jaune',
      zoomOut: 'Zoom arrière',
      zoomIn: 'Zoom avant',
      zoomFit: 'Tout',
      zoomFitName: 'Tout l’écran',
      highlighted: `L’étendue d’eau en jaune${NBSP}: `,
      listSaid: (count) => `La liste des ${count} étendues d’eau, dans le panneau.`,
      scoreSaid: (score, tried) => `pointage ${score}, essais ${tried}`,
      instructions: `Consignes${NBSP}: `,
      again: 'Recommencer',
      thanks: 'Merci d’avoir joué à KORVANDA.',
      stopped: 'Le jeu-questionnaire s’est arrêté.',
      fileNotice: 'Cette page a été ouverte directement depuis un dossier de cet ordinateur, et les ' +
        'navigateurs ne permettent pas à une page ouverte de cette façon de charger le jeu-questionnaire. ' +
        `Ouvrez-la plutôt par un serveur Web${NBSP}: dans le dossier qui contient index.html, lancez ` +
        `«${NBSP}python3 -m http.server 8000${NBSP}», puis ouvrez http://localhost:8000/ dans le navigateur. ` +
        'Vous pouvez aussi ouvrir l’adresse Web où le jeu-questionnaire est publié.',
      failures: {
        webassembly: () => `Ce navigateur ne peut pas faire fonctionner le jeu-questionnaire${NBSP}: il n’a pas ` +
          'WebAssembly, ou WebAssembly y est désactivé. Essayez une version à jour de Firefox, Chrome, Edge ' +
          'ou Safari.',
        missing: (file) => `Le jeu-questionnaire ne peut pas démarrer${NBSP}: le fichier ${file} manque dans ` +
          'le dossier du jeu-questionnaire. Copiez de nouveau tout le dossier, ou prévenez la personne qui ' +
          's’occupe du jeu-questionnaire.',
        damaged: (file) => `Le jeu-questionnaire ne peut pas démarrer${NBSP}: le fichier ${file} est ` +
          'endommagé (ce n’est pas celui avec lequel cette page a été faite). Copiez de nouveau tout le ' +
          'dossier, ou prévenez la personne qui s’occupe du jeu-questionnaire.',
        'damaged-offline': (file) => `Le jeu-questionnaire ne peut pas démarrer${NBSP}: la copie du fichier ` +
          `${file} gardée sur cet appareil est endommagée, et une bonne copie ne peut pas être téléchargée${NBSP}: ` +
          'il n’y a pas de connexion réseau. Connectez-vous au réseau, puis appuyez sur Réessayer.',
        unreachable: (file) => `Le jeu-questionnaire ne peut pas démarrer${NBSP}: le fichier ${file} n’a pas ` +
          'pu être téléchargé. Vérifiez la connexion réseau, puis appuyez sur Réessayer.',
        dropped: (file) => `La connexion a été perdue pendant le téléchargement du fichier ${file}. Vérifiez ` +
          'la connexion réseau, puis appuyez sur Réessayer.',
        internal: () => 'Le jeu-questionnaire s’est arrêté à cause d’une erreur interne. Appuyez sur ' +
          'Recommencer pour continuer à jouer.',
      },
      workerDamaged: 'La copie de KORVANDA gardée sur cet appareil est endommagée, et une bonne copie ne peut ' +
        `pas être téléchargée${NBSP}: il n’y a pas de connexion réseau. Connectez-vous au réseau, puis ` +
        'rechargez la page.',
    },
  };

  // Each edition's own name, in its own language, for the switch.
  const NAMES = {
    en: { code: 'EN', name: 'English', lang: 'en' },
    fr: { code: 'FR', name: 'Français', lang: 'fr' },
  };

  const STORED = 'korvanda-language';

  // 'fr' or 'en' for a language tag ("fr", "fr-CA", "en_US", "FR"), else null.
  function editionOf(tag) {
    const primary = String(tag || '').toLowerCase().split(/[-_]/)[0];
    return primary === 'fr' || primary === 'en' ? primary : null;
  }

  // The edition: ?lang= in the address, else the choice remembered on this
  // device, else the first of the browser's preferred languages that is
  // French or English; English when none is.
  function chooseLanguage({ search = '', stored = null, languages = [] } = {}) {
    const asked = editionOf(new URLSearchParams(search).get('lang'));
    if (asked) return asked;
    const remembered = editionOf(stored);
    if (remembered) return remembered;
    for (const tag of languages || []) {
      const preferred = editionOf(tag);
      if (preferred) return preferred;
    }
    return 'en';
  }

  function storedLanguage() {
    try {
      return scope.localStorage ? scope.localStorage.getItem(STORED) : null;
    } catch {
      return null;  // storage switched off
    }
  }

  function rememberLanguage(language) {
    try {
      scope.localStorage.setItem(STORED, language);
    } catch {
      // storage switched off: the address still says it
    }
  }

  function browserLanguages() {
    const nav = scope.navigator || {};
    if (nav.languages && nav.languages.length) return [...nav.languages];
    return nav.language ? [nav.language] : [];
  }

  // This page's edition, by the rules above.
  function pageLanguage() {
    return chooseLanguage({
      search: scope.location ? scope.location.search : '',
      stored: storedLanguage(),
      languages: browserLanguages(),
    });
  }

  // Puts an edition's words into the page: an element's text (data-text),
  // accessible name (data-label), placeholder (data-placeholder) or content
  // (data-content) is the entry its attribute names. The page's HTML holds
  // the English, so the English edition changes nothing.
  function applyTexts(root, texts) {
    const each = (attribute, put) => {
      for (const element of root.querySelectorAll(`[${attribute}]`)) put(element, texts[element.getAttribute(attribute)]);
    };
    each('data-text', (element, text) => { if (element.textContent !== text) element.textContent = text; });
    each('data-label', (element, text) => element.setAttribute('aria-label', text));
    each('data-placeholder', (element, text) => element.setAttribute('placeholder', text));
    each('data-content', (element, text) => element.setAttribute('content', text));
  }

  scope.korvandaTexts = {
    TEXTS, NAMES, applyTexts, chooseLanguage, editionOf, pageLanguage, rememberLanguage, storedLanguage,
  };

  // In the page: the document's language and title at once, before the body is read.
  if (scope.document && scope.document.documentElement) {
    const language = pageLanguage();
    scope.korvandaTexts.language = language;
    scope.korvandaTexts.texts = TEXTS[language];
    scope.document.documentElement.lang = TEXTS[language].htmlLang;
    scope.document.title = TEXTS[language].title;
  }
}(typeof self !== 'undefined' ? self : globalThis));
