// The browser edition on touch screens and with the key pad: a phone upright and lying, a
// tablet, a desktop with a mouse. The pad is there without asking where fingers are the pointer,
// never covers the picture, plays a whole problem by taps alone; fingers hold keys, a cancelled
// or wandering touch lets go; the picture fills small screens and stays sharp; leaving during a
// course asks first.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const path = require("node:path");
const web = require("./web_support");

const settings = web.SettingsFromArgs(process.argv.slice(2));

const PHONE = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const TABLET = { deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The pad's keys, the picture, the stage and the viewport, in CSS pixels.
function Layout(page) {
  return page.evaluate(() => {
    // A pad key by the machine key it shows; its spoken name says what it does as well.
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { name: (e.querySelector(".key") || e).textContent, spoken: e.getAttribute("aria-label"),
               left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const bar = document.getElementById("bar").getBoundingClientRect();
    return {
      keys: [...document.querySelectorAll("#pad button")].filter((b) => b.offsetParent).map(rect),
      picture: rect(document.querySelector("#screen.shown, #sharp.shown")),
      stage: rect(document.getElementById("stage")),
      viewport: { width: innerWidth, height: innerHeight },
      // Scrolling reaches nothing but the key line, where it has made way for the picture.
      scrolls: document.documentElement.scrollHeight >
                 innerHeight + (AromaticsPage.status.barUnder ? bar.height : 0) + 1 ||
               document.documentElement.scrollWidth > innerWidth,
    };
  });
}

function Overlaps(a, b) {
  return a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 &&
         b.top < a.bottom - 0.01;
}

// Every key of the pad shown, whole in the viewport, a finger wide (44 CSS px from 360 px wide
// up, 40 below), apart from the others and off the picture; the page scrolls to nothing but the
// key line.
function CheckPadLayout(layout, label) {
  const names = layout.keys.map((k) => k.name).sort();
  assert.deepEqual(names, ["1", "2", "3", "4", "5", "6", "7", "8", "9", "DEL", "ESC", "HELP",
                           "N", "RETURN", "SPACE", "Y", "f·1", "←", "↑", "→", "↓"].sort(), label);
  for (const key of layout.keys) {
    const least = Math.min(layout.viewport.width, layout.viewport.height) >= 360 ? 44 : 40;
    assert.ok(key.width >= least && key.height >= least, `${label}: ${key.name} is ${key.width}×${key.height}`);
    assert.ok(key.left >= 0 && key.top >= 0 && key.right <= layout.viewport.width &&
              key.bottom <= layout.viewport.height, `${label}: ${key.name} leaves the viewport`);
    assert.ok(!Overlaps(key, layout.picture), `${label}: ${key.name} covers the picture`);
    for (const other of layout.keys) {
      if (other !== key) assert.ok(!Overlaps(key, other), `${label}: ${key.name} on ${other.name}`);
    }
  }
  const p = layout.picture;
  assert.ok(p.left >= -0.01 && p.top >= -0.01 && p.right <= layout.viewport.width + 0.01 &&
            p.bottom <= layout.viewport.height + 0.01, `${label}: the picture leaves the viewport`);
  assert.equal(layout.scrolls, false, `${label}: the page scrolls`);
}

// A tap of the pad's key for a key script name, by a finger.
async function PadTap(page, touch, name) {
  const at = await web.PadKeyCentre(page, name);
  await touch.tap(at.x, at.y);
}

function Held(page) {
  return page.evaluate(() => [...document.querySelectorAll("#pad button.held .key")].map((b) => b.textContent));
}

// Whether closing the page now asks first; the page is closed either way.
async function ClosingAsks(page) {
  let asked = false;
  page.on("dialog", (dialog) => {
    asked = asked || dialog.type() === "beforeunload";
    dialog.accept();
  });
  const closed = new Promise((resolve) => page.once("close", resolve));
  await page.close({ runBeforeUnload: true });
  await closed;
  return asked;
}

test("touch screens and the key pad", { timeout: 280000, concurrency: true }, async (t) => {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(settings.page));
  // Closed however the test ends, a failed replay or check before the cases included.
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const replayShots = web.ReplayShots(settings);
  const url = `http://127.0.0.1:${server.port}/${path.basename(settings.page)}`;

  const contexts = [
    { name: "phone-390x844", viewport: { width: 390, height: 844 }, device: PHONE,
      goal: (l) => l.picture.width >= 0.95 * l.viewport.width },
    { name: "phone-844x390", viewport: { width: 844, height: 390 }, device: PHONE,
      goal: (l) => l.picture.width * l.picture.height >= 0.4 * l.viewport.width * l.viewport.height },
    // As large as the pad leaves room for: the picture fills the stage's width or its height.
    { name: "tablet-1024x768", viewport: { width: 1024, height: 768 }, device: TABLET,
      goal: (l) => l.picture.width >= l.stage.width - 1 || l.picture.height >= l.stage.height - 1 },
  ];

  await Promise.all([
    ...contexts.map((c) => t.test(`${c.name}: the pad without asking, one problem by taps, f·1 with N and Y`,
      async () => {
        const { page, errors, context } = await web.OpenPage(browser, url, c.viewport, "09:00:00", c.device);
        const touch = await web.Touch(page);
        await web.WaitForKeyWait(page);
        const status = await web.Status(page);
        assert.equal(status.pad, true);
        assert.equal(await page.getAttribute("#toggle-pad", "aria-pressed"), "true");
        // The key table is for keyboards.
        assert.equal(await page.isVisible("#keys"), false);
        const layout = await Layout(page);
        CheckPadLayout(layout, c.name);
        assert.ok(c.goal(layout), `${c.name}: picture ${JSON.stringify(layout.picture)}`);
        const key = layout.keys.find((k) => k.name === "5");
        console.log(`${c.name}: picture ${layout.picture.width.toFixed(1)} × ${layout.picture.height.toFixed(1)} CSS px ` +
                    `(${status.picture.sharp ? "sharp" : "whole"} scale ${status.scale.toFixed(3)} device px), ` +
                    `glyph ${(16 * layout.picture.height / 400).toFixed(2)} CSS px high, ` +
                    `pad key ${key.width.toFixed(1)} × ${key.height.toFixed(1)} CSS px`);
        await page.screenshot({ path: path.join(settings.shots, `${c.name}-title.png`) });

        const compared = await web.PlayKeyScript(page, settings.keys, replayShots, settings.shots, `${c.name}-`,
                                                 { tap: (name) => PadTap(page, touch, name) });
        assert.deepEqual(compared, ["title", "exercise", "correct", "quit", "resumed"]);
        await page.waitForFunction(() => AromaticsPage.status.ended);
        await page.screenshot({ path: path.join(settings.shots, `${c.name}-ended.png`) });
        assert.deepEqual(errors, []);
        // The program has ended: nothing is lost by leaving.
        assert.equal(await ClosingAsks(page), false);
        await context.close();
      })),

    t.test("phone-390x844: two fingers hold two keys; cancelled, wandering and many touches let go; leaving asks", async () => {
      const { page, errors, context } = await web.OpenPage(browser, url, { width: 390, height: 844 }, null, PHONE);
      const touch = await web.Touch(page);
      await web.WaitForKeyWait(page);
      const esc = await web.PadKeyCentre(page, "esc");
      const space = await web.PadKeyCentre(page, "space");

      // ESC held by one finger keeps SPACE (same key row) from leaving the title.
      await touch.down(1, esc.x, esc.y);
      await touch.down(2, space.x, space.y);
      assert.deepEqual((await Held(page)).sort(), ["ESC", "SPACE"]);
      await touch.up(2);
      await web.WaitForKeyWait(page);
      assert.deepEqual(await Held(page), ["ESC"]);
      let png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "touch-held-title");
      assert.ok(png.equal, png.detail);
      // The cancelled touch lets ESC go: SPACE alone leaves the title.
      await touch.cancel();
      assert.deepEqual(await Held(page), []);
      await touch.tap(space.x, space.y);
      await web.WaitForKeyWait(page);
      png = await web.CanvasShot(page, replayShots.pngOf("exercise"), settings.shots, "touch-after-cancel",
                                 { y: 16, height: 32 });
      assert.ok(png.equal, png.detail);
      assert.equal((await web.Status(page)).courseInProgress, true);

      // A finger that slides off its key onto the picture still lets it go when lifted.
      const pushed = (await web.Status(page)).pushed;
      const del = await web.PadKeyCentre(page, "del");
      await touch.down(3, del.x, del.y);
      await touch.move(3, 195, 200);
      assert.deepEqual(await Held(page), ["DEL"]);
      await touch.up(3);
      assert.deepEqual(await Held(page), []);
      assert.equal((await web.Status(page)).pushed, pushed + 2, "one key down, one key up");

      // Five fingers at once, two of them on one key: each key goes down once and up once.
      const names = ["up", "down", "left", "right", "right"];
      let id = 10;
      for (const name of names) {
        const at = await web.PadKeyCentre(page, name);
        await touch.down(id++, at.x, at.y);
      }
      assert.deepEqual((await Held(page)).sort(), ["←", "↑", "→", "↓"]);
      await touch.up(14);
      assert.equal((await Held(page)).includes("→"), true, "the other finger still holds →");
      await touch.cancel();
      assert.deepEqual(await Held(page), []);
      assert.equal((await web.Status(page)).pushed, pushed + 2 + 8);

      // Touches outside the pad and the picture do nothing.
      await touch.tap(5, 5);
      await touch.tap(5, 835);
      assert.equal((await web.Status(page)).pad, true);
      assert.equal((await web.Status(page)).pushed, pushed + 10);

      // Turned, and on the smallest screens: laid out again, everything in view, nothing scrolls.
      for (const viewport of [{ width: 844, height: 390 }, { width: 320, height: 480 },
                              { width: 480, height: 320 }, { width: 390, height: 844 }]) {
        await page.setViewportSize(viewport);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const label = `${viewport.width}×${viewport.height}`;
        CheckPadLayout(await Layout(page), label);
        await page.screenshot({ path: path.join(settings.shots, `turned-${label}.png`) });
      }

      await web.WaitForKeyWait(page);
      assert.deepEqual(errors, []);
      // A course is under way: leaving asks first.
      assert.equal(await ClosingAsks(page), true);
      await context.close();
    }),

    t.test("desktop with a mouse: the pad on request, clicks play, the title does not ask", async () => {
      const { page, errors, context } = await web.OpenPage(browser, url, { width: 1400, height: 900 });
      await web.WaitForKeyWait(page);
      assert.equal((await web.Status(page)).pad, false);
      assert.equal(await page.isVisible("#pad"), false);
      assert.equal(await page.getAttribute("#toggle-pad", "aria-pressed"), "false");
      let png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "mouse-title");
      assert.ok(png.equal, png.detail);

      await page.click("#toggle-pad");
      assert.equal(await page.getAttribute("#toggle-pad", "aria-pressed"), "true");
      assert.equal(await page.isVisible("#pad"), true);
      assert.equal(await page.isVisible("#keys"), false);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      CheckPadLayout(await Layout(page), "desktop");
      await page.screenshot({ path: path.join(settings.shots, "mouse-pad-1400x900.png") });
      // A click is a press and a release; a digit at the title changes nothing.
      await page.getByRole("button", { name: "5", exact: true }).click();
      await web.WaitForKeyWait(page);
      png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "mouse-pad-title");
      assert.ok(png.equal, png.detail);
      await page.getByRole("button", { name: "ヒント（スペース）", exact: true }).click();
      await web.WaitForKeyWait(page);
      png = await web.CanvasShot(page, replayShots.pngOf("exercise"), settings.shots, "mouse-pad-exercise",
                                 { y: 16, height: 32 });
      assert.ok(png.equal, png.detail);

      // Hidden again: the whole scale and the key table come back.
      await page.click("#toggle-pad");
      assert.equal(await page.isVisible("#pad"), false);
      assert.equal(await page.isVisible("#keys"), true);
      await page.waitForFunction(() => AromaticsPage.status.scale === 2);
      assert.deepEqual(errors, []);
      await context.close();
    }),

    t.test("leaving on the title screen does not ask", async () => {
      const { page, errors, context } = await web.OpenPage(browser, url, { width: 1000, height: 700 });
      await web.WaitForKeyWait(page);
      // A key the title does not take, so that the page has been used.
      await page.keyboard.press("KeyA");
      await web.WaitForKeyWait(page);
      assert.equal((await web.Status(page)).courseInProgress, false);
      assert.deepEqual(errors, []);
      assert.equal(await ClosingAsks(page), false);
      await context.close();
    }),

    t.test("a Chromebook's key table names the keys it has", async () => {
      const { page, context } = await web.OpenPage(browser, url, { width: 1366, height: 768 }, null, {
        userAgent: "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36",
      });
      const text = (await page.innerText("#keys")).replace(/\s+/g, " ");
      for (const shown of ["Search + →", "Search + Backspace / Backspace", "Search + top-row key 1"]) {
        assert.ok(text.includes(shown), `${shown} in ${text}`);
      }
      assert.ok(!/\bEnd\b|\bDelete\b|\bF1\b/.test(text), text);
      await page.screenshot({ path: path.join(settings.shots, "chromebook-1366x768.png") });
      const other = await web.OpenPage(browser, url, { width: 1366, height: 768 });
      const plain = (await other.page.innerText("#keys")).replace(/\s+/g, " ");
      assert.ok(plain.includes("HELP End") && plain.includes("F1") && !plain.includes("Search"), plain);
      await other.context.close();
      await context.close();
    }),
  ]);
});
