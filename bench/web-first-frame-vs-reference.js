// How soon the browser edition shows its first picture: the animation frame that first shows a
// drawing on the page's canvas (its start, from the start of the navigation: the frame a drawing
// inside a frame callback is made in, or the next one for a drawing made outside), against two
// references made of the same page with its program left out: one where a script at its end
// draws a picture at once, and one where that script first decodes and compiles a WebAssembly
// program of the same size (the page's own program, from the same inlined text, in the same way,
// not run). Each is loaded afresh from disk 15 times in turns; the medians and extremes, and
// each page's as a multiple of its references', of the first frame (whole frame intervals) and
// of the first drawing call (which shows the time in between).
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-first-frame-vs-reference.js
//        [--runs N] [PAGE.html ...]           (default: build/web/index.html, 15 runs)
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");
const web = require("../tests/web/web_support");

const args = process.argv.slice(2);
let runs = 15;
const pages = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else pages.push(path.resolve(args[i]));
}
if (!pages.length) pages.push(path.resolve("build/web/index.html"));

// Notes the frame that first shows a drawing on any canvas, whichever call makes it, and the
// moment of that call.
function NoteFirstDrawing() {
  window.firstDrawingAt = -1;
  window.firstDrawCallAt = -1;
  let frame = -1;  // the start of the frame whose callbacks run now
  let noted = false;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((t) => {
    frame = t;
    try {
      callback(t);
    } finally {
      frame = -1;
    }
  });
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ["putImageData", "fillRect", "drawImage"]) {
    const draw = proto[name];
    proto[name] = function (...a) {
      if (!noted) {
        noted = true;
        window.firstDrawCallAt = performance.now();
        if (frame >= 0) window.firstDrawingAt = frame;
        else ask((t) => { window.firstDrawingAt = t; });
      }
      return draw.apply(this, a);
    };
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-first-frame-"));
  // Each page's references: the page without its program (its last script), drawing at once,
  // and the same after compiling the program's WebAssembly.
  const referenceOf = new Map(), wasmReferenceOf = new Map();
  const DRAW = "document.getElementById('screen').getContext('2d').fillRect(0, 0, 640, 400);";
  pages.forEach((file, i) => {
    const html = fs.readFileSync(file, "utf8");
    const cut = html.lastIndexOf("<script");
    const before = html.slice(0, cut), after = html.slice(html.indexOf("</script>", cut) + 9);
    const reference = path.join(work, `reference-${i + 1}.html`);
    fs.writeFileSync(reference, `${before}<script>${DRAW}</script>${after}`);
    referenceOf.set(file, reference);
    const wasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]{1000,})/.exec(html);
    if (!wasm) throw new Error(`${file}: no inlined WebAssembly program`);
    const compile = `<script>{ const text = "${wasm[1]}";
const bytes = typeof Uint8Array.fromBase64 === "function" ? Uint8Array.fromBase64(text)
  : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
window.compiled = new WebAssembly.Module(bytes); ${DRAW} }</script>`;
    const wasmReference = path.join(work, `wasm-reference-${i + 1}.html`);
    fs.writeFileSync(wasmReference, before + compile + after);
    wasmReferenceOf.set(file, wasmReference);
  });
  const all = pages.flatMap((file) => [referenceOf.get(file), wasmReferenceOf.get(file), file]);
  const times = new Map(all.map((p) => [p, []]));  // the first frames
  const calls = new Map(all.map((p) => [p, []]));  // the first drawing calls
  const browser = await chromium.launch(web.ChromiumOptions());
  console.log(`load average at the start: ${os.loadavg().map((l) => l.toFixed(2)).join(" ")}`);
  for (let run = 0; run < runs; ++run) {
    for (const file of all) {
      const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
      const page = await context.newPage();
      await page.addInitScript(NoteFirstDrawing);
      await page.goto(`file://${file}`);
      await page.waitForFunction(() => window.firstDrawingAt >= 0, null, { timeout: 10000 });
      times.get(file).push(await page.evaluate(() => window.firstDrawingAt));
      calls.get(file).push(await page.evaluate(() => window.firstDrawCallAt));
      await context.close();
    }
  }
  await browser.close();
  const line = (label, t) => `${label}: median ${median(t).toFixed(1)} ms ` +
                             `(${Math.min(...t).toFixed(1)}–${Math.max(...t).toFixed(1)})`;
  for (const file of pages) {
    for (const [what, of] of [["first frame", times], ["first drawing call", calls]]) {
      const own = of.get(file), ref = of.get(referenceOf.get(file)), wasmRef = of.get(wasmReferenceOf.get(file));
      console.log(`${what}:`);
      console.log(line(`  ${file}`, own) + ` = ${(median(own) / median(wasmRef)).toFixed(2)}× the page ` +
                  `compiling the same-size program, ${(median(own) / median(ref)).toFixed(2)}× the page drawing at once`);
      console.log(line("  the page compiling the same-size program, then drawing", wasmRef));
      console.log(line("  the page drawing at once", ref));
    }
  }
  console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(2)).join(" ")}`);
  fs.rmSync(work, { recursive: true, force: true });
})();
