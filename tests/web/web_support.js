// What the browser tests and the browser benchmark share: chromium, a static server on a free
// port, the page's status, key scripts, and canvas shots compared with the headless replay's.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { chromium } = require("playwright-core");

// --page FILE --replay PROGRAM --keys SCRIPT --shots DIR, and AROMATICS_CHROMIUM.
function SettingsFromArgs(args) {
  const settings = {};
  for (let i = 0; i + 1 < args.length; i += 2) settings[args[i].replace(/^--/, "")] = args[i + 1];
  for (const name of ["page"]) {
    if (!settings[name]) throw new Error(`missing --${name}`);
  }
  if (settings.shots) fs.mkdirSync(settings.shots, { recursive: true });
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
async function OpenPage(browser, url, viewport, clock) {
  const context = await browser.newContext({ viewport, timezoneId: "UTC", deviceScaleFactor: 1 });
  const page = await context.newPage();
  if (clock) await page.clock.install({ time: UtcTime(clock) });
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

// A key script's key name as the PC key the browser sends.
function CodeFor(name) {
  const named = { space: "Space", esc: "Escape", help: "End", return: "Enter", del: "Delete",
                  up: "ArrowUp", down: "ArrowDown", left: "ArrowLeft", right: "ArrowRight" };
  const key = name.toLowerCase();
  if (named[key]) return named[key];
  if (/^[0-9]$/.test(key)) return `Digit${key}`;
  if (/^[a-z]$/.test(key)) return `Key${key.toUpperCase()}`;
  if (/^f([1-9]|10)$/.test(key)) return key.toUpperCase();
  throw new Error(`no PC key for ${name}`);
}

// HH:MM:SS today, in the page's time zone (UTC), as a time stamp.
function UtcTime(hhmmss) {
  const [h, m, s] = hhmmss.split(":").map(Number);
  return new Date(Date.UTC(2026, 0, 5, h, m, s));
}

// The headless replay run once on the key script; the shots it wrote, by name.
function ReplayShots(settings) {
  const dir = path.join(settings.shots, "replay");
  fs.rmSync(dir, { recursive: true, force: true });
  execFileSync(settings.replay, [settings.keys, dir], { stdio: "inherit" });
  return { pngOf: (name) => path.join(dir, `${name}.png`) };
}

let comparer = null;

// Compares the canvas in a screenshot of the window (its top left corner at device pixel `at`,
// each of its pixels `at.scale` device pixels wide and high) with a 640 × 400 picture in every
// pixel, in a blank page of its own. `area` limits it to screen rows y .. y + height - 1.
async function ComparePng(browser, actual, expected, at, area) {
  if (!comparer || comparer.context().browser() !== browser) comparer = await browser.newPage();
  return comparer.evaluate(async ({ actual, expected, at, area }) => {
    async function Pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    const a = await Pixels(actual);
    const e = await Pixels(expected);
    const scale = at.scale;
    if (at.x < 0 || at.y < 0 || at.x + e.width * scale > a.width || at.y + e.height * scale > a.height) {
      return { equal: false, detail: `the canvas at (${at.x}, ${at.y}) × ${scale} is not wholly in the window` };
    }
    const top = area ? area.y : 0;
    const bottom = area ? area.y + area.height : e.height;
    let differing = 0;
    let first = "";
    for (let y = top * scale; y < bottom * scale; ++y) {
      for (let x = 0; x < e.width * scale; ++x) {
        const i = ((at.y + y) * a.width + at.x + x) * 4;
        const j = (Math.floor(y / scale) * e.width + Math.floor(x / scale)) * 4;
        if (a.data[i] !== e.data[j] || a.data[i + 1] !== e.data[j + 1] || a.data[i + 2] !== e.data[j + 2]) {
          if (!differing) first = `first at (${Math.floor(x / scale)}, ${Math.floor(y / scale)})`;
          ++differing;
        }
      }
    }
    return { equal: differing === 0, scale,
             detail: differing ? `${differing} pixels differ at scale ${scale}, ${first}` : "equal" };
  }, { actual: actual.toString("base64"), expected: fs.readFileSync(expected).toString("base64"), at, area });
}

// The canvas as the window shows it, in device pixels: a screenshot of the whole window, saved as
// DIR/NAME.png, compared with the expected picture where the canvas stands. Blinking text is
// hidden a quarter of its 1.7 s period, so the shot is taken again for up to two periods (moved
// on by `later`, real time unless told) until it matches.
async function CanvasShot(page, expected, dir, name, area, later = () => page.waitForTimeout(150)) {
  let result = null;
  for (let attempt = 0; attempt < 24; ++attempt) {
    const at = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      const ratio = window.devicePixelRatio;
      return { x: Math.round(r.x * ratio), y: Math.round(r.y * ratio),
               scale: Math.round(r.width * ratio / 640) };
    });
    const png = await page.screenshot();
    fs.writeFileSync(path.join(dir, `${name}.png`), png);
    result = await ComparePng(page.context().browser(), png, expected, at, area);
    if (result.equal) return result;
    await later();
  }
  return result;
}

// Where the canvas stands, in CSS pixels, and the top of the key line.
function CanvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    const bar = document.getElementById("bar").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, bottom: r.bottom, barTop: bar.top };
  });
}

module.exports = {
  SettingsFromArgs, ChromiumOptions, LaunchChromium, ServeDirectory, OpenPage, Status, WaitForKeyWait,
  ReadKeyScript, CodeFor, UtcTime, ReplayShots, CanvasShot, CanvasBox,
};
