// What the browser edition's sharp picture costs to bring up to date: the program's sharp method
// (the desktop's, into the page's own device pixels, then putImageData) for the whole screen and
// for one text row (the title prompt's blink), against a reference made on the page of the
// drawing it replaces (the screen scaled up by the next whole factor on a canvas, nearest
// neighbour, then drawn down to the picture's size with linear filtering). Each at several
// device pixel ratios, the two methods in turns, in headless chromium; the script's time of
// each call (min / median / max, ms).
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-sharp-picture.js
//        [--runs N] [PAGE.html]           (default: build/web/index.html, 200 runs)
"use strict";

const path = require("node:path");
const web = require("../tests/web/web_support");

const args = process.argv.slice(2);
let runs = 200;
let pagePath = path.resolve("build/web/index.html");
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else pagePath = path.resolve(args[i]);
}

const CASES = [
  { ratio: 1.25, viewport: { width: 920, height: 640 } },
  { ratio: 1.5, viewport: { width: 766, height: 540 } },
  { ratio: 2.75, viewport: { width: 418, height: 300 } },
  { ratio: 2.75, viewport: { width: 844, height: 390 } },
];

function Measure(runs) {
  const page = AromaticsPage;
  const sharp = document.getElementById("sharp");
  const screen = page.screen;
  const { width, height, factor } = page.status.picture;
  // The reference: the drawing this page used before.
  const upscaled = document.createElement("canvas");
  upscaled.width = 640 * factor;
  upscaled.height = 400 * factor;
  const up = upscaled.getContext("2d", { alpha: false });
  const reference = document.createElement("canvas");
  reference.width = width;
  reference.height = height;
  const down = reference.getContext("2d", { alpha: false });
  function referenceSharpen(x, y, w, h) {
    up.imageSmoothingEnabled = false;
    up.drawImage(screen, x, y, w, h, x * factor, y * factor, w * factor, h * factor);
    const sx = width / 640, sy = height / 400;
    const left = Math.max(0, Math.floor((x - 1) * sx)), top = Math.max(0, Math.floor((y - 1) * sy));
    const right = Math.min(width, Math.ceil((x + w + 1) * sx)), bottom = Math.min(height, Math.ceil((y + h + 1) * sy));
    down.save();
    down.beginPath();
    down.rect(left, top, right - left, bottom - top);
    down.clip();
    down.imageSmoothingEnabled = true;
    down.imageSmoothingQuality = "low";
    down.drawImage(upscaled, 0, 0, width, height);
    down.restore();
  }
  const methods = { program: page.sharpen, reference: referenceSharpen };
  const areas = { screen: [0, 0, 640, 400], row: [0, 368, 640, 16] };
  const times = {};
  for (let i = 0; i < runs; ++i) {
    for (const [m, f] of Object.entries(methods)) {
      for (const [a, r] of Object.entries(areas)) {
        const t0 = performance.now();
        f(...r);
        (times[`${m} ${a}`] ||= []).push(performance.now() - t0);
      }
    }
  }
  const out = {};
  for (const [k, xs] of Object.entries(times)) {
    xs.sort((p, q) => p - q);
    out[k] = [xs[0], xs[Math.floor(xs.length / 2)], xs[xs.length - 1]].map((v) => v.toFixed(3)).join(" / ");
  }
  return { picture: `${width} × ${height}`, sharp: sharp.classList.contains("shown"), ...out };
}

(async () => {
  const browser = await web.LaunchChromium({});
  console.log(`load ${require("node:os").loadavg().map((l) => l.toFixed(2)).join(" ")}; ${runs} runs; ms min / median / max`);
  for (const c of CASES) {
    const { page, context } = await web.OpenPage(browser, `file://${pagePath}`, c.viewport, null,
                                                 { deviceScaleFactor: c.ratio });
    await web.WaitForKeyWait(page);
    const result = await page.evaluate(Measure, runs);
    console.log(`ratio ${c.ratio}, ${c.viewport.width} × ${c.viewport.height} CSS px:`, JSON.stringify(result));
    await context.close();
  }
  await browser.close();
})();
