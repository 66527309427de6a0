// SPDX-License-Identifier: LGPL-3.0-or-later
// Offline and updates: registers the service worker that keeps the page
// playable without a network, and brings a new build in whole. The browser
// finds a new worker when the page is loaded; it fetches and checks the new
// build's files while the old page plays on from the old cache. Then, if
// nobody has pressed a key yet, the new build takes over at once (the page
// reloads itself into it); otherwise the page says "A new version is ready"
// and its Reload button does it. Either way the page reloads as soon as the
// new worker is in charge, so no page ever runs with two builds' files.

export function registerWorker({ telemetry, banner, reloadButton, untouched }) {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const workers = navigator.serviceWorker;
  let takingOver = false;
  const hadController = Boolean(workers.controller);

  workers.addEventListener('controllerchange', () => {
    // The first worker of a first visit takes charge of this very page,
    // whose files it has just kept: nothing to reload.
    if (!hadController && !takingOver) return;
    window.location.reload();
  });

  function takeOver(worker) {
    takingOver = true;
    telemetry.update = 'taking over';
    worker.postMessage('take over');
  }

  function ready(worker) {
    if (!workers.controller) return;  // a first visit: nothing older to replace
    telemetry.update = 'ready';
    if (untouched()) {
      takeOver(worker);
      return;
    }
    banner.hidden = false;
    reloadButton.onclick = () => takeOver(worker);
  }

  function follow(worker) {
    if (worker.state === 'installed') {
      ready(worker);
      return;
    }
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') ready(worker);
    });
  }

  workers.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
    if (registration.waiting) ready(registration.waiting);
    else if (registration.installing) follow(registration.installing);
    registration.addEventListener('updatefound', () => {
      if (registration.installing) follow(registration.installing);
    });
    return workers.ready;
  }).then(() => {
    telemetry.offlineReady = true;
  }, (error) => {
    console.warn(`no offline copy: ${error}`);
  });
}
