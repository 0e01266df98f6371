// Mellowmug's service worker: keeps the page's files so that the game plays with no network
// after the first visit. The page's own files are kept when it is installed; the game's program
// (one of its two forms, whichever the page runs) when the page names the files it used. Every
// build has its own cache (named after its files' contents), and the older ones are dropped.
"use strict";
const CACHE = "mellowmug-@VERSION@";
const FILES = "@FILES@";
const PROGRAM = /mellowmug-(mt|st)[.]/;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.filter((f) => !PROGRAM.test(f)))).then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("mellowmug-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

// The page names the files it used: those of this build are kept too.
self.addEventListener("message", (event) => {
  const keep = ((event.data && event.data.keep) || []).filter((f) => FILES.includes(f));
  if (keep.length) event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(keep)));
});

// The network first for the page itself (a new build shows at once), the cache for the rest;
// either falls back to the other.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match("./")))
    );
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))
    )
  );
});
