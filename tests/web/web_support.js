// What the browser tests and the browser benchmark share: chromium, a static server on a free
// port, the page's status, key scripts, and canvas shots compared with the headless replay's.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { chromium } = require("playwright-core");
const { PNG } = require("pngjs");

// --page FILE --replay PROGRAM --keys SCRIPT --key-codes FILE --shots DIR, and
// AROMATICS_CHROMIUM. The key codes (the PC key of every key script name) are written from the PC
// key table by the native build.
function SettingsFromArgs(args) {
  const settings = {};
  for (let i = 0; i + 1 < args.length; i += 2) settings[args[i].replace(/^--/, "")] = args[i + 1];
  for (const name of ["page"]) {
    if (!settings[name]) throw new Error(`missing --${name}`);
  }
  if (settings.shots) fs.mkdirSync(settings.shots, { recursive: true });
  if (settings["key-codes"]) keyCodes = JSON.parse(fs.readFileSync(settings["key-codes"], "utf8"));
  settings.chromium = process.env.AROMATICS_CHROMIUM || FindOnPath("chromium");
  return settings;
}

function FindOnPath(program) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error(`${program} not found on PATH (set AROMATICS_CHROMIUM)`);
}

// How Debian's chromium is started: headless, with nothing that phones home. The sandbox needs
// an ordinary user.
function ChromiumOptions(chromium_path = process.env.AROMATICS_CHROMIUM || FindOnPath("chromium")) {
  const root = process.getuid?.() === 0;
  return {
    executablePath: chromium_path,
    headless: true,
    chromiumSandbox: !root,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  };
}

function LaunchChromium(settings) {
  return chromium.launch(ChromiumOptions(settings.chromium));
}

const CONTENT_TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                        ".webmanifest": "application/manifest+json", ".png": "image/png" };

// Serves the files of one directory on 127.0.0.1 at a port the system chooses, each with the
// content type `typeOf` gives its name (by default the right one).
function ServeDirectory(dir, typeOf = (name) => CONTENT_TYPES[path.extname(name)] || "application/octet-stream") {
  const server = http.createServer((request, response) => {
    const name = path.basename(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = path.join(dir, name || "index.html");
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": typeOf(path.basename(file)) }).end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      server.port = server.address().port;
      resolve(server);
    });
  });
}

// A fresh browser context (nothing shared with other pages) on the page; every request and
// every error the page reports are noted.
// With `clock`, the page runs on playwright's clock from its first moment (timers in real time),
// so that a key script's `clock` can later fix the wall clock without disturbing the timers.
// `device` adds to the context's options (deviceScaleFactor, hasTouch, isMobile …); `init`, a
// function, runs in the page before any of its own scripts.
async function OpenPage(browser, url, viewport, clock, device = {}, init = null) {
  const context = await browser.newContext({ viewport, timezoneId: "UTC", deviceScaleFactor: 1,
                                             ...device });
  const page = await context.newPage();
  if (clock) await page.clock.install({ time: UtcTime(clock) });
  if (init) await page.addInitScript(init);
  const requests = [];
  const errors = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => errors.push(error.message));
  // A refused load (the page's content security policy) or a fault shows as a console error.
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.goto(url);
  return { page, requests, errors, context };
}

function Status(page) {
  return page.evaluate(() => ({ ...AromaticsPage.status }));
}

// Until the program waits for a key, having taken every key event sent so far (the `wait` of a
// key script).
async function WaitForKeyWait(page, timeout = 60000) {
  await page.waitForFunction(() => {
    const s = AromaticsPage.status;
    return s.inKeyWait && s.keyWaitAfter === s.pushed;
  }, null, { timeout, polling: 10 });
}

