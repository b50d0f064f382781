// How soon a touch on the key pad shows on the canvas, in headless chromium on an emulated phone
// (390 × 844 CSS px, device pixel ratio 3, touch): `taps` taps of → on the exercise screen (20
// unless told), each timed in the page from the key's pointerdown to the present that draws the
// moved cursor, and to the animation frame after it; medians and extremes. Also the page's first
// frame against a page with one static canvas, medians of 7, in the same run.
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

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function Figures(values) {
  return `median ${Median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)} … ` +
         `${Math.max(...values).toFixed(1)}, ${values.length} taps)`;
}

// The reference: one canvas, drawn once by an inline script, timed as the program's page times
// its first frame.
const REFERENCE = `<!doctype html><html><head><meta charset="utf-8"><title>reference</title></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="400"></canvas><script>
const c = document.getElementById("c").getContext("2d", { alpha: false });
const image = new ImageData(640, 400);
for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
c.putImageData(image, 0, 0);
window.firstFrameAt = performance.now();
</script></body></html>`;

async function FirstFrames(browser, url, referenceUrl) {
  const program = [], reference = [];
  for (let run = 0; run < 7; ++run) {
    for (const which of ["program", "reference"]) {
      const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
      const page = await context.newPage();
      if (which === "program") {
        await page.goto(url);
        await page.waitForFunction(() => AromaticsPage.status.firstFrameAt >= 0);
        program.push(await page.evaluate(() => AromaticsPage.status.firstFrameAt));
      } else {
        await page.goto(referenceUrl);
        reference.push(await page.evaluate(() => window.firstFrameAt));
      }
      await context.close();
    }
  }
  return { program: Median(program), reference: Median(reference) };
}

async function main() {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(page_file));
  const url = `http://127.0.0.1:${server.port}/${path.basename(page_file)}`;
  try {
    const { page, context } = await web.OpenPage(browser, url, { width: 390, height: 844 }, null, PHONE);
    const touch = await web.Touch(page);
    const tap = async (name) => {
      const at = await web.PadKeyCentre(page, name);
      await touch.tap(at.x, at.y);
    };
    await web.WaitForKeyWait(page);
    await tap("space");
    await web.WaitForKeyWait(page);
    await page.waitForTimeout(500);
    const toPresent = [], toFrame = [];
    for (let i = 0; i < taps; ++i) {
      await page.evaluate(() => {
        // The animation frame after the next present.
        window.framedAt = -1;
        const presents = AromaticsPage.status.presents;
        const watch = () => {
          if (AromaticsPage.status.presents > presents) {
            requestAnimationFrame(() => { window.framedAt = performance.now(); });
          } else {
            requestAnimationFrame(watch);
          }
        };
        requestAnimationFrame(watch);
      });
      await tap("right");
      await page.waitForFunction(() => window.framedAt >= 0);
      const t = await page.evaluate(() => ({ press: AromaticsPage.status.padPressAt,
                                             present: AromaticsPage.status.presentAt, frame: window.framedAt }));
      toPresent.push(t.present - t.press);
      toFrame.push(t.frame - t.press);
      await web.WaitForKeyWait(page);
      await page.waitForTimeout(100);
    }
    await context.close();
    console.log(`pad touch to the present that draws it: ${Figures(toPresent)}`);
    console.log(`pad touch to the next animation frame:  ${Figures(toFrame)}`);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-reference-"));
    fs.writeFileSync(path.join(dir, "index.html"), REFERENCE);
    const referenceServer = await web.ServeDirectory(dir);
    const first = await FirstFrames(browser, url, `http://127.0.0.1:${referenceServer.port}/index.html`);
    referenceServer.close();
    fs.rmSync(dir, { recursive: true });
    console.log(`first frame: program ${first.program.toFixed(1)} ms, one static canvas ` +
                `${first.reference.toFixed(1)} ms after the page began to load (medians of 7; ` +
                `${(first.program / first.reference).toFixed(2)}×)`);
    console.log(`load average ${os.loadavg().map((l) => l.toFixed(2)).join(" ")} on ${os.cpus().length} cores`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
