// The browser edition's offline cache: the folder's files under one cache per version, served
// cache-first. The build fills in the version and every file with its SHA-256 digest.
"use strict";

const VERSION = "@AROMATICS_WEB_VERSION@";
const FILES = @AROMATICS_WEB_FILES@;
const PREFIX = "aromatics ";
const SCOPE = self.registration.scope;
// Named by the version and by the folder, so that two copies on one site keep their own caches.
const CACHE = `${PREFIX}${VERSION} ${SCOPE}`;

function Hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// One file of this version, as the server has it now (the browser's copy only if the server says
// it is current, so the page just loaded is not sent twice). A file whose digest is not this
// version's (a server or proxy still sending an older one) fails the whole install, so a cache
// never mixes versions.
async function FetchChecked(name, address = new URL(name, SCOPE)) {
  const response = await fetch(address, { cache: "no-cache", credentials: "same-origin" });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const digest = Hex(await crypto.subtle.digest("SHA-256", body));
  if (digest !== FILES[name]) throw new Error(`${name} is not the file of version ${VERSION}`);
  // Kept as a plain answer: a redirected one could not answer a navigation.
  const type = response.headers.get("Content-Type");
  return new Response(body, { status: 200, headers: type ? { "Content-Type": type } : {} });
}

// The page, first at the address a tab of this folder loaded it from (its own address or the
// folder's), which the browser still has: the server need only say it is unchanged.
async function FetchPage() {
  const index = new URL("index.html", SCOPE);
  const addresses = [];
  for (const tab of await self.clients.matchAll({ type: "window", includeUncontrolled: true })) {
    const address = new URL(tab.url);
    address.hash = "";
    const bare = new URL(address);
    bare.search = "";
    if (bare.href === SCOPE || bare.href === index.href) addresses.push(address.href);
  }
  let failure = null;
  for (const address of new Set([...addresses, index.href])) {
    try {
      return await FetchChecked("index.html", address);
    } catch (error) {
      failure = error;
    }
  }
  throw failure;
}

// Every file, or nothing: a failed fetch or a refused write (the storage quota) leaves no
// cache, the install fails and the page keeps running from the network.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    try {
      const responses = await Promise.all(
        names.map((name) => (name === "index.html" ? FetchPage() : FetchChecked(name))));
      const cache = await caches.open(CACHE);
      await Promise.all(names.map((name, i) => cache.put(new URL(name, SCOPE), responses[i])));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

// A page of this folder that has just begun, with no course under way, asks a waiting version to
// take over from the one that serves it.
self.addEventListener("message", (event) => {
  if (event.data === "take over") event.waitUntil(self.skipWaiting());
});

// This version takes over: the caches of other versions in this folder go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CACHE && name.startsWith(PREFIX) && name.endsWith(` ${SCOPE}`)) {
        await caches.delete(name);
      }
    }
  })());
});

// The folder's files from the cache; the folder itself is its index.html. Anything else, and a
// file the cache has lost, goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  if (!url.href.startsWith(SCOPE)) return;
  let name = url.href.slice(SCOPE.length);
  if (name === "" && request.mode === "navigate") name = "index.html";
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith((async () => {
    const cached = await caches.match(new URL(name, SCOPE), { cacheName: CACHE });
    return cached || fetch(request);
  })());
});
