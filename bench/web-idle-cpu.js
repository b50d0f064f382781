// What the browser edition costs the machine at each moment of a run, like for like: six
// chromiums started together, each with one page opened at the same instant, measured over the
// same stretches of time since that instant, every process of each browser counted (browser,
// renderer, GPU, network and other utility processes):
//   program         the browser edition, given SPACE at the title and SPACE for the hint;
//   static          the same page without its program, a static picture on its canvas;
//   bare            a page with one canvas where the program's is, drawing the program's own
//                   updates (its canvas rectangles, noted in a run of the program before the
//                   rounds) at the same times since its start, by putImageData;
//   bare-desync     the same with a desynchronized canvas, as the program's page draws;
//   page-replay     the program's own page with its program left out, drawing the same updates
//                   at the same times on its desynchronized canvas where the program's is;
//   page-compile    the same, after decoding and compiling the program's WebAssembly (not run).
// The last two show what the page itself and compiling the program cost, apart from running it.
// The stretches (seconds since the page was opened): the opening 0-2, 2-18 and 0-18 (the SPACE
// prompt comes at about 18.1), the title 19.5-26.3 (four blink periods), the exercise 28-34
// (SPACE at 26.5), the hint 34.2-35.8 (SPACE at 34). Each round gives each figure; the summary
// gives the program's CPU over each other page's for every stretch, then every page's over the
// desynchronized bare page's: min / median / max over the rounds, with the load average beside
// each round.
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-idle-cpu.js
//        [--rounds N] [PAGE.html]          (default: build/web/index.html, 3 rounds)
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");
const web = require("../tests/web/web_support");
const { Meter, NoteUpdates, BarePage, PageWithReplay } = require("./browser_cpu");

const args = process.argv.slice(2);
let rounds = 3;
let file = path.resolve("build/web/index.html");
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--rounds") rounds = Number(args[++i]);
  else file = path.resolve(args[i]);
}

