// What the browser edition costs the machine in each browser engine (chromium, WebKitGTK's
// MiniBrowser under Xvfb, Firefox ESR; the tests' own driver, tests/web/engines.js), like for
// like: in the same engine, the program's page against a bare page with one canvas where the
// program's is, drawing the program's own canvas updates (noted in that engine's run of the
// program just before) at the same times since its start, by putImageData. Both are served from
// the loopback without an offline copy (the worker's file is not there), at 1400 × 900.
// Every process the engine runs is counted (browser, content, GPU, network processes; the
// driver; for WebKit its Xvfb), one page at a time, each in an engine started for it.
// The stretches (seconds since the page was opened): the opening 2-18, the title 19.5-26.3 (four
// blink periods), the exercise 28-34 (SPACE at 26.5). Each round gives each figure; the summary
// gives, per engine, the program's CPU over the bare page's for every stretch, and the program's
// CPU as a share of one core: min / median / max over the rounds, load average beside each round.
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-engines-cpu.js
//        [--rounds N] [--engines chromium,webkit,gecko] [PAGE.html]
//        (default: build/web/index.html, 3 rounds, every engine)
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const engines = require("../tests/web/engines");
const { Meter, NoteUpdates, BarePage } = require("./browser_cpu");

const args = process.argv.slice(2);
let rounds = 3;
let names = engines.ENGINES;
let file = path.resolve("build/web/index.html");
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--rounds") rounds = Number(args[++i]);
  else if (args[i] === "--engines") names = args[++i].split(",");
  else file = path.resolve(args[i]);
}

const STRETCHES = [
  { name: "opening 2-18 s", from: 2000, to: 18000 },
  { name: "title", from: 19500, to: 26300 },
  { name: "exercise", from: 28000, to: 34000 },
];
const KEYS = [{ at: 26500, code: "Space" }];
const END = 34500;
const VIEWPORT = { width: 1400, height: 900 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const loadText = () => os.loadavg().map((l) => l.toFixed(2)).join(" ");

// The program's page (with the note of its updates) and the bare page of the latest updates, on
// the loopback; no worker, so no offline copy is made during a run.
async function Serve() {
  const program = fs.readFileSync(file, "utf8").replace("<head>", `<head>\n<script>(${NoteUpdates})();</script>`);
  const state = { bare: "" };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname;
    if (name === "/") return response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(program);
    if (name === "/bare.html") return response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(state.bare);
    response.writeHead(404).end();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  state.url = `http://127.0.0.1:${server.address().port}/`;
  state.stop = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return state;
}

// One page in an engine started for it: the CPU of each stretch in ms, and (for the program) its
// canvas updates and where its canvas is.
async function Run(engineName, url, isProgram) {
  const engine = await engines.Launch(engineName);
  try {
    const page = await engine.newPage(VIEWPORT);
    const meter = new Meter(process.pid, false);
    await sleep(2000);  // the engine settles after its start
    const marks = [];
    const mark = () => marks.push({ at: Date.now(), nanos: meter.Nanos() });
    const start = Date.now();
    mark();
    const load = page.goto(url);
    const times = [...new Set(STRETCHES.flatMap((s) => [s.from, s.to]))].sort((a, b) => a - b);
    const events = [...times.map((t) => ({ at: t, mark: true })), ...KEYS, { at: END, mark: true }]
      .sort((a, b) => a.at - b.at);
    for (const e of events) {
      await sleep(Math.max(0, start + e.at - Date.now()));
      if (e.mark) mark();
      else await engines.Press(page, e.code);
    }
    await load;
    const at = (t) => marks.reduce((best, m) => (Math.abs(m.at - start - t) < Math.abs(best.at - start - t) ? m : best));
    const cpu = {};
    for (const s of STRETCHES) cpu[s.name] = (at(s.to).nanos - at(s.from).nanos) / 1e6;
    let recorded = null;
    if (isProgram) {
      recorded = await page.evaluate(() => {
        const r = document.getElementById("screen").getBoundingClientRect();
        return { updates: window.updates, box: { x: r.x, y: r.y, width: r.width, height: r.height },
                 error: AromaticsPage.status.error };
      });
      if (recorded.error) throw new Error(`${engineName}: ${recorded.error}`);
    }
    await page.close();
    return { cpu, recorded };
  } finally {
    await engine.close();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, digits = 2) =>
  `${Math.min(...xs).toFixed(digits)} / ${median(xs).toFixed(digits)} / ${Math.max(...xs).toFixed(digits)}`;

(async () => {
  console.log(`${os.cpus().length} cores; load average at the start ${loadText()}`);
  const server = await Serve();
  const results = Object.fromEntries(names.map((n) => [n, []]));
  for (let round = 1; round <= rounds; ++round) {
    for (const name of names) {
      const before = loadText();
      const program = await Run(name, server.url, true);
      server.bare = BarePage(program.recorded.updates, program.recorded.box, true);
      const bare = await Run(name, `${server.url}bare.html`, false);
      results[name].push({ program: program.cpu, bare: bare.cpu });
      console.log(`round ${round}, ${name} (load average ${before} before, ${loadText()} after; ` +
                  `${program.recorded.updates.length} canvas updates, canvas ${program.recorded.box.width} × ` +
                  `${program.recorded.box.height}): ms of CPU, program / bare`);
      for (const s of STRETCHES) {
        console.log(`  ${s.name.padEnd(15)} ${program.cpu[s.name].toFixed(1).padStart(9)} ${bare.cpu[s.name].toFixed(1).padStart(9)}`);
      }
    }
  }
  await server.stop();
  console.log("per engine and stretch, min / median / max over the rounds: the program over the bare page; " +
              "the program's and the bare page's CPU in % of one core");
  for (const name of names) {
    for (const s of STRETCHES) {
      const ms = s.to - s.from;
      const rows = results[name];
      console.log(`  ${name.padEnd(9)} ${s.name.padEnd(15)} ${spread(rows.map((r) => r.program[s.name] / r.bare[s.name]))}×   ` +
                  `program ${spread(rows.map((r) => (100 * r.program[s.name]) / ms), 1)} %   ` +
                  `bare ${spread(rows.map((r) => (100 * r.bare[s.name]) / ms), 1)} %`);
    }
  }
  console.log(`load average at the end ${loadText()}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
