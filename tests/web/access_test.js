// The drill for every learner, in Debian's chromium: what the screen means, read from the
// browser's accessibility tree screen by screen against the headless host's description, and
// what its live regions say over one problem; the keyboard on the page's own controls; zoom and
// reflow; reduced motion; phones and tablets; pinch zoom; the pad's keys named by what they do.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");
const web = require("./web_support");

const settings = web.SettingsFromArgs(process.argv.slice(2));
const ACCESS_KEYS = path.join(__dirname, "access.keys");
// The example's whole course, every problem chosen at 09:00:00 (the program draws each problem
// from the clock's second, which the page's real time and the replay's virtual time reach at
// different moments).
function CourseKeys() {
  const course = fs.readFileSync(path.join(__dirname, "..", "..", "tools", "replay", "examples", "whole-course.keys"), "utf8");
  const file = path.join(settings.shots, "whole-course-at-0900.keys");
  fs.writeFileSync(file, course.replace(/^tap (return|space)/gm, "clock 09:00:00\ntap $1"));
  return file;
}
const PHONE = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const TABLET = { deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The lines the headless host wrote beside a shot, and what it announced since the shot before.
function Description(dir, name) {
  const text = fs.readFileSync(path.join(dir, `${name}.meaning.txt`), "utf8").split("\n");
  const at = text.indexOf("announced");
  const said = text.slice(at + 1).filter((line) => line !== "");
  return {
    lines: text.slice(0, at),
    announced: said.map((line) => line.startsWith("(assertive) ")
      ? { text: line.slice("(assertive) ".length), assertive: true } : { text: line, assertive: false }),
  };
}

// What the page's live regions are told, in order, as a screen reader is: each time a region
// holds something new once the page's script has run, each of its paragraphs, with the region's
// place among the page's live regions and the number of that change (set up before the page's
// first script runs).
function RecordLiveRegions() {
  window.liveRegionTexts = [];
  let change = 0;
  new MutationObserver((records) => {
    const done = new Set();
    for (const record of records) {
      const region = (record.target.nodeType === 1 ? record.target : record.target.parentElement)
        ?.closest("[aria-live]");
      if (!region || done.has(region) || !region.children.length) continue;
      done.add(region);
      const assertive = region.getAttribute("aria-live") === "assertive";
      const place = [...document.querySelectorAll("[aria-live]")].indexOf(region);
      ++change;
      for (const p of region.children) window.liveRegionTexts.push({ text: p.textContent, assertive, place, change });
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// Each change of the polite regions told in another region than the change before it, so that
// a screen reader that drops what waits behind a region still hears the next.
function CheckPoliteRegionsInTurn(said) {
  const changes = [];
  for (const a of said) if (!a.assertive && changes.at(-1)?.change !== a.change) changes.push(a);
  for (let i = 1; i < changes.length; ++i) {
    assert.notEqual(changes[i].place, changes[i - 1].place,
                    `"${changes[i].text}" in the same polite region as "${changes[i - 1].text}"`);
  }
  return changes.length;
}

// The screen as the accessibility tree has it: the picture's node, the lines of the screen's
// meaning, the live regions.
async function ScreenInTree(page) {
  const tree = await web.AccessibilityTree(page);
  const nodes = [...web.TreeNodes(tree)];
  const meaning = nodes.find((n) => n.role === "region" && n.name === "画面の内容");
  return {
    picture: nodes.find((n) => n.role === "image" && n.name === "芳香族化合物の練習画面"),
    lines: meaning ? meaning.children.map(web.TreeText).filter((line) => line !== "") : null,
    // (The result card's status line, at the end of a course, is a live region of its own.)
    live: nodes.filter((n) => n.live && n.role !== "status").map((n) => n.live),
    nodes,
  };
}

// A key script played by the keyboard, with `advance` taken as real time; at each shot,
// `onShot(name, the headless host's description of that shot)`.
async function PlayWithTree(page, script, replayDir, onShot, fixedClock) {
  // The clock stands still where it was set until the program next waits for a key, so that
  // the problem it draws from the second is the replay's however long the page takes to get
  // there; from that wait on it runs, as the replay's does, and the hint ends when its seconds
  // have passed. A script without the hint may keep it standing still throughout.
  let runFrom = null;
  for (const step of web.ReadKeyScript(script)) {
    if (step.verb === "wait") {
      await web.WaitForKeyWait(page);
      if (runFrom !== null && !fixedClock) await page.clock.setSystemTime(web.UtcTime(runFrom));
      runFrom = null;
    } else if (step.verb === "clock") {
      await page.clock.setFixedTime(web.UtcTime(step.arg));
      runFrom = step.arg;
    } else if (step.verb === "tap") {
      await page.keyboard.press(web.CodeFor(step.arg));
    } else if (step.verb === "press") {
      await page.keyboard.down(web.CodeFor(step.arg));
    } else if (step.verb === "release") {
      await page.keyboard.up(web.CodeFor(step.arg));
    } else if (step.verb === "advance") {
      await page.waitForTimeout(parseFloat(step.arg) * (step.arg.endsWith("ms") ? 1 : 1000));
    } else if (step.verb === "shot") {
      await onShot(step.arg, Description(replayDir, step.arg));
    }
  }
}

// The element with the focus, by its id, its accessible name or its text ("BODY" for none), and
// whether it shows a focus ring.
function Focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return { id: e === document.body ? "BODY" : e.id || e.getAttribute("aria-label") || e.textContent,
             ring: e.matches(":focus-visible") && style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2 };
  });
}

// The picture in device pixels, and whether the key line has made way below it.
async function Picture(page) {
  return page.evaluate(() => ({ ...AromaticsPage.status.picture, barUnder: !!AromaticsPage.status.barUnder }));
}

// Boxes of everything the learner reads or presses on the page, in CSS pixels of the document.
function PageParts(page) {
  return page.evaluate(() => {
    const box = (e, name) => {
      const r = e.getBoundingClientRect();
      return { name, left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX,
               bottom: r.bottom + scrollY, width: r.width, height: r.height };
    };
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
    return {
      picture: box(document.querySelector("#screen.shown, #sharp.shown"), "picture"),
      parts: [...document.querySelectorAll("#keys > span, #bar button, #pad button, #turn-hint")]
        .filter(shown).map((e) => box(e, e.id || e.textContent)),
      document: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      viewport: { width: innerWidth, height: innerHeight },
    };
  });
}

function Overlaps(a, b) {
  return a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 &&
         b.top < a.bottom - 0.01;
}

// Nothing cut off at the window's sides, nothing on the picture or on another part; the page may
// scroll down, never sideways.
function CheckNothingCoveredOrClipped(layout, label) {
  assert.ok(layout.document.width <= layout.viewport.width + 0.5, `${label}: the page scrolls sideways`);
  for (const part of layout.parts) {
    assert.ok(part.left >= -0.01 && part.right <= layout.viewport.width + 0.01 && part.top >= -0.01 &&
              part.bottom <= layout.document.height + 0.01, `${label}: ${part.name} is cut off`);
    assert.ok(!Overlaps(part, layout.picture), `${label}: ${part.name} covers the picture`);
    for (const other of layout.parts) {
      if (other !== part) assert.ok(!Overlaps(part, other), `${label}: ${part.name} on ${other.name}`);
    }
  }
}

// The page's buttons at least `least` CSS px high.
function CheckButtonsHigh(layout, least, label) {
  const buttons = layout.parts.filter((p) => ["toggle-keys", "toggle-pad", "full-screen"].includes(p.name));
  assert.ok(buttons.length > 0, `${label}: no buttons`);
  for (const b of buttons) assert.ok(b.height >= least, `${label}: ${b.name} is ${b.height} px high`);
}

test("every learner", { timeout: 280000, concurrency: true }, async (t) => {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(settings.page));
  // Closed however the test ends, a failed replay or check before the cases included.
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const replayShots = web.ReplayShots(settings);
  const accessDir = web.ReplayShots(settings, ACCESS_KEYS, "replay-access").dir;
  const courseKeys = CourseKeys();
  const courseDir = web.ReplayShots(settings, courseKeys, "replay-course").dir;
  const url = `http://127.0.0.1:${server.port}/${path.basename(settings.page)}`;

  await Promise.all([
    // One problem through every kind of screen, and the whole course to its end.
    ...[
      { name: "one problem", script: ACCESS_KEYS, dir: accessDir, shots: "access" },
      { name: "the whole course", script: courseKeys, dir: courseDir, shots: "access-course", fixedClock: true },
    ].map((c) => t.test(`${c.name}: the accessibility tree at every screen equals the headless description; the live regions say each thing once, in order, in turn, nothing in the opening`,
      async () => {
        const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, timezoneId: "UTC" });
        const page = await context.newPage();
        await page.clock.install({ time: web.UtcTime("09:00:00") });
        await page.addInitScript(RecordLiveRegions);
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await page.goto(url);

        const expectedSaid = [];
        const heard = [];
        const tree = [];
        let politeChanges = 0;
        await PlayWithTree(page, c.script, c.dir, async (name, description) => {
          const screen = await ScreenInTree(page);
          assert.ok(screen.picture, `${name}: the picture is an image named 芳香族化合物の練習画面`);
          assert.deepEqual(screen.lines, description.lines, `${name}: the screen's lines`);
          assert.deepEqual(screen.live.sort(), ["assertive", "polite", "polite"], `${name}: the live regions`);
          expectedSaid.push(...description.announced);
          const told = await page.evaluate(() => window.liveRegionTexts);
          const said = told.map(({ text, assertive }) => ({ text, assertive }));
          assert.deepEqual(said, expectedSaid, `${name}: what the live regions said so far`);
          politeChanges = CheckPoliteRegionsInTurn(told);
          tree.push(`[${name}]`, ...screen.lines);
          heard.push(`[${name}]`, ...said.slice(heard.filter((h) => !h.startsWith("[")).length)
            .map((a) => (a.assertive ? "(assertive) " : "") + a.text));
          if (name === "title") {
            // Nothing was said while the rings flipped: the title's prompt is the first thing.
            assert.deepEqual(said, [{ text: "スペ－スキ－を押して下さい", assertive: false }]);
          }
        }, c.fixedClock);
        fs.writeFileSync(path.join(settings.shots, `${c.shots}-live-regions.txt`), heard.join("\n") + "\n");
        fs.writeFileSync(path.join(settings.shots, `${c.shots}-tree.txt`), tree.join("\n") + "\n");
        assert.ok(politeChanges >= 10, `${politeChanges} changes of the polite regions`);
        // Once the program has ended, nothing of its screen is left in the tree.
        await page.waitForFunction(() => AromaticsPage.status.ended);
        const ended = await ScreenInTree(page);
        assert.deepEqual(ended.lines, []);
        assert.ok(ended.nodes.some((n) => n.role === "button" && n.name === "もう一度始める"));
        assert.deepEqual(errors, []);
        await context.close();
      })),

    t.test("F6 moves to the page's controls, Tab and Shift+Tab go over them with a visible ring, Esc or a click gives the keys back and every drill key reaches the program",
      async () => {
        const { page, errors, context } = await web.OpenPage(browser, url, { width: 1400, height: 900 });
        await web.WaitForKeyWait(page);
        const focused = () => Focused(page);
        // On the picture, Tab is the drill's key (it takes part in held-key tests): the focus stays.
        await page.keyboard.press("Tab");
        assert.equal((await focused()).id, "BODY");
        await page.keyboard.press("F6");
        const controls = ["toggle-keys", "toggle-pad", "full-screen"];
        assert.deepEqual(await focused(), { id: controls[0], ring: true });
        for (const id of controls.slice(1)) {
          await page.keyboard.press("Tab");
          assert.deepEqual(await focused(), { id, ring: true });
        }
        for (const id of controls.slice(0, -1).reverse()) {
          await page.keyboard.press("Shift+Tab");
          assert.deepEqual(await focused(), { id, ring: true });
        }
        await web.WaitForKeyWait(page);
        assert.equal((await web.Status(page)).courseInProgress, false, "Tab on the picture and on the controls stayed off the title");
        let png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "access-keyboard-title");
        assert.ok(png.equal, png.detail);
        await page.screenshot({ path: path.join(settings.shots, "access-focus-ring.png") });

        // Esc gives the keys back: the picture has the focus, and the drill's keys reach it.
        await page.keyboard.press("Escape");
        assert.equal((await focused()).id, "picture");
        await page.keyboard.press("Space");
        await web.WaitForKeyWait(page);
        assert.equal((await web.Status(page)).courseInProgress, true);
        png = await web.CanvasShot(page, replayShots.pngOf("exercise"), settings.shots, "access-keyboard-exercise",
                                   { y: 16, height: 32 });
        assert.ok(png.equal, png.detail);
        // F6 again from a control goes back to the picture; a click on the picture does too.
        await page.keyboard.press("F6");
        assert.equal((await focused()).id, "toggle-keys");
        await page.keyboard.press("F6");
        assert.equal((await focused()).id, "picture");
        await page.keyboard.press("F6");
        await page.mouse.click(700, 300);
        assert.equal((await focused()).id, "picture");
        // Every drill key still reaches the program on the picture: TAB, digits, arrows, DEL, HELP.
        const before = (await web.Status(page)).pushed;
        for (const key of ["Tab", "Digit3", "ArrowRight", "Delete", "End"]) await page.keyboard.press(key);
        assert.equal((await web.Status(page)).pushed, before + 10, "each key down and up reached the drill");
        assert.deepEqual(errors, []);
        await context.close();
      }),

    t.test("each page control from the keyboard: reached by F6 and Tab, pressed by Enter and Space, the drill told nothing; the pad's keys pressed by Enter; the ended state's button",
      async () => {
        const { page, errors, context } = await web.OpenPage(browser, url, { width: 1400, height: 900 });
        await web.WaitForKeyWait(page);
        const focused = () => Focused(page);
        const controls = [
          { id: "toggle-keys", state: () => page.isVisible("#keys") },
          { id: "toggle-pad", state: () => page.evaluate(() => document.getElementById("toggle-pad").getAttribute("aria-pressed") === "true") },
          { id: "full-screen", state: () => page.evaluate(() => !!document.fullscreenElement) },
        ];
        for (const [i, c] of controls.entries()) {
          await page.keyboard.press("F6");
          for (let n = 0; n < i; ++n) await page.keyboard.press("Tab");
          assert.deepEqual(await focused(), { id: c.id, ring: true }, `${c.id} reached`);
          for (const key of ["Enter", "Space"]) {
            const before = await c.state();
            await page.keyboard.press(key);
            await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
            assert.equal(await c.state(), !before, `${key} on ${c.id}`);
            assert.deepEqual(await focused(), { id: c.id, ring: true }, `${c.id} keeps the focus after ${key}`);
          }
          await page.keyboard.press("Escape");
          assert.equal((await focused()).id, "picture", `Esc from ${c.id}`);
        }
        await web.WaitForKeyWait(page);
        assert.equal((await web.Status(page)).courseInProgress, false, "the drill heard no Enter or Space");

        // With the pad shown, its keys come first; Enter on one is that key tapped.
        await page.keyboard.press("F6");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Enter");
        assert.equal((await web.Status(page)).pad, true);
        await page.keyboard.press("Escape");
        await page.keyboard.press("F6");
        assert.deepEqual(await focused(), { id: "移動 ↑", ring: true });
        for (let n = 0; n < 20 && (await focused()).id !== "ヒント（スペース）"; ++n) await page.keyboard.press("Tab");
        assert.deepEqual(await focused(), { id: "ヒント（スペース）", ring: true });
        await page.keyboard.press("Enter");
        await web.WaitForKeyWait(page);
        assert.equal((await web.Status(page)).courseInProgress, true, "the pad's SPACE left the title");
        await page.keyboard.press("Escape");

        // At the end the page's button has the focus: Tab leaves it and Shift+Tab comes back,
        // Enter starts the program again.
        await page.keyboard.press("F1");
        await web.WaitForKeyWait(page);
        await page.keyboard.press("KeyY");
        await page.waitForFunction(() => AromaticsPage.status.ended);
        assert.deepEqual(await focused(), { id: "again", ring: true });
        await page.keyboard.press("Tab");
        assert.notEqual((await focused()).id, "again");
        await page.keyboard.press("Shift+Tab");
        assert.deepEqual(await focused(), { id: "again", ring: true });
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => !AromaticsPage.status.ended);
        assert.notEqual((await focused()).id, "again");
        assert.deepEqual(errors, []);
        await context.close();
      }),

    // Zoom in the browser is a larger device pixel ratio over a smaller CSS viewport.
    ...[{ width: 1366, height: 657 }, { width: 1280, height: 1024 }].map((size) =>
      t.test(`zoom 100, 200 and 400 % in a ${size.width} × ${size.height} window: the picture never smaller, nothing clipped or covered`,
        async () => {
          let at100 = null;
          for (const zoom of [1, 2, 4]) {
            const viewport = { width: Math.floor(size.width / zoom), height: Math.floor(size.height / zoom) };
            const { page, errors, context } = await web.OpenPage(browser, url, viewport, null, { deviceScaleFactor: zoom });
            await web.WaitForKeyWait(page);
            const label = `${size.width}×${size.height} at ${zoom * 100} %`;
            const picture = await Picture(page);
            if (zoom === 1) at100 = picture;
            // Whole CSS pixels of a zoomed window lose up to one of them.
            assert.ok(picture.width >= at100.width - 2 * zoom && picture.height >= at100.height - zoom,
                      `${label}: ${picture.width}×${picture.height} for ${at100.width}×${at100.height} at 100 %`);
            assert.ok(picture.width >= 640 && picture.height >= 400, `${label}: below 1×`);
            const layout = await PageParts(page);
            CheckNothingCoveredOrClipped(layout, label);
            CheckButtonsHigh(layout, 24, label);
            const png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots,
                                             `access-zoom-${size.width}x${size.height}-${zoom * 100}`);
            assert.ok(png.equal, `${label}: ${png.detail}`);
            await page.screenshot({ path: path.join(settings.shots, `access-zoom-${size.width}x${size.height}-${zoom * 100}-page.png`),
                                    fullPage: true });
            console.log(`${label}: picture ${picture.width} × ${picture.height} device px, ` +
                        `key line ${picture.barUnder ? "below the picture" : "in the window"}`);
            assert.deepEqual(errors, []);
            await context.close();
          }
        })),

    t.test("420 × 300 at ratio 2.75: the picture at least 1×, the key line whole", async () => {
      const { page, errors, context } = await web.OpenPage(browser, url, { width: 420, height: 300 }, null,
                                                           { deviceScaleFactor: 2.75 });
      await web.WaitForKeyWait(page);
      const picture = await Picture(page);
      assert.ok(picture.width >= 640 && picture.height >= 400, JSON.stringify(picture));
      const layout = await PageParts(page);
      CheckNothingCoveredOrClipped(layout, "420×300");
      CheckButtonsHigh(layout, 24, "420×300");
      assert.equal(layout.parts.filter((p) => p.name.includes("DEL")).length, 1);
      await page.screenshot({ path: path.join(settings.shots, "access-420x300-2.75.png"), fullPage: true });
      assert.deepEqual(errors, []);
      await context.close();
    }),

    t.test("reduced motion: the title's prompt shows steadily, and blinks again when the setting is turned off",
      async () => {
        const { page, errors, context } = await web.OpenPage(browser, url, { width: 1400, height: 900 }, null,
                                                             { reducedMotion: "reduce" });
        await web.WaitForKeyWait(page);
        assert.equal((await web.Status(page)).reducedMotion, true);
        // Over two blink periods (1.7 s each), every look shows the prompt.
        const looks = async (prefix) => {
          const equal = [];
          for (let i = 0; i < 16; ++i) {
            const png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, `${prefix}-${i}`,
                                             undefined, async () => { throw new Error("no second look"); })
              .catch(() => ({ equal: false }));
            equal.push(png.equal);
            await page.waitForTimeout(200);
          }
          return equal;
        };
        assert.ok((await looks("access-reduced-motion")).every((e) => e), "the prompt was hidden in some look");
        await page.emulateMedia({ reducedMotion: "no-preference" });
        assert.ok((await looks("access-motion")).some((e) => !e), "the prompt no longer blinks");
        await page.emulateMedia({ reducedMotion: "reduce" });
        await page.waitForTimeout(100);
        assert.ok((await looks("access-reduced-again")).every((e) => e), "steady again");
        assert.deepEqual(errors, []);
        await context.close();
      }),

    // At fractional device pixel ratios the picture is drawn sharp, one canvas pixel to a device
    // pixel; every shot of a whole problem read at the screen pixels' centres is the replay's.
    ...[
      { ratio: 1.25, viewport: { width: 920, height: 640 } },
      { ratio: 1.5, viewport: { width: 766, height: 540 } },
      { ratio: 1.75, viewport: { width: 657, height: 470 } },
      { ratio: 2.75, viewport: { width: 418, height: 300 } },
    ].map((c) => t.test(`ratio ${c.ratio}: the sharp picture read at every screen pixel's centre equals the replay, shot by shot`,
      async () => {
        const { page, errors, context } = await web.OpenPage(browser, url, c.viewport, "09:00:00",
                                                             { deviceScaleFactor: c.ratio });
        const compared = await web.PlayKeyScript(page, settings.keys, replayShots, settings.shots, `access-ratio-${c.ratio}-`);
        assert.ok(compared.length >= 5, compared.join(", "));
        const picture = (await web.Status(page)).picture;
        assert.ok(picture.sharp, JSON.stringify(picture));
        console.log(`ratio ${c.ratio}: sharp picture ${picture.width} × ${picture.height} device px, ${compared.length} shots equal`);
        assert.deepEqual(errors, []);
        await context.close();
      })),

    // Phones upright and lying, tablets on their side, all with touch.
    ...[
      { name: "phone-320x568", viewport: { width: 320, height: 568 }, device: { ...PHONE, deviceScaleFactor: 2 }, upright: true },
      { name: "phone-360x640", viewport: { width: 360, height: 640 }, device: PHONE, upright: true },
      { name: "phone-390x844", viewport: { width: 390, height: 844 }, device: PHONE, upright: true },
      { name: "phone-844x390", viewport: { width: 844, height: 390 }, device: PHONE },
      { name: "tablet-1024x768", viewport: { width: 1024, height: 768 }, device: TABLET, half: true },
      { name: "tablet-1080x810", viewport: { width: 1080, height: 810 }, device: TABLET, half: true },
    ].map((c) => t.test(`${c.name}: fingertip keys and buttons, the picture's share, the turning hint`, async () => {
      const { page, errors, context } = await web.OpenPage(browser, url, c.viewport, null, c.device);
      await web.WaitForKeyWait(page);
      const layout = await PageParts(page);
      CheckNothingCoveredOrClipped(layout, c.name);
      const least = Math.min(c.viewport.width, c.viewport.height) >= 360 ? 44 : 40;
      for (const part of layout.parts.filter((p) => p.name !== "turn-hint")) {
        const needs = part.name.startsWith("toggle") || part.name === "full-screen" ? 44 : least;
        assert.ok(part.height >= needs && part.width >= needs, `${c.name}: ${part.name} is ${part.width} × ${part.height}`);
      }
      const share = (layout.picture.width * layout.picture.height) / (c.viewport.width * c.viewport.height);
      if (c.half) assert.ok(share >= 0.5, `${c.name}: the picture covers ${(share * 100).toFixed(1)} %`);
      const hint = layout.parts.find((p) => p.name === "turn-hint");
      assert.equal(!!hint, !!c.upright, `${c.name}: the turning hint`);
      console.log(`${c.name}: picture ${layout.picture.width.toFixed(1)} × ${layout.picture.height.toFixed(1)} CSS px ` +
                  `(${(share * 100).toFixed(1)} % of the screen), glyph ${(16 * layout.picture.height / 400).toFixed(2)} CSS px`);
      await page.screenshot({ path: path.join(settings.shots, `access-${c.name}.png`) });
      if (c.upright) {
        // Turned, the hint has done its work: it does not come back.
        await page.setViewportSize({ width: c.viewport.height, height: c.viewport.width });
        await page.waitForFunction(() => !AromaticsPage.status.turnHint);
        await page.setViewportSize(c.viewport);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.equal((await web.Status(page)).turnHint, false);
      }
      assert.deepEqual(errors, []);
      await context.close();
    })),

    t.test("the pad's keys are named by what they do, next to the machine key; nothing stops pinch zoom", async () => {
      const { page, errors, context } = await web.OpenPage(browser, url, { width: 390, height: 844 }, null, PHONE);
      await web.WaitForKeyWait(page);
      const names = (await ScreenInTree(page)).nodes.filter((n) => n.role === "button").map((n) => n.name);
      for (const name of ["ヒント（スペース）", "採点（ESC）", "答（HELP）", "練習終了（f·1）", "移動 →", "削除（DEL）",
                          "RETURN", "5", "Y", "N"]) {
        assert.ok(names.includes(name), `${name} in ${names.join(", ")}`);
      }
      // The keys still show the machine key; what they do stands under it.
      assert.deepEqual(await page.locator("#pad-answers button").allInnerTexts(),
                       ["SPACE\nヒント", "ESC\n採点", "HELP\n答", "RETURN", "DEL\n削除"]);
      // Nothing keeps two fingers from zooming: the viewport allows it, and every part of the
      // page leaves pinching to the browser but the pad (whose keys are held by fingers).
      assert.equal(await page.getAttribute("meta[name=viewport]", "content"), "width=device-width, initial-scale=1");
      // (touch-action is not inherited: a part's own value is "auto" under a page's "manipulation",
      // and pinching is refused only where some part along the way says otherwise.)
      const actions = await page.evaluate(() => ["html", "body", "#stage", "#picture", "#screen", "#sharp", "#bar"]
        .map((s) => [s, getComputedStyle(document.querySelector(s)).touchAction]));
      for (const [part, action] of actions) {
        assert.ok(["auto", "manipulation", "pinch-zoom"].includes(action), `${part}: touch-action ${action}`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    }),
  ]);
});