const STRETCHES = [
  { name: "opening 0-2 s", from: 0, to: 2000 },
  { name: "opening 2-18 s", from: 2000, to: 18000 },
  { name: "opening 0-18 s", from: 0, to: 18000 },
  { name: "title", from: 19500, to: 26300 },
  { name: "exercise", from: 28000, to: 34000 },
  { name: "hint", from: 34200, to: 35800 },
];
const KEYS = [{ at: 26500, key: "Space" }, { at: 34000, key: "Space" }];
const END = 36000;
const VIEWPORT = { width: 1400, height: 900 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const loadText = () => os.loadavg().map((l) => l.toFixed(2)).join(" ");

// One run of the program alone: its canvas updates and where its canvas is.
async function Record(url) {
  const browser = await chromium.launch(web.ChromiumOptions());
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.addInitScript(NoteUpdates);
  const start = Date.now();
  await page.goto(url);
  await web.WaitForKeyWait(page);
  const prompt = Date.now() - start;
  for (const k of KEYS) {
    await sleep(Math.max(0, start + k.at - Date.now()));
    await page.keyboard.press(k.key);
  }
  await sleep(Math.max(0, start + END - Date.now()));
  const updates = await page.evaluate(() => window.updates);
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  await browser.close();
  return { updates, box, prompt };
}

// One round: the browsers started together, their pages opened at one instant.
async function Round(urls) {
  const names = Object.keys(urls);
  const servers = await Promise.all(names.map(() => chromium.launchServer(web.ChromiumOptions())));
  const browsers = await Promise.all(servers.map((s) => chromium.connect(s.wsEndpoint())));
  const pages = await Promise.all(browsers.map(async (b) => {
    const context = await b.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1 });
    return context.newPage();
  }));
  const meters = servers.map((s) => new Meter(s.process().pid));
  await sleep(2000);  // the browsers settle after their start
  const marks = [];  // { at, nanos: [per browser] }
  const mark = () => marks.push({ at: Date.now(), nanos: meters.map((m) => m.Nanos()) });
  const start = Date.now();
  mark();
  const loads = names.map((name, i) => pages[i].goto(urls[name]));
  const times = [...new Set(STRETCHES.flatMap((s) => [s.from, s.to]))].filter((t) => t > 0).sort((a, b) => a - b);
  const events = [...times.map((t) => ({ at: t, mark: true })), ...KEYS].sort((a, b) => a.at - b.at);
  for (const e of events) {
    await sleep(Math.max(0, start + e.at - Date.now()));
    if (e.mark) mark();
    else await pages[0].keyboard.press(e.key);
  }
  await Promise.all(loads);
  const at = (t) => marks.reduce((best, m) => (Math.abs(m.at - start - t) < Math.abs(best.at - start - t) ? m : best));
  const result = {};
  for (const s of STRETCHES) {
    const a = at(s.from), b = at(s.to);
    result[s.name] = names.map((_, i) => (b.nanos[i] - a.nanos[i]) / 1e6);  // ms of CPU
  }
  await Promise.all(browsers.map((b) => b.close()));
  await Promise.all(servers.map((s) => s.close()));
  return { names, result };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-cpu-"));
  const html = fs.readFileSync(file, "utf8");
  const cut = html.lastIndexOf("<script");
  const staticFile = path.join(work, "static.html");
  fs.writeFileSync(staticFile, html.slice(0, cut) +
    "<script>const c = document.getElementById('screen'); c.classList.add('shown');" +
    "c.getContext('2d').fillRect(100, 100, 200, 100);</script>" +
    html.slice(html.indexOf("</script>", cut) + 9));

  console.log(`${os.cpus().length} cores; load average at the start ${loadText()}`);
  const recorded = await Record(`file://${file}`);
  console.log(`the program's run: the SPACE prompt ${(recorded.prompt / 1000).toFixed(2)} s after the page ` +
              `was opened, ${recorded.updates.length} canvas updates, the canvas at ` +
              `${JSON.stringify(recorded.box)}`);
  for (const desync of [false, true]) {
    fs.writeFileSync(path.join(work, `bare-${desync}.html`), BarePage(recorded.updates, recorded.box, desync));
  }
  for (const compile of [false, true]) {
    fs.writeFileSync(path.join(work, `page-${compile}.html`), PageWithReplay(html, recorded.updates, recorded.box, compile));
  }
  const urls = { program: `file://${file}`, static: `file://${staticFile}`,
                 bare: `file://${path.join(work, "bare-false.html")}`,
                 "bare-desync": `file://${path.join(work, "bare-true.html")}`,
                 "page-replay": `file://${path.join(work, "page-false.html")}`,
                 "page-compile": `file://${path.join(work, "page-true.html")}` };
  const all = [];
  for (let round = 1; round <= rounds; ++round) {
    const before = loadText();
    const { names, result } = await Round(urls);
    console.log(`round ${round} (load average ${before} before, ${loadText()} after): ms of CPU, all processes`);
    console.log(`  ${"".padEnd(15)} ${names.map((n) => n.padStart(14)).join("")}`);
    for (const s of STRETCHES) {
      console.log(`  ${s.name.padEnd(15)} ${result[s.name].map((ms) => ms.toFixed(1).padStart(14)).join("")}`);
    }
    all.push({ names, result });
  }
  console.log("the program over each page: min / median / max over the rounds");
  const names = all[0].names;
  for (const s of STRETCHES) {
    const cells = [];
    for (let i = 1; i < names.length; ++i) {
      const r = all.map((a) => a.result[s.name][0] / a.result[s.name][i]);
      cells.push(`${names[i]} ${Math.min(...r).toFixed(2)} / ${median(r).toFixed(2)} / ${Math.max(...r).toFixed(2)}×`);
    }
    console.log(`  ${s.name.padEnd(15)} ${cells.join("   ")}`);
  }
  console.log("each page over the desynchronized bare page: min / median / max over the rounds");
  const desync = names.indexOf("bare-desync");
  for (const s of STRETCHES) {
    const cells = [];
    for (let i = 0; i < names.length; ++i) {
      if (i === desync) continue;
      const r = all.map((a) => a.result[s.name][i] / a.result[s.name][desync]);
      cells.push(`${names[i]} ${Math.min(...r).toFixed(2)} / ${median(r).toFixed(2)} / ${Math.max(...r).toFixed(2)}×`);
    }
    console.log(`  ${s.name.padEnd(15)} ${cells.join("   ")}`);
  }
  console.log(`load average at the end ${loadText()}`);
  fs.rmSync(work, { recursive: true, force: true });
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