// The steps of a key script: { verb, arg } with comments and blank lines left out.
function ReadKeyScript(file) {
  return fs.readFileSync(file, "utf8").split("\n")
    .map((line) => line.replace(/#.*/, "").trim())
    .filter((line) => line)
    .map((line) => {
      const [verb, ...rest] = line.split(/\s+/);
      return { verb: verb.toLowerCase(), arg: rest.join(" ") };
    });
}

let keyCodes = null;

// A key script's key name as the PC key the browser sends.
function CodeFor(name) {
  if (!keyCodes) throw new Error("no key codes (--key-codes FILE)");
  const code = keyCodes[name.toLowerCase()];
  if (!code) throw new Error(`no PC key for ${name}`);
  return code;
}

// HH:MM:SS today, in the page's time zone (UTC), as a time stamp.
function UtcTime(hhmmss) {
  const [h, m, s] = hhmmss.split(":").map(Number);
  return new Date(Date.UTC(2026, 0, 5, h, m, s));
}

// The headless replay run once on the key script (the suite's own unless told), into the shot
// folder's `folder`; the shots it wrote, by name, and that folder.
function ReplayShots(settings, script = settings.keys, folder = "replay") {
  const dir = path.join(settings.shots, folder);
  fs.rmSync(dir, { recursive: true, force: true });
  execFileSync(settings.replay, [script, dir], { stdio: "inherit" });
  return { pngOf: (name) => path.join(dir, `${name}.png`), dir };
}

// Compares the canvas in a screenshot of the window (PNG bytes `actualPng`; the canvas's top
// left corner at device pixel `at`, each of its pixels `at.scale` device pixels wide and high)
// with the 640 × 400 picture in `expectedFile`, in every pixel. `area` limits it to screen rows
// y .. y + height - 1. A picture at a fractional scale (`at.sharp`, `at.width` × `at.height`
// device pixels) is compared where each screen pixel has its centre. Every engine's shots are
// compared here, decoded the same way.
function ComparePng(actualPng, expectedFile, at, area) {
  const a = PNG.sync.read(actualPng);
  const e = PNG.sync.read(fs.readFileSync(expectedFile));
  const top = area ? area.y : 0;
  const bottom = area ? area.y + area.height : e.height;
  const differ = (i, j) => a.data[i] !== e.data[j] || a.data[i + 1] !== e.data[j + 1] || a.data[i + 2] !== e.data[j + 2];
  if (at.sharp) {
    if (at.x < 0 || at.y < 0 || at.x + at.width > a.width || at.y + at.height > a.height) {
      return { equal: false, detail: `the picture at (${at.x}, ${at.y}) is not wholly in the ${a.width} × ${a.height} shot` };
    }
    // A sharp picture at least the screen's size, read where each screen pixel has its centre,
    // is the screen exactly (so every one-pixel stroke keeps pixels of its own colour); a
    // smaller one shows in each pixel the first screen pixel whose centre it holds.
    const centre = (i, size, pictureSize) => Math.floor(((2 * i + 1) * pictureSize) / (2 * size));
    const firstCentreIn = (d, size, pictureSize) => Math.ceil((2 * d * size - pictureSize) / (2 * pictureSize));
    const reads = [];
    if (at.width >= e.width && at.height >= e.height) {
      for (let y = top; y < bottom; ++y) {
        for (let x = 0; x < e.width; ++x) reads.push([x, y, centre(x, e.width, at.width), centre(y, e.height, at.height)]);
      }
    } else {
      for (let dy = 0; dy < at.height; ++dy) {
        const y = firstCentreIn(dy, e.height, at.height);
        if (y < top || y >= bottom) continue;
        for (let dx = 0; dx < at.width; ++dx) reads.push([firstCentreIn(dx, e.width, at.width), y, dx, dy]);
      }
    }
    let differing = 0, first = "";
    for (const [x, y, dx, dy] of reads) {
      const i = ((at.y + dy) * a.width + at.x + dx) * 4;
      const j = (y * e.width + x) * 4;
      if (differ(i, j)) {
        if (!differing) first = `first at (${x}, ${y}): ${[...a.data.subarray(i, i + 3)].join(",")} for ${[...e.data.subarray(j, j + 3)].join(",")}`;
        ++differing;
      }
    }
    const sx = at.width / e.width;
    return { equal: differing === 0, scale: sx,
             detail: differing ? `${differing} of ${reads.length} reads differ at scale ${sx.toFixed(3)}, ${first}`
                               : `${reads.length} reads equal at scale ${sx.toFixed(3)}` };
  }
  const scale = at.scale;
  if (at.x < 0 || at.y < 0 || at.x + e.width * scale > a.width || at.y + e.height * scale > a.height) {
    return { equal: false, detail: `the canvas at (${at.x}, ${at.y}) × ${scale} is not wholly in the ${a.width} × ${a.height} shot` };
  }
  let differing = 0;
  let first = "";
  for (let y = top * scale; y < bottom * scale; ++y) {
    for (let x = 0; x < e.width * scale; ++x) {
      const i = ((at.y + y) * a.width + at.x + x) * 4;
      const j = (Math.floor(y / scale) * e.width + Math.floor(x / scale)) * 4;
      if (differ(i, j)) {
        if (!differing) first = `first at (${Math.floor(x / scale)}, ${Math.floor(y / scale)})`;
        ++differing;
      }
    }
  }
  return { equal: differing === 0, scale,
           detail: differing ? `${differing} pixels differ at scale ${scale}, ${first}` : "equal" };
}

// The canvas as the window shows it, in device pixels: a screenshot of the whole window, saved as
// DIR/NAME.png, compared with the expected picture where the canvas stands. Blinking text is
// hidden a quarter of its 1.7 s period, so the shot is taken again for up to two periods (moved
// on by `later`, real time unless told) until it matches.
async function CanvasShot(page, expected, dir, name, area, later = () => page.waitForTimeout(150)) {
  let result = null;
  for (let attempt = 0; attempt < 24; ++attempt) {
    const at = await page.evaluate(() => {
      const picture = AromaticsPage.status.picture;
      if (picture && picture.sharp) return picture;
      const r = document.getElementById("screen").getBoundingClientRect();
      const ratio = window.devicePixelRatio;
      return { x: Math.round(r.x * ratio), y: Math.round(r.y * ratio),
               scale: Math.round(r.width * ratio / 640) };
    });
    const png = await page.screenshot();
    fs.writeFileSync(path.join(dir, `${name}.png`), png);
    result = ComparePng(png, expected, at, area);
    if (result.equal) return result;
    await later();
  }
  return result;
}

// Where the picture stands, in CSS pixels, and the top of the key line.
function CanvasBox(page) {
  return page.evaluate(() => {
    const r = document.querySelector("#screen.shown, #sharp.shown").getBoundingClientRect();
    const bar = document.getElementById("bar").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, bottom: r.bottom, barTop: bar.top };
  });
}

// A whole run of the key script SCRIPT, played in the page with real key events (or as `tap`
// plays a key) and compared with the headless replay's shot of the same name at every `shot`
// (named PREFIX + name in DIR; `afterShot` then runs with that name). Throws at the first shot
// that differs; returns the names of the shots compared.
async function PlayKeyScript(page, script, replayShots, dir, prefix,
                             { tap = (name) => page.keyboard.press(CodeFor(name)), afterShot } = {}) {
  const compared = [];
  for (const step of ReadKeyScript(script)) {
    if (step.verb === "wait") {
      await WaitForKeyWait(page);
    } else if (step.verb === "clock") {
      // The wall clock stands still from here on; timers run on.
      await page.clock.setFixedTime(UtcTime(step.arg));
    } else if (step.verb === "tap") {
      await tap(step.arg);
    } else if (step.verb === "shot") {
      const png = await CanvasShot(page, replayShots.pngOf(step.arg), dir, prefix + step.arg);
      compared.push(step.arg);
      if (!png.equal) {
        throw new Error(`${prefix}${step.arg}: ${png.detail} ${JSON.stringify(await Status(page))}`);
      }
      if (afterShot) await afterShot(prefix + step.arg);
    }
  }
  return compared;
}

// Touches on the page as a touch screen sends them: `Touch(page)` gives down(id, x, y), up(id),
// cancel() and tap(x, y), each with every finger still down reported in the event.
// Each returns once the page has handled the touch: the browser answers at once for a touch the
// page cannot refuse (a cancel, say), before the page has seen it, and the page handles its
// input before it draws, so two frames later it has.
async function Touch(page) {
  const session = await page.context().newCDPSession(page);
  const fingers = new Map();
  const send = async (type, points = fingers) => {
    await session.send("Input.dispatchTouchEvent", {
      type, touchPoints: [...points].map(([id, p]) => ({ id, x: p.x, y: p.y })) });
    await page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => requestAnimationFrame(resolve));
    }));
  };
  return {
    // A start or a move names every point down (a new one is pressed), an end the points lifted,
    // a cancel none (every point goes).
    async down(id, x, y) {
      fingers.set(id, { x, y });
      await send("touchStart");
    },
    async move(id, x, y) {
      fingers.set(id, { x, y });
      await send("touchMove");
    },
    async up(id) {
      const lifted = new Map([[id, fingers.get(id)]]);
      fingers.delete(id);
      await send("touchEnd", lifted);
    },
    async cancel() {
      fingers.clear();
      await send("touchCancel");
    },
    async tap(x, y) {
      await this.down(99, x, y);
      await this.up(99);
    },
  };
}

