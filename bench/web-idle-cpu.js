// What the browser edition costs the machine at each moment of a run: the CPU of the page's own
// renderer process and, apart and summed with it, of the GPU and browser processes of the same
// chromium, against the same page with its program left out and a static picture on the canvas,
// measured in the same run, and against that page drawing one small change at each of the
// title's blink changes through its own drawing (the least those updates can cost). Several
// pages (say a build before and after a change) are measured in turns, so that they share the
// machine's load; the static page and its drawing are those of the first.
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-idle-cpu.js
//        [--rounds N] [PAGE.html ...]          (default: build/web/index.html, 2 rounds)
// The moments: the opening from the page's start (0-15 s), the title's blinking prompt, the
// exercise waiting for a key from its first second (1-10 s), the hint (0.2-1.8 s after SPACE).
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");
const web = require("../tests/web/web_support");

const args = process.argv.slice(2);
let rounds = 2;
const pages = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--rounds") rounds = Number(args[++i]);
  else pages.push(path.resolve(args[i]));
}
if (!pages.length) pages.push(path.resolve("build/web/index.html"));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const loadText = () => os.loadavg().map((l) => l.toFixed(2)).join(" ");

// Every process descended from this one (chromium and its children), with its type.
function BrowserProcesses() {
  const parent = new Map();
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p) || 0) {
      if (p === process.pid) return pid !== process.pid;
    }
    return false;
  };
  const result = [];
  for (const pid of parent.keys()) {
    if (!ours(pid)) continue;
    let cmdline = "";
    try {
      cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
    } catch {
      continue;
    }
    if (!path.basename(cmdline.split("\0")[0]).includes("chrom")) continue;
    const type = /--type=([\w-]+)/.exec(cmdline);
    result.push({ pid, type: type ? type[1] : "browser" });
  }
  return result;
}

// CPU nanoseconds of every thread of one process.
function ProcessNanos(pid) {
  let total = 0;
  try {
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
      } catch {}
    }
  } catch {}
  return total;
}

function Snapshot() {
  const cpu = new Map();
  for (const p of BrowserProcesses()) cpu.set(p.pid, { type: p.type, ns: ProcessNanos(p.pid) });
  return { cpu, at: process.hrtime.bigint() };
}

// The renderer process of `page`: the one that spends the CPU of a short busy loop in it.
async function RendererOf(page) {
  const before = Snapshot();
  await page.evaluate(() => {
    const t = performance.now();
    while (performance.now() - t < 250) {}
  });
  const after = Snapshot();
  let best = 0, most = -1;
  for (const [pid, p] of after.cpu) {
    if (p.type !== "renderer") continue;
    const spent = p.ns - (before.cpu.get(pid)?.ns || 0);
    if (spent > most) [best, most] = [pid, spent];
  }
  return best;
}

// Shares of one core between two snapshots: the renderer, the GPU process, the browser process.
function Shares(a, b, renderer) {
  const wall = Number(b.at - a.at);
  const share = (pred) => {
    let ns = 0;
    for (const [pid, p] of b.cpu) if (pred(pid, p)) ns += p.ns - (a.cpu.get(pid)?.ns || 0);
    return (100 * ns) / wall;
  };
  const s = {
    renderer: share((pid) => pid === renderer),
    gpu: share((_, p) => p.type === "gpu-process"),
    browser: share((_, p) => p.type === "browser"),
    seconds: wall / 1e9,
  };
  s.sum = s.renderer + s.gpu + s.browser;
  return s;
}

// A page of its own: a fresh browser context, so no other page shares its renderer.
async function FreshPage(browser) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 },
                                             deviceScaleFactor: 1 });
  const page = await context.newPage();
  await sleep(2000);  // let the last context's closing settle
  return { context, page };
}

// Measures from now for `ms` (from `a`, a snapshot taken earlier, when given).
async function Over(ms, a = Snapshot()) {
  const start = Number(a.at / 1000000n);
  await sleep(Math.max(0, start + ms - Number(process.hrtime.bigint() / 1000000n)));
  return [a, Snapshot()];
}

