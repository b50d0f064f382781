// The browser edition's folder as an installable app, in Debian's chromium: the installability
// check, the manifest and its icons, the service worker's offline cache and its versions, the page
// alone from disk, and servers or storage that do not do their part.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawn, execFileSync } = require("node:child_process");
const { pathToFileURL } = require("node:url");
const { chromium } = require("playwright-core");
const web = require("./web_support");

// --page build/web/index.html --replay --keys --shots, and --serve (the folder's server),
// --cmake, --source (the web host's sources) and --version, to build a new version of a folder.
const settings = web.SettingsFromArgs(process.argv.slice(2));
settings.shots = path.join(settings.shots, "app");
fs.mkdirSync(settings.shots, { recursive: true });
const folder = path.dirname(settings.page);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-app-"));

// A copy of the folder as `drill/` under a fresh directory (served from there, so that the app
// lives under a path of its own, as on a school's web space), without the files in `leave`.
function CopyFolder(name, leave = []) {
  const root = path.join(scratch, name);
  const copy = path.join(root, "drill");
  fs.mkdirSync(copy, { recursive: true });
  for (const file of fs.readdirSync(folder)) {
    if (!leave.includes(file)) fs.copyFileSync(path.join(folder, file), path.join(copy, file));
  }
  return { root, copy };
}

// The project's server on a directory; `stop` ends it.
async function Serve(root) {
  const child = spawn("python3", [settings.serve, "--port", "0", "--quiet", root],
                      { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((resolve, reject) => {
    child.once("exit", (code) => reject(new Error(`the server ended with ${code}`)));
    child.stdout.once("data", (data) => resolve(String(data)));
  });
  const port = /:(\d+)\/$/m.exec(line)[1];
  const exited = new Promise((resolve) => child.once("exit", resolve));
  return {
    url: `http://127.0.0.1:${port}/drill/`,
    origin: `http://127.0.0.1:${port}`,
    stop: () => {
      child.kill();
      return exited;
    },
  };
}

// A page in the context with its errors noted: faults of the page itself apart from what the
// browser reports on the console.
async function NewPage(context) {
  const page = await context.newPage();
  const watch = { page, pageErrors: [], consoleErrors: [], responses: [] };
  page.on("pageerror", (error) => watch.pageErrors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") watch.consoleErrors.push(message.text());
  });
  page.on("response", (response) => watch.responses.push(response));
  return watch;
}

// The program has reached its title prompt, and the canvas shows the title.
async function AtTitlePrompt(page, name) {
  await web.WaitForKeyWait(page);
  const png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, name);
  assert.ok(png.equal, `${name}: ${png.detail}`);
}

// The page's service worker registration once its worker is active (or has failed: null).
function WorkerState(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      registered: Boolean(registration),
      active: registration?.active?.state || "",
      waiting: Boolean(registration?.waiting),
      controlled: Boolean(navigator.serviceWorker.controller),
      caches: await caches.keys(),
    };
  });
}

function WaitForActiveWorker(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then((r) => new Promise((resolve) => {
    if (r.active.state === "activated") resolve();
    r.active.addEventListener("statechange", () => r.active.state === "activated" && resolve());
  })));
}

// Until a newer worker has installed and waits; false if none came in time.
function WaitForWaitingWorker(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    for (let i = 0; i < 300 && !registration.waiting; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return Boolean(registration.waiting);
  });
}

// The install of a worker that will not install has run its course: the registration is gone.
async function WaitForFailedInstall(page) {
  await page.waitForFunction(async () => !(await navigator.serviceWorker.getRegistration()), null,
                             { polling: 100, timeout: 30000 });
}

// The next build of the folder at `copy`: a changed page, and the folder completed again by the
// build's own step. `isNext(page)` tells whether a page is of that version.
const NEXT_MARK = "the next version";
function NextVersion(copy) {
  const index = path.join(copy, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("</body>", `<!-- ${NEXT_MARK} -->\n</body>`));
  execFileSync(settings.cmake, [`-DWEB_DIR=${copy}`, `-DICON_DIR=${folder}`, `-DSOURCE_DIR=${settings.source}`,
                                `-DPROJECT_VERSION=${settings.version}`, "-P",
                                path.join(settings.source, "app_folder.cmake")]);
}
function IsNext(page) {
  return page.evaluate((m) => document.documentElement.outerHTML.includes(`<!-- ${m} -->`), NEXT_MARK);
}

