// CPU of chromium's renderer process while the browser edition waits for a key on the exercise
// screen, against the same page with its program left out and a static picture on the canvas.
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-idle-cpu.js
//        [build/web/index.html [seconds]]
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");
const web = require("../tests/web/web_support");

const page_file = path.resolve(process.argv[2] || "build/web/index.html");
const seconds = Number(process.argv[3] || 5);

// CPU nanoseconds of every thread of every renderer process started with this profile.
function RendererNanos(profile) {
  let total = 0n;
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    let cmdline;
    try {
      cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
    } catch {
      continue;
    }
    if (!cmdline.includes("--type=renderer") || !cmdline.includes(profile)) continue;
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        total += BigInt(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
      } catch {}
    }
  }
  return total;
}

async function Measure(profile, label) {
  const before = RendererNanos(profile);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const cpu = Number(RendererNanos(profile) - before);
  const wall = Number(process.hrtime.bigint() - start);
  console.log(`${label}: ${(100 * cpu / wall).toFixed(3)} % of one core over ${(wall / 1e9).toFixed(1)} s`);
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-cpu-"));
  const context = await chromium.launchPersistentContext(profile, {
    ...web.ChromiumOptions(),
    viewport: { width: 1400, height: 900 },
  });
  // The same page without its program: a static picture on the canvas, nothing running.
  const html = fs.readFileSync(page_file, "utf8");
  const cut = html.lastIndexOf("<script");
  const idle_file = path.join(profile, "idle.html");
  fs.writeFileSync(idle_file, html.slice(0, cut) + html.slice(html.indexOf("</script>", cut) + 9));

  const page = context.pages()[0] || (await context.newPage());
  for (let round = 1; round <= 2; ++round) {
    await page.goto(`file://${page_file}`);
    await web.WaitForKeyWait(page);
    await page.keyboard.press("Space");
    await web.WaitForKeyWait(page);
    await page.waitForTimeout(3000);  // let loading and the collection of the last page settle
    await Measure(profile, `round ${round}, the exercise waiting for a key`);

    await page.goto(`file://${idle_file}`);
    await page.evaluate(() => {
      const context = document.getElementById("screen").getContext("2d");
      context.fillStyle = "#ff0";
      context.fillRect(100, 100, 200, 100);
    });
    await page.waitForTimeout(3000);  // let loading and the collection of the last page settle
    await Measure(profile, `round ${round}, the same page idle with a static canvas`);
  }
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
})();
