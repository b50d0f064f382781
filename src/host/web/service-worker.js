// The browser edition's offline cache: the folder's files under one cache per version, each
// checked against its version's digest whenever it is served, mended from the network when lost
// or damaged, and taken from the previous version while the network cannot mend it. The build
// fills in the version and every file with its SHA-256 digest.
"use strict";

const VERSION = "@AROMATICS_WEB_VERSION@";
const FILES = @AROMATICS_WEB_FILES@;
const PREFIX = "aromatics ";
const SCOPE = self.registration.scope;
// Named by the version and by the folder, so that two copies on one site keep their own caches.
const CACHE = `${PREFIX}${VERSION} ${SCOPE}`;
// Each cache also holds the list of its version's files and digests under this address (never a
// file of the folder), so that a later version can check it before falling back to it.
const LIST = new URL("aromatics-files.json?list", SCOPE).href;

function Hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function Digest(body) {
  return Hex(await crypto.subtle.digest("SHA-256", body));
}

const Listed = (files, name) => Object.prototype.hasOwnProperty.call(files, name);

// Why a file could not be kept, in words the page shows a teacher (`kind`) and for people reading
// the console (`message`).
class Refusal extends Error {
  constructor(kind, name, message) {
    super(`${name}: ${message}`);
    this.kind = kind;
    this.file = name;
  }
}

// A stored answer: a body, and its type. (A redirected answer could not answer a navigation.)
function Stored(body, type) {
  return new Response(body, { status: 200, headers: type ? { "Content-Type": type } : {} });
}

// One file of this version, as the server has it now (the browser's copy only if the server says
// it is current, so the page just loaded is not sent twice). A file whose digest is not this
// version's (a server or proxy still sending an older one, a filter that rewrites it) is refused,
// so a cache never mixes versions and never keeps a damaged file.
async function FetchChecked(name, address = new URL(name, SCOPE)) {
  let response;
  try {
    response = await fetch(address, { cache: "no-cache", credentials: "same-origin" });
  } catch (error) {
    throw new Refusal("network", name, String(error));
  }
  if (!response.ok) throw new Refusal("status", name, `HTTP ${response.status}`);
  const type = response.headers.get("Content-Type") || "";
  const body = await response.arrayBuffer();
  if ((await Digest(body)) !== FILES[name]) {
    throw new Refusal("changed", name, `not the file of version ${VERSION}`);
  }
  return Stored(body, type);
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

const FetchFile = (name) => (name === "index.html" ? FetchPage() : FetchChecked(name));

// Tells the folder's tabs how the offline copy stands: { kind: "offline", version, ready } or,
// when it could not be made, { kind: "offline", version, ready: false, reason, file }.
async function Tell(state) {
  for (const tab of await self.clients.matchAll({ type: "window", includeUncontrolled: true })) {
    tab.postMessage({ kind: "offline", version: VERSION, ...state });
  }
}

// Every file, or nothing: a failed fetch or a refused write (the storage quota) leaves no
// cache, the install fails and the page keeps running from the network.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    try {
      const responses = await Promise.all(names.map(FetchFile));
      const cache = await caches.open(CACHE);
      await Promise.all(names.map((name, i) => cache.put(new URL(name, SCOPE), responses[i])));
      await cache.put(LIST, Stored(JSON.stringify(FILES), "application/json"));
    } catch (error) {
      await caches.delete(CACHE);
      const kind = error instanceof Refusal ? error.kind
                 : error && error.name === "QuotaExceededError" ? "quota" : "other";
      await Tell({ ready: false, reason: kind, file: error.file || "" });
      throw error;
    }
  })());
});

// Whether every file of this version is in its cache as its digest says (what the page's
// version line reports).
async function Whole(cacheName, files) {
  const cache = await caches.open(cacheName);
  for (const name of Object.keys(files)) {
    const stored = await cache.match(new URL(name, SCOPE));
    if (!stored || (await Digest(await stored.arrayBuffer())) !== files[name]) return false;
  }
  return true;
}

// A page of this folder that has just begun, with no course under way, asks a waiting version to
// take over from the one that serves it; a page asks how the offline copy stands.
self.addEventListener("message", (event) => {
  if (event.data === "take over") event.waitUntil(self.skipWaiting());
  if (event.data === "offline?") {
    event.waitUntil((async () => {
      const ready = (await caches.has(CACHE)) && (await Whole(CACHE, FILES));
      event.source.postMessage({ kind: "offline", version: VERSION, ready });
    })());
  }
});

// The caches of this folder other than this version's, oldest first.
async function OtherCaches() {
  const names = await caches.keys();
  return names.filter((name) => name !== CACHE && name.startsWith(PREFIX) && name.endsWith(` ${SCOPE}`));
}

// This version takes over: of the other versions of this folder, the one it replaces is kept
// (the previous whole version, for when a file of this one is damaged and the network is down);
// older ones go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const others = await OtherCaches();
    for (const name of others.slice(0, -1)) await caches.delete(name);
    await Tell({ ready: await Whole(CACHE, FILES) });
  })());
});

// The file `name` from the previous version's cache, only if that version is whole (every one of
// its files as its own list says): a page of one version never meets files of another.
async function FromPreviousVersion(name) {
  for (const cacheName of (await OtherCaches()).reverse()) {
    const cache = await caches.open(cacheName);
    const list = await cache.match(LIST);
    if (!list) continue;
    const files = await list.json();
    if (!Listed(files, name) || !(await Whole(cacheName, files))) continue;
    const stored = await cache.match(new URL(name, SCOPE));
    return Stored(await stored.arrayBuffer(), stored.headers.get("Content-Type"));
  }
  return null;
}

// One file of the folder: the cached copy if its digest is this version's; else fetched again,
// checked and stored; else (the network cannot give it) the previous whole version's; else what
// the network says, as without a worker. A damaged copy is never served.
async function Serve(name, request) {
  const cache = await caches.open(CACHE);
  const address = new URL(name, SCOPE).href;
  const stored = await cache.match(address);
  if (stored) {
    const body = await stored.arrayBuffer();
    if ((await Digest(body)) === FILES[name]) return Stored(body, stored.headers.get("Content-Type"));
    await cache.delete(address);
  }
  try {
    const fresh = await FetchFile(name);
    await cache.put(address, fresh.clone());
    return fresh;
  } catch (error) {
    if (!(error instanceof Refusal) || error.kind === "network") {
      const previous = await FromPreviousVersion(name);
      if (previous) return previous;
    }
  }
  return fetch(request);
}

// The folder's files; the folder itself is its index.html. Anything else goes to the network as
// usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  if (!url.href.startsWith(SCOPE)) return;
  let name = url.href.slice(SCOPE.length);
  if (name === "" && request.mode === "navigate") name = "index.html";
  if (!Listed(FILES, name)) return;
  event.respondWith(Serve(name, request));
});
