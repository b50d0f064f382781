// The browser edition's main paths in one engine (--engine chromium | webkit | gecko), written once
// over the driver of engines.js: loading with no page error, a whole course on a fixed clock and
// one problem by the key pad (pointer, and touch where the engine gives it) against the headless
// replay's shots, the leave guard and the quit question on Back, the page under the policy of
// engines that do not know 'wasm-unsafe-eval', the failure screen, the hidden tab, the offline
// copy with its version line, and the offline copy mending itself (an entry lost, the page cut in
// half, the network down as well).
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const web = require("./web_support");
const engines = require("./engines");

// --engine NAME --page build/web/index.html --replay --keys (one problem) --course (a whole
// course) --key-codes --shots, and --cmake --source --version to build a next version of a folder.
const settings = web.SettingsFromArgs(process.argv.slice(2));
const engineName = settings.engine;
const shots = path.join(settings.shots, engineName);
fs.mkdirSync(shots, { recursive: true });
const folder = path.dirname(settings.page);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), `aromatics-${engineName}-`));

// What every test page runs first: the faults it reports (errors, refused rules of its policy,
// the console's errors) noted, and a wall clock the tests can fix (timers run on).
const WATCH = `<script>
(() => {
  const errors = [];
  const test = { errors, fixed: null };
  window.aromaticsTest = test;
  addEventListener("error", (e) => errors.push(String(e.message || e)));
  addEventListener("unhandledrejection", (e) => errors.push(String(e.reason)));
  document.addEventListener("securitypolicyviolation", (e) => errors.push("refused " + e.violatedDirective));
  const consoleError = console.error.bind(console);
  console.error = (...parts) => { errors.push(parts.join(" ")); consoleError(...parts); };
  const now = Date.now;
  Date.now = () => (test.fixed === null ? now.call(Date) : test.fixed);
})();
</script>`;

const CONTENT_TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                        ".webmanifest": "application/manifest+json", ".png": "image/png" };

// Serves a folder on the loopback: `watch` puts the test script into every page, `page` changes
// the page's text, `typeOf` chooses the content types, `change` the bytes of other files (a
// filter on the way). `stop` ends it at once, open connections too: the network is down.
async function Serve(dir, { watch = false, page = (html) => html, typeOf, change } = {}) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "");
    if (name === "" || name.endsWith("/")) name += "index.html";
    if (name === "blank.html") return response.writeHead(200, { "Content-Type": "text/html" }).end("<title>blank</title>");
    fs.readFile(path.join(dir, path.basename(name)), (error, data) => {
      if (error) return response.writeHead(404).end();
      if (name.endsWith(".html")) {
        let html = page(data.toString("utf8"));
        if (watch) html = html.replace("<head>", `<head>\n${WATCH}`);
        data = Buffer.from(html, "utf8");
      } else if (change) {
        data = change(name, data);
      }
      const type = typeOf ? typeOf(name) : CONTENT_TYPES[path.extname(name)] || "application/octet-stream";
      response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-cache" }).end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin, url: `${origin}/`,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// A copy of the build's folder.
function CopyFolder(name) {
  const copy = path.join(scratch, name);
  fs.mkdirSync(copy, { recursive: true });
  for (const file of fs.readdirSync(folder)) fs.copyFileSync(path.join(folder, file), path.join(copy, file));
  return copy;
}

// The headless replay of a key script; its shots by name.
function Replay(script, name) {
  const dir = path.join(shots, `replay-${name}`);
  fs.rmSync(dir, { recursive: true, force: true });
  execFileSync(settings.replay, [script, dir], { stdio: "inherit" });
  return (shot) => path.join(dir, `${shot}.png`);
}

function WaitForKeyWait(page, timeout = 90000) {
  return page.waitFor(() => {
    const s = AromaticsPage.status;
    return s.inKeyWait && s.keyWaitAfter === s.pushed;
  }, undefined, { timeout });
}

// The canvas as the window shows it against the replay's shot, taken again for up to two blink
// periods until it matches (and shown at a whole scale).
async function Shot(page, expected, name) {
  let result = null;
  for (let attempt = 0; attempt < 24; ++attempt) {
    const at = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      const ratio = window.devicePixelRatio;
      return { x: Math.round(r.x * ratio), y: Math.round(r.y * ratio), scale: Math.round(r.width * ratio / 640),
               sharp: Boolean(AromaticsPage.status.picture && AromaticsPage.status.picture.sharp) };
    });
    // The layout may still be settling (the pad just shown, the version line just changed).
    if (at.sharp) {
      result = { equal: false, detail: "the test wants a whole scale, the page shows the sharp fitting size" };
      await engines.Sleep(150);
      continue;
    }
    const png = await page.screenshot();
    fs.writeFileSync(path.join(shots, `${name}.png`), png);
    result = web.ComparePng(png, expected, at);
    if (result.equal) return;
    await engines.Sleep(150);
  }
  assert.fail(`${name}: ${result.detail}`);
}

