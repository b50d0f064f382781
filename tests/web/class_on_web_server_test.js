// A class on a real web server: Debian's nginx or Apache serves the browser edition's folder
// with the documented configuration (packaging/web/nginx-aromatics.conf, included in the
// folder's location; packaging/web/apache-aromatics.htaccess, as the folder's .htaccess), and
// the learners open it at once, each in a browser context of their own. Every one reaches the
// title and gets the offline copy; a second visit costs the server nothing but revalidations;
// the server logs no error. The folder's address without its slash leads to the folder.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");
const web = require("./web_support");
const { StartNginx, StartApache } = require("./web_server_support");

// --page build/web/index.html --replay --keys --shots, --server nginx|apache --program PROGRAM
// --conf FILE and --learners N (40 unless told).
const settings = web.SettingsFromArgs(process.argv.slice(2));
const folder = path.dirname(settings.page);
const servers = {
  nginx: () => StartNginx({ program: settings.program, folder, snippet: settings.conf }),
  apache: () => StartApache({ program: settings.program, folder, htaccess: settings.conf }),
};
const Start = servers[settings.server];
if (!Start) throw new Error(`--server ${settings.server}: nginx or apache`);
settings.shots = path.join(settings.shots, settings.server);
fs.mkdirSync(settings.shots, { recursive: true });
const learners = Number(settings.learners || 40);
const viewport = { width: 700, height: 500 };

// The page's worker is active and its cache holds every file of the folder, at its address (or
// after a minute, what there is: no worker, or a cache short of files).
async function OfflineCopy(page) {
  return page.evaluate(async () => {
    const active = navigator.serviceWorker.ready.then((r) => new Promise((resolve) => {
      if (r.active.state === "activated") resolve(true);
      r.active.addEventListener("statechange", () => r.active.state === "activated" && resolve(true));
    }));
    const worker = await Promise.race([active, new Promise((resolve) => setTimeout(resolve, 60000, false))]);
    const names = await caches.keys();
    const files = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys()) files.push(request.url);
    }
    return { worker, caches: names.length, files: files.sort() };
  });
}

// A page of a learner's context, with its errors and the answers it was given; at the title
// (`replayShots` given: the canvas shows it) or once it shows its first frame.
async function Visit(context, url, name, replayShots) {
  const page = await context.newPage();
  const seen = { page, errors: [], responses: [] };
  page.on("pageerror", (error) => seen.errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") seen.errors.push(message.text());
  });
  page.on("response", (response) => seen.responses.push(response));
  await page.goto(url);
  if (replayShots) {
    await web.WaitForKeyWait(page, 120000);
    const png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, name);
    assert.ok(png.equal, `${name}: ${png.detail}`);
  } else {
    await page.waitForFunction(() => AromaticsPage.status.presents > 0, null, { timeout: 60000 });
  }
  assert.equal((await web.Status(page)).error, "", name);
  return seen;
}

test(`${learners} learners open the folder from ${settings.server} at once`, { timeout: 280000 }, async (t) => {
  const replayShots = web.ReplayShots(settings);
  const server = await Start();
  t.after(async () => {
    await server.stop();
    server.remove();
  });
  const browser = await web.LaunchChromium(settings);
  t.after(() => browser.close());
  const contexts = await Promise.all(Array.from({ length: learners },
    () => browser.newContext({ viewport, deviceScaleFactor: 1 })));
  // Every file of the folder but the worker itself, and the list of their digests that the worker
  // keeps beside them.
  const expected = [...fs.readdirSync(folder).filter((file) => file !== "service-worker.js"),
                    "aromatics-files.json?list"].map((file) => new URL(file, server.url).href).sort();

  // The folder's address typed without its slash is sent to the folder.
  const bare = server.url.replace(/\/$/, "");
  const redirect = await fetch(bare, { redirect: "manual" });
  assert.deepEqual([redirect.status, new URL(redirect.headers.get("Location"), bare).href], [301, server.url]);
  const before = server.Requests().length;

  // The first visit: the title, and the offline copy complete.
  const first = await Promise.all(contexts.map(async (context, i) => {
    const seen = await Visit(context, server.url, `first-${i + 1}`, replayShots);
    const copy = await OfflineCopy(seen.page);
    assert.deepEqual(copy, { worker: true, caches: 1, files: expected }, `learner ${i + 1}`);
    return seen;
  }));
  for (const [i, seen] of first.entries()) assert.deepEqual(seen.errors, [], `learner ${i + 1}`);
  const firstRequests = server.Requests(before);
  assert.deepEqual(firstRequests.filter((r) => ![200, 304].includes(r.status)), []);
  // Each learner had the page itself from the server.
  assert.equal(firstRequests.filter((r) => r.uri === new URL(server.url).pathname && r.status === 200).length,
               learners);

  // The second visit, in a new tab: the page and its files come from the worker; what reaches
  // the server is only the browser asking whether its copy is current. (The program runs as at
  // the first visit: its first frame is enough here.) The browser looks for a new version of the
  // worker some time after a visit; here at once, as it would.
  await Promise.all(first.map((seen) => seen.page.close()));
  const second = await Promise.all(contexts.map(async (context, i) => {
    const seen = await Visit(context, server.url, `second-${i + 1}`);
    assert.equal(await seen.page.evaluate(async () => {
      await (await navigator.serviceWorker.getRegistration()).update();
      return Boolean(navigator.serviceWorker.controller);
    }), true);
    return seen;
  }));
  for (const [i, seen] of second.entries()) {
    assert.deepEqual(seen.errors, [], `learner ${i + 1}`);
    const fetched = seen.responses.filter((r) => !r.url().startsWith("data:") && !r.fromServiceWorker() &&
                                               r.status() !== 304);
    assert.deepEqual(fetched.map((r) => `${r.status()} ${r.url()}`), [], `learner ${i + 1}`);
  }
  await Promise.all(contexts.map((context) => context.close()));
  await server.stop();
  const again = server.Requests(before + firstRequests.length);
  assert.deepEqual(again.filter((r) => r.status !== 304), [], "the second visits");
  const worker = new URL("service-worker.js", server.url).pathname;
  assert.ok(again.filter((r) => r.uri === worker).length >= learners, "each browser asked for a new worker");
  assert.equal(server.Errors(), "");

  const bytes = firstRequests.reduce((sum, r) => sum + r.bytes, 0);
  t.diagnostic(`first visit ${(bytes / learners / 1024).toFixed(1)} KiB a learner in ` +
               `${firstRequests.length / learners} requests; second visit ${again.length} requests`);
});
