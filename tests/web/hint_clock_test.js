// The hint in the page with the browser's real clock: asked for at random moments of a second,
// it stays on the canvas from two to three seconds, as the seconds field moving on by three
// says, measured from the pictures the page draws. Four pages run side by side, five hints each.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const path = require("node:path");
const web = require("./web_support");

const settings = web.SettingsFromArgs(process.argv.slice(2));
const PAGES = 4;
const HINTS_PER_PAGE = 5;

// Notes, each time the page draws the program's picture, whether the hint's white frame is on
// the canvas: window.hintChanges holds { shown, at } for every change.
function WatchHintFrame() {
  const page = AromaticsPage;
  const context = page.screen.getContext("2d");
  const draw = page.drawIfShown;
  let shown = false;
  window.hintChanges = [];
  page.drawIfShown = () => {
    draw();
    const white = (x, y) => context.getImageData(x, y, 1, 1).data[0] === 255;
    const now = white(359, 271) && white(623, 351);
    if (now !== shown) {
      shown = now;
      window.hintChanges.push({ shown, at: performance.now() });
    }
  };
}

test("the hint in the page, with the real clock", { timeout: 240000 }, async (t) => {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(settings.page));
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const url = `http://127.0.0.1:${server.port}/${path.basename(settings.page)}`;

  const durations = await Promise.all([...Array(PAGES).keys()].map(async (n) => {
    const { page, errors } = await web.OpenPage(browser, url, { width: 1400, height: 900 });
    await page.evaluate(WatchHintFrame);
    // The opening runs in real time too; then SPACE leaves the title for the first problem.
    await web.WaitForKeyWait(page, 120000);
    await page.keyboard.press("Space");
    await web.WaitForKeyWait(page);
    const seen = [];
    for (let hint = 0; hint < HINTS_PER_PAGE; ++hint) {
      const delay = Math.random() * 1000;
      await page.waitForTimeout(delay);
      const before = await page.evaluate(() => window.hintChanges.length);
      await page.keyboard.press("Space");
      await page.waitForFunction((n) => window.hintChanges.length >= n + 2, before,
                                 { timeout: 10000, polling: 50 });
      await web.WaitForKeyWait(page);
      const [on, off] = await page.evaluate((n) => window.hintChanges.slice(n, n + 2), before);
      assert.ok(on.shown && !off.shown, `page ${n}, hint ${hint}: shown, then gone`);
      const seconds = (off.at - on.at) / 1000;
      console.log(`page ${n}, hint ${hint}, asked ${delay.toFixed(0)} ms after the last: ` +
                  `shown ${seconds.toFixed(3)} s`);
      seen.push({ delay, seconds });
    }
    assert.deepEqual(errors, []);
    return seen;
  }));
  // A picture takes a few milliseconds to reach the canvas, which may come off the start of the
  // time on screen, and a busy machine may wake the program late.
  for (const { delay, seconds } of durations.flat()) {
    assert.ok(seconds >= 1.98 && seconds <= 3.1,
              `a hint asked ${delay.toFixed(0)} ms after the last showed ${seconds.toFixed(3)} s`);
  }
});