// The centre of the pad's key for a key script name, in CSS pixels: the key that sends the PC
// key the name stands for.
async function PadKeyCentre(page, name) {
  const code = CodeFor(name);
  const box = await page.locator(`#pad button[data-code="${code}"]`).boundingBox();
  if (!box) throw new Error(`no visible pad key for ${name} (${code})`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// The page's accessibility tree as the browser gives it to assistive technology: nested
// { role, name, live, children } without the nodes the browser leaves out of it. The one
// browser-specific call of the suite (Chromium's DevTools protocol); other engines give the
// same shape from their own interface.
async function AccessibilityTree(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const property = (n, name) => (n.properties || []).find((p) => p.name === name)?.value?.value;
    const build = (n) => {
      const children = [];
      for (const id of n.childIds || []) {
        const child = byId.get(id);
        if (!child) continue;
        if (child.ignored) {
          children.push(...build(child).children);  // its children stand in its place
        } else {
          children.push(build(child));
        }
      }
      return { role: n.role?.value || "", name: n.name?.value || "", live: property(n, "live") || "",
               children };
    };
    return build(nodes.find((n) => !n.parentId) || nodes[0]);
  } finally {
    await session.detach();
  }
}

// The nodes of a tree, depth first.
function* TreeNodes(node) {
  yield node;
  for (const child of node.children) yield* TreeNodes(child);
}

// A node's text as a screen reader reads it: its name, or the text of what it holds.
function TreeText(node) {
  if (node.role === "StaticText") return node.name;
  if (node.role === "InlineTextBox") return "";
  return node.children.map(TreeText).join("");
}

module.exports = {
  AccessibilityTree, TreeNodes, TreeText,
  SettingsFromArgs, ChromiumOptions, LaunchChromium, ServeDirectory, OpenPage, Status, WaitForKeyWait,
  ReadKeyScript, CodeFor, UtcTime, ReplayShots, ComparePng, CanvasShot, CanvasBox, PlayKeyScript, Touch,
  PadKeyCentre,
};