// A key script played in the page (each `tap` by `tap`), every shot against the replay's.
async function Play(page, script, shotOf, prefix, tap, until = null) {
  const compared = [];
  for (const step of web.ReadKeyScript(script)) {
    if (step.verb === "wait") {
      await WaitForKeyWait(page);
    } else if (step.verb === "clock") {
      await page.evaluate((ms) => { window.aromaticsTest.fixed = ms; }, web.UtcTime(step.arg).getTime());
    } else if (step.verb === "tap") {
      await tap(step.arg);
    } else if (step.verb === "shot") {
      await Shot(page, shotOf(step.arg), prefix + step.arg);
      compared.push(step.arg);
      if (step.arg === until) return compared;
    }
  }
  return compared;
}

const KeyTap = (page) => (name) => engines.Press(page, web.CodeFor(name));

// A pad key's centre in CSS pixels.
function PadKeyCentre(page, name) {
  return page.evaluate((code) => {
    const r = document.querySelector(`#pad button[data-code="${code}"]`).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, width: r.width };
  }, web.CodeFor(name));
}

// A button of the page's bar scrolled into the window (where the bar makes way for the picture,
// it stands below the window), its centre in CSS pixels and whether it is shown.
function ButtonCentre(page, id) {
  return page.evaluate((id) => {
    const button = document.getElementById(id);
    button.scrollIntoView({ block: "nearest" });
    const r = button.getBoundingClientRect();
    return { shown: r.width > 0, x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, id);
}

async function NoErrors(page) {
  assert.deepEqual(await page.evaluate(() => window.aromaticsTest.errors), []);
  assert.equal(await page.evaluate(() => AromaticsPage.status.error), "");
}

const Sha256 = (buffer) => crypto.createHash("sha256").update(buffer).digest("hex");

// The newest cache's copy of a folder's file: its digest, or "" when it is missing.
function CachedDigest(page, url) {
  return page.evaluate(async (address) => {
    const names = (await caches.keys()).filter((n) => n.startsWith("aromatics "));
    const cache = await caches.open(names[names.length - 1]);
    const stored = await cache.match(address);
    if (!stored) return "";
    const digest = await crypto.subtle.digest("SHA-256", await stored.arrayBuffer());
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
  }, url);
}

// The page's service worker active, its copy made, and this page served by it.
async function MadeOffline(page) {
  await page.waitFor(() => AromaticsPage.status.offline === "ready", undefined, { timeout: 30000 });
  await page.reload();
  await page.waitFor(() => navigator.serviceWorker.controller !== null &&
                           AromaticsPage.status.offline === "ready", undefined, { timeout: 30000 });
}

test(`the browser edition in ${engineName}`, { timeout: 600000, concurrency: true }, async (t) => {
  const engine = await engines.Launch(engineName);
  const can = engine.can;
  const watched = await Serve(folder, { watch: true });
  const problem = Replay(settings.keys, "problem");
  // The program draws each problem from the clock, which runs on in the replay with virtual time
  // and stands still in the page: the course's clock is set again before each problem is drawn
  // (once the title waits, and before each RETURN), so that both read the same time there.
  const courseScript = path.join(scratch, "course.keys");
  const lines = fs.readFileSync(settings.course, "utf8").split("\n");
  const clock = lines.find((line) => /^clock\s/i.test(line));
  assert.ok(clock, "the course sets its clock");
  const steps = [];
  for (const line of lines) {
    if (line === clock) continue;
    if (/^tap\s+(space|return)\b/i.test(line)) steps.push(clock);
    steps.push(line);
  }
  fs.writeFileSync(courseScript, steps.join("\n"));
  const course = Replay(courseScript, "course");
  t.after(async () => {
    await engine.close();
    await watched.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  });
  // Opens a page of the engine for the test and closes it after.
  const Open = async (st, options) => {
    const page = await engine.newPage(options);
    st.after(() => page.close());
    return page;
  };

  await Promise.all([
    t.test("a whole course on a fixed clock: no page error, every shot the replay's", async (st) => {
      // Wide enough that the picture stays at twice its size beside the result card at the end.
      const page = await Open(st, { width: 1760, height: 900 });
      await page.goto(watched.url);
      const compared = await Play(page, courseScript, course, "course-", KeyTap(page));
      assert.equal(compared.length, 22);
      await page.waitFor(() => AromaticsPage.status.ended);
      await NoErrors(page);
    }),

    t.test("one problem by the key pad, clicked with the mouse", async (st) => {
      const page = await Open(st, { width: 780, height: 720 });
      await page.goto(watched.url);
      await WaitForKeyWait(page);
      const toggle = await ButtonCentre(page, "toggle-pad");
      await page.click(toggle.x, toggle.y);
      await page.waitFor(() => AromaticsPage.status.pad);
      await page.evaluate(() => window.scrollTo(0, 0));
      const compared = await Play(page, settings.keys, problem, "pad-mouse-", async (name) => {
        const at = await PadKeyCentre(page, name);
        await page.click(at.x, at.y);
      });
      assert.deepEqual(compared, ["title", "exercise", "correct", "quit", "resumed"]);
      await page.waitFor(() => AromaticsPage.status.ended);
      await NoErrors(page);
    }),

    t.test("one problem by the key pad, touched", { skip: !can.touch && `${engineName}'s driver gives no touch input` },
      async (st) => {
        const page = await Open(st, { width: 780, height: 720, touch: true });
        await page.goto(watched.url);
        await WaitForKeyWait(page);
        await page.evaluate(() => { if (!AromaticsPage.status.pad) document.getElementById("toggle-pad").click(); });
        const compared = await Play(page, settings.keys, problem, "pad-touch-", async (name) => {
          const at = await PadKeyCentre(page, name);
          await page.touchTap(at.x, at.y);
        });
        assert.deepEqual(compared, ["title", "exercise", "correct", "quit", "resumed"]);
        await NoErrors(page);
      }),

    t.test("leaving during a course asks first", { skip: !can.beforeunload &&
      `${engineName}'s driver answers the leave question itself` }, async (st) => {
      const page = await engine.newPage();
      await page.goto(watched.url);
      await WaitForKeyWait(page);
      await engines.Press(page, "Space");
      await page.waitFor(() => AromaticsPage.status.courseInProgress);
      assert.equal(await page.closeAsks(), true);
      void st;
    }),

    t.test("without beforeunload (iOS): Back during a course asks the drill's quit question; N stays, Y leaves",
      async (st) => {
        const server = await Serve(folder, { watch: true, page: (html) => html.replace("<head>",
          "<head>\n<script>delete Window.prototype.onbeforeunload; delete window.onbeforeunload;</script>") });
        st.after(() => server.stop());
        const page = await Open(st);
        await page.goto(`${server.origin}/blank.html`);
        await page.goto(server.url);
        const played = await Play(page, settings.keys, problem, "back-", KeyTap(page), "correct");
        assert.deepEqual(played, ["title", "exercise", "correct"]);
        // The page was told it runs where leaving cannot ask first.
        assert.equal(await page.evaluate(() => AromaticsPage.status.leaveGuard), "history");
        await page.back();
        await Shot(page, problem("quit"), "back-quit");
        await engines.Press(page, "KeyN");
        await Shot(page, problem("resumed"), "back-resumed");
        assert.equal(await page.evaluate(() => location.pathname), "/");
        await page.back();
        await Shot(page, problem("quit"), "back-quit-again");
        await engines.Press(page, "KeyY");
        await page.waitFor(() => location.pathname === "/blank.html", undefined, { timeout: 10000 });
      }),

    // The 全画面 button: the standard call, the prefixed one where only that exists (Safari before
    // 16.4), hidden where there is none (the iPhone).
    ...[
      { name: "only the prefixed call", shown: true, calls: ["webkitRequestFullscreen"],
        setUp: `delete Element.prototype.requestFullscreen; delete Document.prototype.exitFullscreen;
                Element.prototype.webkitRequestFullscreen = function () { window.fullScreenCalls.push("webkitRequestFullscreen"); };
                Document.prototype.webkitExitFullscreen = function () { window.fullScreenCalls.push("webkitExitFullscreen"); };` },
      { name: "no full screen at all", shown: false, calls: [],
        setUp: `for (const name of ["requestFullscreen", "webkitRequestFullscreen"]) delete Element.prototype[name];
                for (const name of ["exitFullscreen", "webkitExitFullscreen"]) delete Document.prototype[name];` },
    ].map((c) => t.test(`the full-screen button with ${c.name}`, async (st) => {
      const server = await Serve(folder, { watch: true, page: (html) => html.replace("<head>",
        `<head>\n<script>window.fullScreenCalls = []; ${c.setUp}</script>`) });
      st.after(() => server.stop());
      const page = await Open(st);
      await page.goto(server.url);
      await WaitForKeyWait(page);
      const button = await ButtonCentre(page, "full-screen");
      assert.equal(button.shown, c.shown);
      if (button.shown) await page.click(button.x, button.y);
      assert.deepEqual(await page.evaluate(() => window.fullScreenCalls), c.calls);
      await NoErrors(page);
    })),

    t.test("under the policy of engines without 'wasm-unsafe-eval' the program starts", async (st) => {
      const server = await Serve(folder, { watch: true,
        page: (html) => html.replace(/(script-src[^;"]*) 'wasm-unsafe-eval'/, "$1") });
      st.after(() => server.stop());
      const page = await Open(st);
      await page.goto(server.url);
      assert.equal(await page.evaluate(() => document.querySelector("meta[http-equiv]").content.includes("wasm-unsafe-eval")), false);
      assert.equal(await page.evaluate(() => document.querySelector("meta[http-equiv]").content.includes("'unsafe-eval'")), true);
      await WaitForKeyWait(page);
      await Shot(page, problem("title"), "old-policy-title");
      await NoErrors(page);
    }),

    t.test("a program that cannot start: the failure screen says so in Japanese, the engine's words under details",
      async (st) => {
        const server = await Serve(folder, { page: (html) => html.replace(/(script-src[^;"]*) 'unsafe-eval' 'wasm-unsafe-eval'/, "$1") });
        st.after(() => server.stop());
        const page = await Open(st);
        await page.goto(server.url);
        await page.waitFor(() => AromaticsPage.status.ended);
        const screen = await page.evaluate(() => {
          const box = document.getElementById("failed");
          const visible = (e) => Boolean(e && e.getClientRects().length && !e.closest("[hidden]"));
          return { shown: visible(box), text: box.innerText, details: box.querySelector("details").textContent,
                   reload: visible(box.querySelector("button")), ended: visible(document.getElementById("ended")) };
        });
        assert.equal(screen.shown, true);
        assert.equal(screen.ended, false, "the screen of a program that ended normally");
        assert.match(screen.text, /このブラウザでは/);
        assert.match(screen.text, /Safari/);
        assert.match(screen.details, /WebAssembly|wasm|eval/i);
        assert.equal(screen.reload, false, "a reload cannot help");
        await page.screenshot().then((png) => fs.writeFileSync(path.join(shots, "failed.png"), png));
      }),

    t.test("the opening in a hidden tab, then shown: nothing drawn while hidden, then the title at once",
      async (st) => {
        const server = await Serve(folder, { watch: true, page: (html) => html.replace("<head>", `<head>
<script>
(() => {
  let hidden = true;
  Object.defineProperty(document, "visibilityState", { get: () => (hidden ? "hidden" : "visible") });
  Object.defineProperty(document, "hidden", { get: () => hidden });
  window.showPage = () => { hidden = false; document.dispatchEvent(new Event("visibilitychange")); };
})();
</script>`) });
        st.after(() => server.stop());
        const page = await Open(st);
        await page.goto(server.url);
        await WaitForKeyWait(page);
        const before = await page.evaluate(() => ({ ...AromaticsPage.status }));
        assert.equal(before.draws, 0, "drawn while the page was hidden");
        assert.ok(before.presents > 100, `${before.presents} presents`);
        await page.evaluate(() => window.showPage());
        await Shot(page, problem("title"), "hidden-then-shown-title");
        await NoErrors(page);
      }),

    t.test("offline: after one visit the version line says so, and a reload with the server gone shows the title",
      async (st) => {
        const server = await Serve(CopyFolder("offline"));
        let stopped = false;
        st.after(() => !stopped && server.stop());
        const page = await Open(st);
        await page.goto(server.url);
        await MadeOffline(page);
        assert.equal(await page.evaluate(() => document.getElementById("offline").textContent), "オフラインでも使えます");
        assert.match(await page.evaluate(() => document.getElementById("version").textContent), /バージョン \d+\.\d+\.\d+/);
        await server.stop();
        stopped = true;
        await page.reload();
        await WaitForKeyWait(page);
        await Shot(page, problem("title"), "offline-title");
      }),

    // Web spaces that keep the offline copy from being made: the version line says why.
    ...[
      { name: "scripts sent as application/octet-stream", state: "type", text: /JavaScript/,
        serve: { typeOf: (name) => (name.endsWith(".html") ? "text/html; charset=utf-8" : "application/octet-stream") } },
      { name: "a filter that changes the manifest's bytes", state: "changed", text: /書き換え/,
        serve: { change: (name, data) => (name.endsWith(".webmanifest") ? Buffer.concat([data, Buffer.from(" ")]) : data) } },
    ].map((c) => t.test(`the version line: ${c.name}`, async (st) => {
      const server = await Serve(folder, c.serve);
      st.after(() => server.stop());
      const page = await Open(st);
      await page.goto(server.url);
      await page.waitFor((state) => AromaticsPage.status.offline === state, c.state, { timeout: 30000 });
      assert.match(await page.evaluate(() => document.getElementById("offline").textContent), c.text);
      await WaitForKeyWait(page);
    })),

    // The offline copy mends itself: each fault, then a reload online, then one offline.
    ...[
      { name: "the page lost from the cache", fault: "lose" },
      { name: "the cached page cut in half", fault: "cut" },
    ].map((c) => t.test(`the offline copy mends itself: ${c.name}`, async (st) => {
      const copy = CopyFolder(`mend-${c.fault}`);
      const digest = Sha256(fs.readFileSync(path.join(copy, "index.html")));
      let server = await Serve(copy);
      st.after(() => server && server.stop());
      const page = await Open(st);
      await page.goto(server.url);
      await MadeOffline(page);
      const index = `${server.url}index.html`;
      assert.equal(await CachedDigest(page, index), digest);
      await Damage(page, index, c.fault);
      assert.notEqual(await CachedDigest(page, index), digest);
      await page.reload();
      await WaitForKeyWait(page);
      assert.equal(await CachedDigest(page, index), digest, "the cached page is mended");
      await server.stop();
      server = null;
      await page.reload();
      await WaitForKeyWait(page);
      await Shot(page, problem("title"), `mend-${c.fault}-offline-title`);
    })),

    t.test("the offline copy mends itself: the page cut in half with the network down, the previous version serves",
      async (st) => {
        const copy = CopyFolder("mend-down");
        let server = await Serve(copy);
        st.after(() => server && server.stop());
        const page = await Open(st);
        await page.goto(server.url);
        await MadeOffline(page);
        NextVersion(copy);
        // The next version installs at one load and takes over at the next (which loads again).
        await page.reload();
        await page.waitFor(async () => Boolean((await navigator.serviceWorker.getRegistration()).waiting),
                           undefined, { timeout: 30000 });
        await page.reload();
        await page.waitFor(() => document.documentElement.outerHTML.includes("<!-- the next version -->") &&
                                 navigator.serviceWorker.controller !== null, undefined, { timeout: 60000 });
        const kept = await page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith("aromatics ")));
        assert.equal(kept.length, 2, `the previous version is kept: ${kept.join(", ")}`);
        await Damage(page, `${server.url}index.html`, "cut");
        await server.stop();
        server = null;
        await page.reload();
        await WaitForKeyWait(page);
        assert.equal(await page.evaluate(() => document.documentElement.outerHTML.includes("<!-- the next version -->")), false,
                     "the previous version's page");
        await Shot(page, problem("title"), "mend-down-offline-title");
      }),
  ]);
});

// Damages the newest cache's copy of `address`: "lose" deletes it, "cut" keeps half of it.
function Damage(page, address, fault) {
  return page.evaluate(async ({ address, fault }) => {
    const names = (await caches.keys()).filter((n) => n.startsWith("aromatics "));
    const cache = await caches.open(names[names.length - 1]);
    if (fault === "lose") return cache.delete(address);
    const stored = await cache.match(address);
    const body = await stored.arrayBuffer();
    return cache.put(address, new Response(body.slice(0, body.byteLength >> 1),
                                           { headers: { "Content-Type": stored.headers.get("Content-Type") } }));
  }, { address, fault });
}

// The next build of the folder at `copy`: a changed page, and the folder completed again by the
// build's own step.
function NextVersion(copy) {
  const index = path.join(copy, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("</body>", "<!-- the next version -->\n</body>"));
  execFileSync(settings.cmake, [`-DWEB_DIR=${copy}`, `-DICON_DIR=${folder}`, `-DSOURCE_DIR=${settings.source}`,
                                `-DPROJECT_VERSION=${settings.version}`, "-P",
                                path.join(settings.source, "app_folder.cmake")]);
}
