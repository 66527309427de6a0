// SPDX-License-Identifier: LGPL-3.0-or-later
// The service worker (korvanda-build.js, which names the build and its
// files, is put in front of this when the site is built). On the first
// visit it keeps every file of the page in a cache named after the build,
// checked against the build's sizes and digests; from then on the page is
// served from that cache, with or without a network. Each file is checked
// again as it is served: a damaged copy is fetched anew from the network
// and kept, and without a network the page is told it is damaged. A new
// build is a new worker with a new cache; it waits until the page lets it
// take over (the page then reloads), so no page mixes two builds' files.
'use strict';

// The page's words in both editions (self.korvandaTexts).
importScripts('korvanda-texts.js');

const build = self.korvandaBuild;
const CACHE = `korvanda-${build.version}`;
const FILES = Object.keys(build.files);
const RECORD = `self.korvandaBuild = ${JSON.stringify(build)};\n`;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function isBuilds(name, response) {
  const expected = build.files[name];
  const bytes = await response.arrayBuffer();
  if (bytes.byteLength !== expected.size) return false;
  return hex(await crypto.subtle.digest('SHA-256', bytes)) === expected.sha256;
}

class NotThisBuild extends Error {}

// The build's own file, or a rejection (a half-copied site is not kept).
// The page has just fetched the files, so the browser's HTTP cache holds
// them; only when what it holds is not this build's is the server asked.
async function fetchChecked(name, fromServer) {
  const response = await fetch(new Request(name, { cache: fromServer ? 'reload' : 'default' }));
  if (!response.ok) throw new NotThisBuild(`${name}: HTTP ${response.status}`);
  if (await isBuilds(name, response.clone())) return response;
  if (!fromServer) return fetchChecked(name, true);
  throw new NotThisBuild(`${name} is not this build's`);
}

async function keep(cache, name, response) {
  await cache.put(name, response.clone());
  // The folder's own address is its index page.
  if (name === 'index.html') await cache.put('./', response.clone());
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([name, response]) => keep(cache, name, response)));
    // The page's copy of the record is the worker's own.
    await cache.put('korvanda-build.js', new Response(RECORD, { headers: { 'Content-Type': 'text/javascript' } }));
    // The first worker takes charge at once; a new build's waits for the page.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith('korvanda-') && name !== CACHE)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The file a request asks for, by its name in the build's record.
function nameOf(request) {
  const scope = new URL(self.registration.scope).pathname;
  const path = new URL(request.url).pathname;
  if (!path.startsWith(scope)) return null;
  return path.slice(scope.length) || 'index.html';
}

// Said in the edition the address asks for, else in the browser's language
// (the choice remembered on the device is the page's, out of a worker's reach).
function damaged(request, name) {
  if (request.mode === 'navigate') {
    const { TEXTS, chooseLanguage } = self.korvandaTexts;
    const texts = TEXTS[chooseLanguage({ search: new URL(request.url).search, languages: self.navigator.languages })];
    return new Response(`<!doctype html><html lang="${texts.htmlLang}"><meta charset="utf-8">` +
      `<title>${texts.title}</title><p>${texts.workerDamaged}</p>`,
    { status: 503, headers: { 'Content-Type': 'text/html; charset=utf-8', 'X-Korvanda-Damaged': name } });
  }
  return new Response('', { status: 503, headers: { 'X-Korvanda-Damaged': name } });
}

async function serve(request) {
  const cache = await caches.open(CACHE);
  const name = nameOf(request);
  if (name === 'korvanda-build.js') return (await cache.match(name)) || fetch(request);
  if (!name || !build.files[name]) {
    // ?seed=N and the like ask for the same page.
    return (await cache.match(request, { ignoreSearch: true })) || fetch(request);
  }
  // The page asks past every cache when its copy was damaged.
  if (request.cache !== 'reload' && request.cache !== 'no-store') {
    const kept = await cache.match(name);
    if (kept && await isBuilds(name, kept.clone())) return kept;
  }
  let fresh;
  try {
    fresh = await fetchChecked(name, true);
  } catch (error) {
    // The server has another build: the page will find it out itself.
    if (error instanceof NotThisBuild) return fetch(request);
    return damaged(request, name);
  }
  await keep(cache, name, fresh);
  return fresh;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(serve(request));
});
