// How soon a touch on the key pad shows on the canvas, in headless chromium on an emulated phone
// (390 × 844 CSS px, device pixel ratio 3, touch), against a bare page: one button and one
// canvas, whose pointerdown puts a cursor-sized rectangle on the canvas at once. `taps` taps
// (20 unless told) of → on the program's exercise screen and of the bare page's button, in
// turns, each timed in its page from the pointerdown to the canvas update that draws it and to
// the animation frame after that update. Nothing asks for frames in between: the touches are
// sent straight to the browser, and the bench waits for the page by timers, not frames (a loop
// of animation frames would make the browser draw frames the page does not need, and show a
// later one). Medians and extremes, and the load average.
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-pad-latency.js
//        [build/web/index.html [build/release/generated/key_codes.json [taps]]]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const os = require("node:os");
const web = require("../tests/web/web_support");

const page_file = path.resolve(process.argv[2] || "build/web/index.html");
const settings = web.SettingsFromArgs(["--page", page_file, "--key-codes",
                                       path.resolve(process.argv[3] || "build/release/generated/key_codes.json")]);
const taps = Number(process.argv[4] || 20);
const PHONE = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const VIEWPORT = { width: 390, height: 844 };

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
                           : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
}

function Figures(values) {
  return `median ${Median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)} … ` +
         `${Math.max(...values).toFixed(1)}, ${values.length} taps)`;
}

// In every page: the time of the last pointerdown, and once armed, the first canvas update
// after it and the animation frame after that update.
function NoteTouchToFrame() {
  window.touch = { armed: false, pressAt: -1, drawnAt: -1, framedAt: -1 };
  document.addEventListener("pointerdown", () => { window.touch.pressAt = performance.now(); }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    const t = window.touch;
    const result = put.apply(this, arguments);
    if (t.armed && t.pressAt >= 0 && t.drawnAt < 0) {
      t.drawnAt = performance.now();
      requestAnimationFrame(() => { t.framedAt = performance.now(); });
    }
    return result;
  };
}

// The bare page: a pad-sized button where the program's → key is, and the canvas.
function BarePage(key) {
  return `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>bare</title></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="400"
style="position:fixed;left:0;top:0;width:390px;height:244px"></canvas>
<button id="b" style="position:fixed;left:${key.x - 24}px;top:${key.y - 24}px;width:48px;height:48px;touch-action:none">→</button>
<script>
const context = document.getElementById("c").getContext("2d", { alpha: false, desynchronized: true });
const image = new ImageData(640, 400);
for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
let x = 0;
document.getElementById("b").addEventListener("pointerdown", () => {
  x = (x + 16) % 624;
  for (let i = 0; i < image.data.length; i += 4) image.data[i] = 0;
  context.putImageData(image, 0, 0, x, 200, 16, 16);
});
</script></body></html>`;
}

// Taps at `at` straight through the browser's input, with nothing waiting for a frame.
async function TapThrough(session, at) {
  for (const type of ["touchStart", "touchEnd"]) {
    await session.send("Input.dispatchTouchEvent",
                       { type, touchPoints: type === "touchEnd" ? [] : [{ id: 1, x: at.x, y: at.y }] });
  }
}

// One timed tap: the press to the update, the press to the frame after it.
async function TimedTap(page, session, at) {
  await page.evaluate(() => Object.assign(window.touch, { armed: true, pressAt: -1, drawnAt: -1, framedAt: -1 }));
  await TapThrough(session, at);
  await page.waitForFunction(() => window.touch.framedAt >= 0, null, { polling: 20, timeout: 10000 });
  const t = await page.evaluate(() => window.touch);
  await page.evaluate(() => { window.touch.armed = false; });
  return { drawn: t.drawnAt - t.pressAt, framed: t.framedAt - t.pressAt };
}

async function main() {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(page_file));
  const url = `http://127.0.0.1:${server.port}/${path.basename(page_file)}`;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-bare-pad-"));
  try {
    console.log(`load average ${os.loadavg().map((l) => l.toFixed(2)).join(" ")} on ${os.cpus().length} cores`);
    const program = await browser.newContext({ viewport: VIEWPORT, ...PHONE });
    const page = await program.newPage();
    await page.addInitScript(NoteTouchToFrame);
    await page.goto(url);
    const session = await program.newCDPSession(page);
    await web.WaitForKeyWait(page);
    await TapThrough(session, await web.PadKeyCentre(page, "space"));
    await web.WaitForKeyWait(page);
    await page.waitForTimeout(500);
    const right = await web.PadKeyCentre(page, "right");

    fs.writeFileSync(path.join(dir, "index.html"), BarePage(right));
    const bareServer = await web.ServeDirectory(dir);
    const bareContext = await browser.newContext({ viewport: VIEWPORT, ...PHONE });
    const bare = await bareContext.newPage();
    await bare.addInitScript(NoteTouchToFrame);
    await bare.goto(`http://127.0.0.1:${bareServer.port}/index.html`);
    const bareSession = await bareContext.newCDPSession(bare);
    await bare.waitForTimeout(500);

    const own = { drawn: [], framed: [] }, reference = { drawn: [], framed: [] };
    for (let i = 0; i < taps; ++i) {
      const t = await TimedTap(page, session, right);
      own.drawn.push(t.drawn), own.framed.push(t.framed);
      await web.WaitForKeyWait(page);
      await page.waitForTimeout(100);
      const b = await TimedTap(bare, bareSession, right);
      reference.drawn.push(b.drawn), reference.framed.push(b.framed);
      await bare.waitForTimeout(100);
    }
    bareServer.close();
    console.log(`program: touch to the canvas update ${Figures(own.drawn)}`);
    console.log(`         touch to the frame after it  ${Figures(own.framed)}`);
    console.log(`bare:    touch to the canvas update ${Figures(reference.drawn)}`);
    console.log(`         touch to the frame after it  ${Figures(reference.framed)}`);
    console.log(`the program's touch to frame = ${(Median(own.framed) / Median(reference.framed)).toFixed(2)}× the bare page's (medians)`);
    console.log(`load average ${os.loadavg().map((l) => l.toFixed(2)).join(" ")}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
