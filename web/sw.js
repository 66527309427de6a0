// The service worker (korvanda-build.js, which names the build and its
// files, is put in front of this when the site is built). On the first
// visit it keeps every file of the page in a cache named after the build,
// checked against the build's sizes and digests; from then on the page is
// served from that cache, with or without a network. A new build is a new
// worker with a new cache, which replaces the old one.
'use strict';

var build = self.korvandaBuild;
var CACHE = 'korvanda-' + build.version;
var FILES = Object.keys(build.files);

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (byte) {
    return (byte < 16 ? '0' : '') + byte.toString(16);
  }).join('');
}

// The build's own file, or a rejection (a half-copied site is not kept).
// The page has just fetched the files, so the browser's HTTP cache holds
// them; only when what it holds is not this build's is the server asked.
function fetchChecked(name, fromServer) {
  var request = new Request(name, { cache: fromServer ? 'reload' : 'default' });
  return fetch(request).then(function (response) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    var expected = build.files[name];
    return response.clone().arrayBuffer().then(function (bytes) {
      if (bytes.byteLength !== expected.size) return null;
      return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
        return hex(digest) === expected.sha256 ? response : null;
      });
    }).then(function (checked) {
      if (checked) return checked;
      if (!fromServer) return fetchChecked(name, true);
      throw new Error(name + ' is not this build\'s');
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(FILES.map(function (name) {
    return fetchChecked(name).then(function (response) { return [name, response]; });
  })).then(function (responses) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(responses.map(function (entry) {
        // The folder's own address is its index page.
        var puts = [cache.put(entry[0], entry[1].clone())];
        if (entry[0] === 'index.html') puts.push(cache.put('./', entry[1].clone()));
        return Promise.all(puts);
      }).concat([
        // The page's copy of the record is the worker's own.
        cache.put('korvanda-build.js', new Response('self.korvandaBuild = ' + JSON.stringify(build) + ';\n',
          { headers: { 'Content-Type': 'text/javascript' } }))
      ]));
    });
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('korvanda-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // ?seed=N and the like ask for the same page.
    return cache.match(request, { ignoreSearch: true });
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