// Until the page shows the next version, across the loads on the way; false if it did not in
// 30 s (as long as the other waits here allow: two loads and a worker's hand-over on a busy machine).
async function WaitForNext(page) {
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    try {
      if (await IsNext(page)) return true;
    } catch {}  // a load under way
    await page.waitForTimeout(50);
  }
  return false;
}

let replayShots = null;

test("the browser edition as an app", { timeout: 300000, concurrency: true }, async (t) => {
  replayShots = web.ReplayShots(settings);
  const browser = await web.LaunchChromium(settings);
  t.after(async () => {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  });
  const viewport = { width: 1400, height: 900 };

  await Promise.all([
    t.test("installable: the manifest, its icons at their sizes, the theme", async (st) => {
      // The installability check refuses incognito profiles: this one has a profile on disk.
      const { root } = CopyFolder("installable");
      const server = await Serve(root);
      const context = await chromium.launchPersistentContext(path.join(scratch, "profile"),
                                                             { ...web.ChromiumOptions(), viewport });
      st.after(async () => {
        await context.close();
        await server.stop();
      });
      const { page, pageErrors, consoleErrors } = await NewPage(context);
      await page.goto(server.url);
      await WaitForActiveWorker(page);
      const cdp = await context.newCDPSession(page);
      assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
      const manifest = await cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, []);
      assert.equal(manifest.url, new URL("manifest.webmanifest", server.url).href);
      const data = JSON.parse(manifest.data);
      assert.equal(data.name, "芳香族化合物");
      assert.ok(data.short_name && data.short_name.length <= 12, data.short_name);
      assert.deepEqual([data.lang, data.background_color, data.theme_color, data.categories],
                       ["ja", "#000000", "#000000", ["education"]]);
      assert.ok(["standalone", "fullscreen"].includes(data.display), data.display);
      // Relative to the folder, wherever it is put.
      for (const key of ["id", "start_url", "scope"]) {
        assert.equal(new URL(data[key], manifest.url).href, server.url, key);
      }
      assert.equal(await page.getAttribute('meta[name="theme-color"]', "content"), "#000000");

      // Each icon is a PNG of its stated size showing the ring; a maskable one keeps the ring
      // inside the circle a launcher's mask may leave (80 % of the side).
      // (The page's own policy lets it fetch nothing: each icon is looked at in a tab of its own.)
      const iconPage = await context.newPage();
      const icons = [];
      for (const icon of data.icons) {
        const src = new URL(icon.src, manifest.url).href;
        const response = await iconPage.goto(src);
        const found = await iconPage.evaluate(async () => {
          const bitmap = await createImageBitmap(await (await fetch(location.href)).blob());
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context = canvas.getContext("2d");
          context.drawImage(bitmap, 0, 0);
          const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
          let yellow = 0;
          let reach = 0;
          for (let y = 0; y < bitmap.height; ++y) {
            for (let x = 0; x < bitmap.width; ++x) {
              const i = (y * bitmap.width + x) * 4;
              if (pixels[i] + pixels[i + 1] + pixels[i + 2] === 0) continue;
              if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] < 80) ++yellow;
              const dx = Math.max(Math.abs(x - bitmap.width / 2), Math.abs(x + 1 - bitmap.width / 2));
              const dy = Math.max(Math.abs(y - bitmap.height / 2), Math.abs(y + 1 - bitmap.height / 2));
              reach = Math.max(reach, Math.hypot(dx, dy));
            }
          }
          return { sizes: `${bitmap.width}x${bitmap.height}`, yellow, reach: reach / bitmap.width };
        });
        icons.push({ ...found, src, purpose: icon.purpose, type: response.headers()["content-type"] });
      }
      for (const [i, icon] of icons.entries()) {
        assert.equal(icon.type, "image/png", icon.src);
        assert.equal(icon.sizes, data.icons[i].sizes, icon.src);
        assert.ok(icon.yellow > 100, `${icon.src} shows no ring`);
        if (icon.purpose === "maskable") assert.ok(icon.reach <= 0.4, `${icon.src} reaches ${icon.reach}`);
      }
      const sizes = icons.filter((icon) => icon.purpose === "any").map((icon) => icon.sizes);
      assert.ok(sizes.includes("192x192") && sizes.includes("512x512"), sizes.join(" "));
      assert.ok(icons.some((icon) => icon.purpose === "maskable"), "a maskable icon");
      assert.deepEqual([pageErrors, consoleErrors], [[], []]);
    }),

    t.test("offline: after one visit a reload is served by the worker, also with no network and no server", async (st) => {
      const { root } = CopyFolder("offline");
      const server = await Serve(root);
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      st.after(() => context.close());
      const { page, pageErrors, consoleErrors, responses } = await NewPage(context);
      await page.goto(server.url);
      await WaitForActiveWorker(page);
      assert.equal((await WorkerState(page)).controlled, false, "the first visit runs from the network");
      await page.reload();
      const state = await WorkerState(page);
      assert.equal(state.controlled, true);
      assert.equal(state.caches.length, 1, state.caches.join(", "));
      assert.match(state.caches[0], new RegExp(` ${server.url}$`));

      await context.setOffline(true);
      await server.stop();
      responses.length = 0;
      await page.reload();
      await AtTitlePrompt(page, "offline-title");
      // Everything the reload fetched came from the worker's cache.
      const fromNetwork = responses.filter((r) => !r.url().startsWith("data:") && !r.fromServiceWorker());
      assert.deepEqual(fromNetwork.map((r) => r.url()), []);
      assert.ok(responses.some((r) => r.url() === server.url && r.fromServiceWorker()));
      // The page's own status: nothing went wrong.
      assert.equal((await web.Status(page)).error, "");
      assert.deepEqual([pageErrors, consoleErrors], [[], []]);
    }),

    t.test("a new version of the folder: found at one visit, shown at the next, the old cache kept as the previous version", async (st) => {
      const { root, copy } = CopyFolder("update");
      const server = await Serve(root);
      st.after(() => server.stop());
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      st.after(() => context.close());
      const first = await NewPage(context);
      await first.page.goto(server.url);
      await WaitForActiveWorker(first.page);
      const old = (await WorkerState(first.page)).caches;
      assert.equal(old.length, 1);
      await first.page.close();

      NextVersion(copy);

      // The visit that finds it still runs the old version throughout, from the old cache.
      const second = await NewPage(context);
      await second.page.goto(server.url);
      assert.equal(await IsNext(second.page), false);
      assert.equal(await WaitForWaitingWorker(second.page), true, "the new version installs");
      const both = (await WorkerState(second.page)).caches;
      assert.equal(both.length, 2, both.join(", "));
      assert.ok(both.includes(old[0]));
      await second.page.close();

      // The next visit runs the new version; the old cache stays as the previous whole version.
      const third = await NewPage(context);
      await third.page.goto(server.url);
      assert.equal(await IsNext(third.page), true);
      const state = await WorkerState(third.page);
      assert.equal(state.controlled, true);
      assert.deepEqual(state.caches, both);
      await third.page.waitForFunction(() => AromaticsPage.status.presents > 0);
      for (const { pageErrors, consoleErrors } of [first, second, third]) {
        assert.deepEqual([pageErrors, consoleErrors], [[], []]);
      }
    }),

    t.test("a new version in one tab kept open: found at one reload, shown from the next; a course under way in another tab goes on", async (st) => {
      const { root, copy } = CopyFolder("reloads");
      const server = await Serve(root);
      st.after(() => server.stop());
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      st.after(() => context.close());
      const tab = await NewPage(context);
      await tab.page.goto(server.url);
      await WaitForActiveWorker(tab.page);
      await tab.page.reload();
      const old = await WorkerState(tab.page);
      assert.equal(old.controlled, true);

      // A second tab of the same version, with a course under way (SPACE left the title).
      const course = await NewPage(context);
      await course.page.goto(server.url);
      await web.WaitForKeyWait(course.page);
      await course.page.keyboard.press("Space");
      await course.page.waitForFunction(() => AromaticsPage.status.courseInProgress);
      let courseLoads = 0;
      course.page.on("framenavigated", (frame) => { if (frame === course.page.mainFrame()) ++courseLoads; });

      NextVersion(copy);
      // The reload that finds it runs the old version.
      await tab.page.reload();
      assert.equal(await IsNext(tab.page), false);
      assert.equal(await WaitForWaitingWorker(tab.page), true, "the new version installs");
      // The next reload: the new version takes over before any course begins, and the page
      // loads again as that version, once, from its cache alone.
      // On the way it asks for nothing but the page: a request that reaches the old worker while
      // the browser stops it for the new one starts it again and holds the new one back.
      let tabLoads = 0;
      tab.page.on("framenavigated", (frame) => { if (frame === tab.page.mainFrame()) ++tabLoads; });
      const requests = [];
      tab.page.on("request", (request) => {
        if (!request.url().startsWith("data:")) requests.push(request.url());
      });
      await tab.page.reload();
      if (!(await WaitForNext(tab.page))) {
        assert.fail(`the tab shows the new version (after ${tabLoads} loads: ` +
                    `${JSON.stringify(await WorkerState(tab.page))})`);
      }
      await tab.page.waitForFunction(() => AromaticsPage.status.presents > 0);
      const state = await WorkerState(tab.page);
      assert.equal(state.controlled, true);
      assert.equal(state.waiting, false);
      // The new version's cache, and the old one kept as the previous version.
      assert.equal(state.caches.length, 2, state.caches.join(", "));
      assert.ok(state.caches.includes(old.caches[0]), state.caches.join(", "));
      await tab.page.waitForTimeout(500);
      assert.equal(tabLoads, 2, "the reload and the page's own load as the new version");
      assert.deepEqual(requests, [server.url, server.url]);

      // The course in the other tab was not interrupted: the same page, still under way.
      await course.page.waitForTimeout(500);
      assert.equal(courseLoads, 0, "the tab with a course under way was loaded again");
      assert.equal(await IsNext(course.page), false);
      const status = await web.Status(course.page);
      assert.deepEqual([status.courseInProgress, status.runs, status.ended], [true, 1, false]);
      for (const { pageErrors, consoleErrors } of [tab, course]) {
        assert.deepEqual([pageErrors, consoleErrors], [[], []]);
      }
    }),

    t.test("installed on a home screen: back at the front it takes a new version, unless a course is under way", async (st) => {
      const { root, copy } = CopyFolder("resumed");
      const server = await Serve(root);
      st.after(() => server.stop());
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      st.after(() => context.close());
      // As iOS says of an app started from the home screen.
      await context.addInitScript(() => Object.defineProperty(navigator, "standalone", { get: () => true }));
      const app = await NewPage(context);
      await app.page.goto(server.url);
      await WaitForActiveWorker(app.page);
      await app.page.reload();
      assert.equal((await WorkerState(app.page)).controlled, true);
      NextVersion(copy);
      // The system brings the app back to the front without loading it.
      const backAtTheFront = () => app.page.evaluate(() => {
        document.dispatchEvent(new Event("visibilitychange"));
        return AromaticsPage.status.updateChecks || 0;
      });
      // With a course under way it stays as it is.
      await web.WaitForKeyWait(app.page);
      await app.page.keyboard.press("Space");
      await app.page.waitForFunction(() => AromaticsPage.status.courseInProgress);
      assert.equal(await backAtTheFront(), 0);
      await app.page.waitForTimeout(1000);
      assert.equal(await IsNext(app.page), false);
      // Once the program has ended (f·1, Y), it looks, and takes the new version as a load would.
      await web.WaitForKeyWait(app.page);
      await app.page.keyboard.press("F1");
      await web.WaitForKeyWait(app.page);
      await app.page.keyboard.press("KeyY");
      await app.page.waitForFunction(() => AromaticsPage.status.ended);
      assert.equal(await backAtTheFront(), 1);
      assert.equal(await WaitForNext(app.page), true, "the app shows the new version");
      assert.deepEqual([app.pageErrors, app.consoleErrors], [[], []]);
    }),

    t.test("over plain http from another machine: the version line says HTTPS is needed", async (st) => {
      const { root } = CopyFolder("insecure");
      const server = await Serve(root);
      st.after(() => server.stop());
      // A school's server by name, reached over http: not a secure context.
      const insecure = await chromium.launch({ ...web.ChromiumOptions(),
        args: [...web.ChromiumOptions().args, `--host-resolver-rules=MAP school.example 127.0.0.1`] });
      st.after(() => insecure.close());
      const page = await insecure.newPage({ viewport });
      await page.goto(server.url.replace("127.0.0.1", "school.example"));
      await page.waitForFunction(() => AromaticsPage.status.offline === "insecure");
      assert.match(await page.textContent("#offline"), /HTTPS/);
      assert.equal(await page.evaluate(() => window.isSecureContext), false);
    }),

    t.test("index.html alone, copied elsewhere and opened from disk", async (st) => {
      const dir = path.join(scratch, "alone");
      fs.mkdirSync(dir);
      fs.copyFileSync(settings.page, path.join(dir, "index.html"));
      const url = pathToFileURL(path.join(dir, "index.html")).href;
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      st.after(() => context.close());
      const { page, pageErrors, consoleErrors, responses } = await NewPage(context);
      await page.goto(url);
      await AtTitlePrompt(page, "alone-title");
      assert.deepEqual(responses.map((r) => r.url()).filter((u) => !u.startsWith("data:")), [url]);
      assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
      assert.deepEqual([pageErrors, consoleErrors], [[], []]);
    }),

    // Servers and storage that do not do their part: the page runs all the same, from the
    // network, and keeps no cache. What the browser itself reports on the console is expected
    // (`reported`); no fault is the page's.
    ...[
      { name: "a server that sends every file but the page as application/octet-stream",
        serve: async (root) => {
          const server = await web.ServeDirectory(path.join(root, "drill"),
            (name) => name.endsWith(".html") ? "text/html; charset=utf-8" : "application/octet-stream");
          const origin = `http://127.0.0.1:${server.port}`;
          return { url: `${origin}/`, origin, stop: () => server.close() };
        },
        reported: /unsupported MIME type/ },
      { name: "a folder with the page alone: no manifest, no worker, no icons",
        leave: ["manifest.webmanifest", "service-worker.js", "icon-192.png", "icon-512.png", "icon-maskable-512.png"],
        reported: /status of 404|bad HTTP response code \(404\)/ },
      { name: "a worker that cannot install: a file is not the one it lists",
        change: "icon-512.png" },
      { name: "a storage quota that refuses the cache", quota: 64 * 1024 },
    ].map((c) => t.test(`bad input: ${c.name}`, async (st) => {
      const slug = c.name.replace(/[^a-z]+/g, "-").slice(0, 40);
      const { root, copy } = CopyFolder(slug, c.leave);
      if (c.change) fs.appendFileSync(path.join(copy, c.change), "\n");
      const server = await (c.serve || Serve)(root);
      st.after(() => server.stop());
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      st.after(() => context.close());
      const { page, pageErrors, consoleErrors } = await NewPage(context);
      if (c.quota) {
        const cdp = await context.newCDPSession(page);
        await cdp.send("Storage.overrideQuotaForOrigin", { origin: server.origin, quotaSize: c.quota });
      }
      await page.goto(server.url);
      await AtTitlePrompt(page, `bad-${slug}`);
      if (!c.leave) await WaitForFailedInstall(page);
      assert.deepEqual((await WorkerState(page)).caches, []);
      // A reload comes from the network again (and tries the worker again).
      await page.reload();
      await page.waitForFunction(() => AromaticsPage.status.presents > 0);
      assert.equal((await WorkerState(page)).controlled, false);
      assert.equal((await web.Status(page)).error, "");
      assert.deepEqual(pageErrors, []);
      const unexpected = consoleErrors.filter((e) => !(c.reported && c.reported.test(e)));
      assert.deepEqual(unexpected, []);
    })),
  ]);
});