async function MeasureProgram(browser, file) {
  const { context, page } = await FreshPage(browser);
  const result = {};
  let [a, b] = [Snapshot(), null];
  await page.goto(`file://${file}`);
  [a, b] = await Over(15000, a);
  const renderer = await RendererOf(page);
  result.opening = Shares(a, b, renderer);
  await web.WaitForKeyWait(page);
  await sleep(500);
  [a, b] = await Over(6800);  // four blink periods
  result.title = Shares(a, b, renderer);
  await page.keyboard.press("Space");
  await web.WaitForKeyWait(page);
  await sleep(1000);
  [a, b] = await Over(9000);
  result.exercise = Shares(a, b, renderer);
  await page.keyboard.press("Space");
  await sleep(200);
  [a, b] = await Over(1600);
  result.hint = Shares(a, b, renderer);
  await context.close();
  return result;
}

async function MeasureStatic(browser, file) {
  const { context, page } = await FreshPage(browser);
  const result = {};
  let [a, b] = [Snapshot(), null];
  await page.goto(`file://${file}`);
  await page.evaluate(() => {
    const context = document.getElementById("screen").getContext("2d");
    context.fillStyle = "#ff0";
    context.fillRect(100, 100, 200, 100);
  });
  [a, b] = await Over(15000, a);
  const renderer = await RendererOf(page);
  result.opening = Shares(a, b, renderer);
  await sleep(500);
  [a, b] = await Over(9000);
  result.settled = Shares(a, b, renderer);
  await context.close();
  return result;
}

// The least the browser spends on the title's updates: the same page without its program,
// drawing through the page's own drawing one text-row-sized change at each of the title's blink
// changes (every 850 ms), as the program's waits would.
async function MeasureFloor(browser, file) {
  const { context, page } = await FreshPage(browser);
  await page.goto(`file://${file}`);
  await page.evaluate(() => {
    const W = 640, H = 400, POINTER = 64;  // (a null pointer would say the picture goes away)
    const memory = new Uint8Array(POINTER + W * H * 4);
    const words = new Uint32Array(memory.buffer, POINTER, W * H);
    words.fill(0xff000000);
    AromaticsPage.picture(() => memory, POINTER);
    let on = false;
    setInterval(() => {
      on = !on;
      for (let y = 372; y < 388; ++y) words.fill(on ? 0xff00ff00 : 0xff000000, y * W + 270, y * W + 370);
      AromaticsPage.changed(270, 372, 100, 16);
      AromaticsPage.sleep(0, false, 0);
    }, 850);
  });
  await page.waitForFunction(() => AromaticsPage.status.draws > 0);
  await sleep(3000);
  const renderer = await RendererOf(page);
  await sleep(500);
  const [a, b] = await Over(6800);
  await context.close();
  return Shares(a, b, renderer);
}

function Row(label, s, reference) {
  const f = (x) => x.toFixed(3).padStart(7);
  return `  ${label.padEnd(10)} renderer ${f(s.renderer)}  GPU ${f(s.gpu)}  browser ${f(s.browser)}` +
         `  sum ${f(s.sum)} %  (${s.seconds.toFixed(1)} s)` +
         (reference ? `  = ${(s.sum / reference.sum).toFixed(2)}× the static page, ` +
                      `${(s.sum - reference.sum).toFixed(3)} % above it` : "");
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-cpu-"));
  // The first page without its program: its layout and styles, a static picture on the canvas.
  const html = fs.readFileSync(pages[0], "utf8");
  const cut = html.lastIndexOf("<script");
  const staticFile = path.join(work, "static.html");
  fs.writeFileSync(staticFile, html.slice(0, cut) + html.slice(html.indexOf("</script>", cut) + 9));

  const browser = await chromium.launch(web.ChromiumOptions());
  console.log(`load average at the start: ${loadText()} (${os.cpus().length} cores)`);
  console.log("CPU in % of one core: the page's renderer, the GPU and browser processes, their sum");
  for (let round = 1; round <= rounds; ++round) {
    const reference = await MeasureStatic(browser, staticFile);
    console.log(`round ${round}, the static page (load ${loadText()})`);
    console.log(Row("loading", reference.opening));
    console.log(Row("settled", reference.settled));
    const floor = await MeasureFloor(browser, staticFile);
    console.log(Row("a blink", floor, reference.settled) + " (the page's drawing alone, at the title's rate)");
    for (const file of pages) {
      const r = await MeasureProgram(browser, file);
      console.log(`round ${round}, ${file} (load ${loadText()})`);
      console.log(Row("opening", r.opening, reference.opening));
      for (const moment of ["title", "exercise", "hint"]) {
        console.log(Row(moment, r[moment], reference.settled));
      }
      console.log(`  the title is ${(r.title.sum / floor.sum).toFixed(2)}× the page's drawing alone at its rate`);
    }
  }
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
})();
