// The browser edition in Debian's chromium: the page from disk and over http, the opening and the
// title against the headless replay's shots, one problem through real key events, the quit
// question both ways, the ended state and a fresh start, a fast tap, resizing, how the page
// draws the program's picture, and the start where the browser compiles only small programs at
// once.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const web = require("./web_support");

const settings = web.SettingsFromArgs(process.argv.slice(2));
const OPENING_MICROS = 18090000;

// The whole page at two window sizes, for people to look at; the canvas scale follows.
async function PageShots(page, shotDir, name) {
  const before = page.viewportSize();
  for (const size of [{ width: 1400, height: 900 }, { width: 700, height: 480 }]) {
    await page.setViewportSize(size);
    await page.waitForFunction((w) => AromaticsPage.status.scale === (w > 1000 ? 2 : 1), size.width);
    await page.screenshot({ path: path.join(shotDir, `${name}-page-${size.width}x${size.height}.png`) });
  }
  await page.setViewportSize(before);
}

// Notes, in the page, each rectangle drawn on the program's canvas that is wider or taller than
// what changed in it since the last draw: one whose first or last row or column has no pixel
// that differs from what the canvas showed.
function NoteLooseDraws() {
  window.draws = { count: 0, loose: [] };
  const W = 640;
  const shown = new Uint32Array(W * 400).fill(0xff000000);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
    if (this.canvas.id === "screen" && w !== undefined) {
      const px = new Uint32Array(image.data.buffer, image.data.byteOffset, W * 400);
      const differs = (x0, y0, x1, y1) => {
        for (let row = y0; row < y1; ++row) {
          for (let i = row * W + x0; i < row * W + x1; ++i) if (px[i] !== shown[i]) return true;
        }
        return false;
      };
      window.draws.count++;
      if (!differs(x, y, x + w, y + 1) || !differs(x, y + h - 1, x + w, y + h) ||
          !differs(x, y, x + 1, y + h) || !differs(x + w - 1, y, x + w, y + h)) {
        window.draws.loose.push([x, y, w, h]);
      }
      for (let row = y; row < y + h; ++row) shown.set(px.subarray(row * W + x, row * W + x + w), row * W + x);
    }
    return put.apply(this, arguments);
  };
}

// The keys of the key table that the window or the table's own box cuts off, and "overflow" when
// some of its text runs out of the table.
function CutKeyEntries(page) {
  return page.evaluate(() => {
    const keys = document.getElementById("keys");
    const table = keys.getBoundingClientRect();
    const cut = [...keys.querySelectorAll("kbd")].filter((key) => {
      const r = key.getBoundingClientRect();
      return r.left < Math.max(0, table.left) || r.right > Math.min(innerWidth, table.right) ||
             r.top < table.top || r.bottom > Math.min(innerHeight, table.bottom);
    }).map((key) => key.textContent);
    if (keys.scrollWidth > keys.clientWidth || keys.scrollHeight > keys.clientHeight) cut.push("overflow");
    return cut;
  });
}

test("the browser edition", { timeout: 240000, concurrency: true }, async (t) => {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(settings.page));
  // Closed however the test ends, a failed replay or check before the cases included.
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const replayShots = web.ReplayShots(settings);
  const httpUrl = `http://127.0.0.1:${server.port}/${path.basename(settings.page)}`;
  const fileUrl = pathToFileURL(settings.page).href;

  await Promise.all([
    t.test("over http: the title, one problem, f·1 with N and Y, the ended state, a fresh start",
      async () => {
        const { page, requests, errors, context } =
          await web.OpenPage(browser, httpUrl, { width: 1400, height: 900 }, "09:00:00");
        const compared = await web.PlayKeyScript(page, settings.keys, replayShots, settings.shots, "http-",
                                                 { afterShot: (name) => PageShots(page, settings.shots, name) });
        assert.deepEqual(compared, ["title", "exercise", "correct", "quit", "resumed"]);

        // Y ended the program: the page says so instead of showing a dead canvas.
        await page.waitForFunction(() => AromaticsPage.status.ended);
        assert.equal(await page.isVisible("#ended"), true);
        assert.equal(await page.textContent("#ended-error"), "");
        await PageShots(page, settings.shots, "http-ended");

        // Starting again runs a fresh program: the opening from its start, nothing kept.
        await page.click("#again");
        await page.waitForFunction(() => AromaticsPage.status.runs === 2 && !AromaticsPage.status.ended);
        assert.equal(await page.isVisible("#ended"), false);
        const presents = (await web.Status(page)).presents;
        await page.waitForFunction((n) => AromaticsPage.status.presents > n + 2, presents);

        // Nothing was stored but the offline cache, and nothing fetched from outside the page's
        // folder.
        assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]),
                         [0, 0, ""]);
        const folder = new URL(".", httpUrl).href;
        assert.deepEqual(requests.filter((u) => !u.startsWith(folder) && !u.startsWith("data:")), []);
        assert.deepEqual(errors, []);
        await context.close();
      }),

    t.test("on a virtual clock: the opening takes 18.09 s of program time", async () => {
      // A screen of 1.5 device pixels per CSS pixel: the whole scale counts device pixels, and
      // the picture's pixels still fall on whole device pixels where a centred canvas would
      // stand at a fraction of one.
      const context = await browser.newContext({ viewport: { width: 1003, height: 701 },
                                                 deviceScaleFactor: 1.5 });
      const page = await context.newPage();
      // The page's clock, timers included, moves only when the test moves it.
      await page.clock.install({ time: web.UtcTime("10:00:00") });
      await page.clock.pauseAt(web.UtcTime("10:00:01"));
      await page.goto(httpUrl);
      let status = await web.Status(page);
      for (let ms = 0; status.firstKeyWaitMicros < 0 && ms < 30000; ms += 10) {
        await page.clock.runFor(10);
        status = await web.Status(page);
      }
      const box = await web.CanvasBox(page);
      // (CSS lengths are kept in 1/64 px.)
      assert.deepEqual([Math.round(box.width * 1.5), Math.round(box.height * 1.5)], [1280, 800]);
      const png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "virtual-title",
                                       undefined, () => page.clock.runFor(150));
      assert.ok(png.equal, png.detail);
      console.log(`opening on the virtual clock ${(status.firstKeyWaitMicros / 1e6).toFixed(4)} s`);
      // Pauses run on millisecond timers: each may end up to 1 ms late.
      assert.ok(status.firstKeyWaitMicros >= OPENING_MICROS, `${status.firstKeyWaitMicros} µs`);
      assert.ok(status.firstKeyWaitMicros <= OPENING_MICROS + 5000, `${status.firstKeyWaitMicros} µs`);
      await context.close();
    }),

    t.test("the page's drawing: when the program waits, in few rectangles, as told, not while hidden",
      async () => {
        // The page without its program, drawing a picture the test writes into a memory of its own.
        const html = fs.readFileSync(settings.page, "utf8");
        const cut = html.lastIndexOf("<script");
        const file = path.join(settings.shots, "page-without-program.html");
        fs.writeFileSync(file, html.slice(0, cut) + html.slice(html.indexOf("</script>", cut) + 9));
        const { page, errors, context } =
          await web.OpenPage(browser, pathToFileURL(file).href, { width: 1400, height: 900 });
        const steps = await page.evaluate(async () => {
          const W = 640, H = 400, POINTER = 64;
          const memory = new Uint8Array(POINTER + W * H * 4);
          const words = new Uint32Array(memory.buffer, POINTER, W * H);
          words.fill(0xff000000);
          const canvas = document.getElementById("screen").getContext("2d");
          const calls = [];
          const put = canvas.putImageData.bind(canvas);
          canvas.putImageData = (image, dx, dy, x, y, w, h) => {
            calls.push([x, y, w, h]);
            put(image, dx, dy, x, y, w, h);
          };
          // The page can be made to look hidden, as a tab in the background is.
          let hidden = false;
          Object.defineProperty(document, "visibilityState", { get: () => (hidden ? "hidden" : "visible") });
          Object.defineProperty(document, "hidden", { get: () => hidden });
          const paint = (x, y, w, h, colour) => {
            for (let row = y; row < y + h; ++row) words.fill(colour, row * W + x, row * W + x + w);
          };
          const onCanvas = () => {
            const shown = new Uint32Array(canvas.getImageData(0, 0, W, H).data.buffer);
            return shown.every((v, i) => v === words[i]);
          };
          const steps = [];
          // Also times the page's work: its part of the changes, and the drawing when the program
          // waits (or, hidden, when the page is shown again).
          const step = async (name, changes, { hiddenFor = 0 } = {}) => {
            calls.length = 0;
            let drawMs = 0, changeMs = 0;
            hidden = hiddenFor > 0;
            for (const [x, y, w, h, colour] of changes) {
              if (colour !== undefined) paint(x, y, w, h, colour);
              const start = performance.now();
              AromaticsPage.changed(x, y, w, h);
              changeMs += performance.now() - start;
            }
            const before = calls.length;
            let start = performance.now();
            await AromaticsPage.sleep(0, false, 0);
            drawMs = performance.now() - start;
            const whileHidden = calls.length;
            for (let i = 1; i < hiddenFor; ++i) await AromaticsPage.sleep(0, false, 0);
            if (hidden) {
              hidden = false;
              start = performance.now();
              document.dispatchEvent(new Event("visibilitychange"));
              drawMs = performance.now() - start;
            }
            steps.push({ name, before, whileHidden: hiddenFor ? whileHidden : 0, calls: calls.slice(),
                         equal: onCanvas(), drawMs, changeMs,
                         waitingAreas: AromaticsPage.status.waitingAreas });
          };
          AromaticsPage.picture(() => memory, POINTER);
          // Text rows changed one by one in one wait, touching: one rectangle.
          await step("rows", [[0, 0, 640, 16, 0xff0000ff], [8, 16, 16, 16, 0xff00ff00],
                              [0, 32, 640, 16, 0xffff0000]]);
          // Changes far apart stay apart; many small ones are joined into at most four.
          await step("apart", [[0, 0, 8, 8, 0xffffffff], [632, 392, 8, 8, 0xffffffff]]);
          const many = [];
          for (let i = 0; i < 10; ++i) many.push([i * 64, i * 40, 8, 8, 0xff00ffff]);
          await step("many", many);
          // What it is told of is drawn as told: narrowing an area to the pixels that changed is
          // the program's part (the test of the opening in real time checks it).
          await step("inside", [[300, 205, 4, 3, 0xff00ff00], [0, 200, 640, 16]]);
          // Hidden, nothing is drawn when the program waits; shown again, the change is drawn.
          await step("hidden", [[0, 300, 64, 16, 0xff00ff00]], { hiddenFor: 3 });
          // A long time hidden: text-row areas all over the screen, some of them changed back,
          // are drawn when the page is shown again, exactly and in a few rectangles, with no
          // more kept waiting than one wait's worth.
          const backlog = [];
          for (let i = 0; i < 1200; ++i) {
            backlog.push([(i * 37) % 600, (i * 16) % 400, 40, 16, [0xffffff00, 0xff00ff00, 0xff000000][i % 3]]);
          }
          await step("backlog", backlog, { hiddenFor: 1 });
          return steps;
        });
        const byName = Object.fromEntries(steps.map((s) => [s.name, s]));
        for (const s of steps) {
          assert.equal(s.before, 0, `${s.name}: drawn before the program waited`);
          assert.equal(s.whileHidden, 0, `${s.name}: drawn while the page was hidden`);
          assert.ok(s.equal, `${s.name}: the canvas differs from the picture`);
        }
        assert.deepEqual(byName.rows.calls, [[0, 0, 640, 48]]);
        assert.deepEqual(byName.apart.calls, [[0, 0, 8, 8], [632, 392, 8, 8]]);
        assert.ok(byName.many.calls.length <= 4 && byName.many.calls.length >= 1,
                  JSON.stringify(byName.many.calls));
        assert.deepEqual(byName.inside.calls, [[0, 200, 640, 16]]);
        assert.deepEqual(byName.hidden.calls, [[0, 300, 64, 16]]);
        const backlog = byName.backlog;
        console.log(`1,200 areas while hidden: ${backlog.changeMs.toFixed(1)} ms to note them, ` +
                    `${backlog.drawMs.toFixed(1)} ms to draw them when shown`);
        assert.ok(backlog.calls.length >= 1 && backlog.calls.length <= 4, JSON.stringify(backlog.calls));
        assert.ok(backlog.waitingAreas <= 64, `${backlog.waitingAreas} areas kept waiting to be drawn`);
        assert.deepEqual(errors, []);
        await context.close();
      }),

    t.test("the opening in a hidden tab, then shown: nothing drawn while hidden, then the title at once",
      async () => {
        const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, deviceScaleFactor: 1 });
        const page = await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        // The page looks hidden, as a tab in the background does, until the test shows it.
        await page.addInitScript(() => {
          let hidden = true;
          Object.defineProperty(document, "visibilityState", { get: () => (hidden ? "hidden" : "visible") });
          Object.defineProperty(document, "hidden", { get: () => hidden });
          window.showPage = () => {
            const start = performance.now();
            hidden = false;
            document.dispatchEvent(new Event("visibilitychange"));
            return { drawMs: performance.now() - start, draws: AromaticsPage.status.draws };
          };
        });
        await page.goto(fileUrl);
        await web.WaitForKeyWait(page);
        const before = await web.Status(page);
        assert.equal(before.draws, 0, "drawn while the page was hidden");
        assert.ok(before.presents > 100, `${before.presents} presents`);
        assert.ok(before.waitingAreas <= 64, `${before.waitingAreas} areas kept waiting to be drawn`);
        const shown = await page.evaluate(() => window.showPage());
        console.log(`the opening's ${before.presents} presents while hidden: ` +
                    `${shown.drawMs.toFixed(1)} ms to draw them when shown`);
        assert.ok(shown.draws >= 1 && shown.draws <= 4, `${shown.draws} draws`);
        const png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "hidden-then-shown-title");
        assert.ok(png.equal, png.detail);
        assert.deepEqual(errors, []);
        await context.close();
      }),

    t.test("a browser that compiles only small programs on the page's thread: the program starts all the same",
      async () => {
        const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
        const page = await context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        // As older Chromes do: a compile of more than 4 KB on the page's thread is refused.
        await page.addInitScript(() => {
          const Compile = WebAssembly.Module;
          window.refusedCompiles = 0;
          WebAssembly.Module = function (bytes) {
            if (bytes.length <= 4096) return new Compile(bytes);
            window.refusedCompiles++;
            throw new RangeError("WebAssembly.Compile is disallowed on the main thread, " +
                                 "if the buffer size is larger than 4KB");
          };
        });
        await page.goto(fileUrl);
        await page.waitForFunction(() => AromaticsPage.status.draws > 0 || AromaticsPage.status.ended);
        assert.equal(await page.evaluate(() => window.refusedCompiles), 1);
        assert.equal((await web.Status(page)).error, "");
        assert.deepEqual(errors, []);
        await context.close();
      }),

    t.test("from disk: the opening in real time, drawn only where it changes, a fast tap of SPACE, unknown keys, focus loss, resizing", async () => {
      const { page, requests, errors, context } =
        await web.OpenPage(browser, fileUrl, { width: 1400, height: 900 }, null, {}, NoteLooseDraws);
      await web.WaitForKeyWait(page);
      // Every rectangle drawn holds a changed pixel in its first and last row and column.
      const draws = await page.evaluate(() => window.draws);
      assert.ok(draws.count > 100, `${draws.count} draws`);
      assert.deepEqual(draws.loose, []);
      let png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "file-title");
      assert.ok(png.equal, png.detail);

      const status = await web.Status(page);
      // In real time the opening takes its 18.09 s and a little more: timers wake late, and
      // drawing takes time of its own (the virtual-clock test counts program time only).
      const opening = status.firstKeyWaitMicros;
      console.log(`opening in real time ${(opening / 1e6).toFixed(3)} s, ` +
                  `first frame ${status.firstFrameAt.toFixed(0)} ms after the page began to load`);
      assert.ok(opening >= OPENING_MICROS, `opening took ${opening} µs`);
      assert.ok(opening < OPENING_MICROS + 3000000, `opening took ${opening} µs`);

      // The window at other sizes: always the largest whole scale that fits, centred, on black.
      const sizes = [
        { width: 700, height: 480, scale: 1 },
        { width: 1400, height: 900, scale: 2 },
        { width: 1300, height: 1300, scale: 2 },
        { width: 2000, height: 1300, scale: 3 },
      ];
      for (const size of sizes) {
        await page.setViewportSize({ width: size.width, height: size.height });
        // A frame's callbacks run after its resize events, so the page has fitted itself.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        await page.waitForFunction((s) => AromaticsPage.status.scale === s, size.scale);
        const box = await web.CanvasBox(page);
        assert.equal(box.width, 640 * size.scale, `${size.width}×${size.height}`);
        assert.equal(box.height, 400 * size.scale, `${size.width}×${size.height}`);
        assert.ok(box.bottom <= box.barTop + 0.5, "the canvas stays above the key line");
        assert.ok(Math.abs(box.x + box.width / 2 - size.width / 2) <= 0.5, `centred: ${JSON.stringify(box)}`);
        // Every entry of the key table is shown whole, however narrow the window.
        assert.deepEqual(await CutKeyEntries(page), [], `${size.width}×${size.height}`);
        png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots,
                                   `file-title-${size.width}x${size.height}`);
        assert.ok(png.equal, `${size.width}×${size.height}: ${png.detail}`);
        await page.screenshot({ path: path.join(settings.shots, `file-page-${size.width}x${size.height}.png`) });
      }
      await page.setViewportSize({ width: 1400, height: 900 });
      // The page's picture is the one the program's rule gives, the desktop's (picture_fit_test.cpp):
      // a wide, low stage keeps the whole scale, a laptop's or a zoomed one's goes sharp.
      const fits = await page.evaluate(() => [[2000, 420], [3000, 630], [2049, 1152], [990, 1760]]
        .map(([w, h]) => AromaticsPage.pictureFor(w, h)));
      assert.deepEqual(fits, [
        { width: 640, height: 400, x: 680, y: 10, whole: 1, factor: 0 },
        { width: 1008, height: 630, x: 996, y: 0, whole: 0, factor: 2 },
        { width: 1843, height: 1152, x: 103, y: 0, whole: 0, factor: 3 },
        { width: 990, height: 619, x: 0, y: 570, whole: 0, factor: 2 },
      ]);

      // The key table can be hidden and shown again; the line keeps its buttons.
      await page.click("#toggle-keys");
      assert.equal(await page.isVisible("#keys"), false);
      assert.equal(await page.textContent("#toggle-keys"), "キー表を表示");
      await page.click("#toggle-keys");
      assert.equal(await page.isVisible("#keys"), true);

      // Keys the program has no use for change nothing.
      for (const code of ["F12", "NumLock", "Meta", "ContextMenu"]) await page.keyboard.press(code);
      // Nor do a Mac's かな and 英数 keys, which switch the system's input method; the page keeps
      // them from the browser.
      const macKeysKept = await page.evaluate(() => ["Lang1", "Lang2"].map((code) => {
        const down = new KeyboardEvent("keydown", { code, key: "Unidentified", cancelable: true });
        window.dispatchEvent(down);
        window.dispatchEvent(new KeyboardEvent("keyup", { code, key: "Unidentified" }));
        return down.defaultPrevented;
      }));
      assert.deepEqual(macKeysKept, [true, true]);
      await web.WaitForKeyWait(page);
      png = await web.CanvasShot(page, replayShots.pngOf("title"), settings.shots, "file-title-after-keys");
      assert.ok(png.equal, png.detail);

      // ESC held keeps SPACE from counting, until the page loses the focus: then it is let go.
      await page.keyboard.down("Escape");
      await web.WaitForKeyWait(page);
      await page.evaluate(() => window.dispatchEvent(new Event("blur")));
      // A tap whose key is up again before the program looks (one batch of events, as from an
      // on-screen keyboard or remote desktop): SPACE still leaves the title.
      await page.evaluate(() => {
        window.dispatchEvent(new KeyboardEvent("keydown", { code: "Space", key: " " }));
        window.dispatchEvent(new KeyboardEvent("keyup", { code: "Space", key: " " }));
      });
      await web.WaitForKeyWait(page);
      await page.keyboard.up("Escape");
      // The exercise screen's menu bar (rows 1 and 2) is the same for every problem.
      png = await web.CanvasShot(page, replayShots.pngOf("exercise"), settings.shots, "file-after-tap",
                                 { y: 16, height: 32 });
      assert.ok(png.equal, png.detail);

      // The program's keys are kept from the browser (no scrolling, no help page, no focus
      // moving away); the browser's own F11 and its shortcuts with CTRL stay the browser's.
      await page.evaluate(() => {
        window.prevented = {};
        window.addEventListener("keydown", (e) => { window.prevented[e.code] = e.defaultPrevented; });
      });
      for (const key of ["ArrowDown", "Space", "F1", "Tab", "Backspace", "End", "Digit3", "F11",
                         "Control+KeyA"]) {
        await page.keyboard.press(key);
      }
      assert.deepEqual(await page.evaluate(() => window.prevented), {
        ArrowDown: true, Space: true, F1: true, Tab: true, Backspace: true, End: true, Digit3: true,
        F11: false, ControlLeft: true, KeyA: false,
      });

      assert.deepEqual(requests.filter((u) => u !== fileUrl && !u.startsWith("data:")), []);
      assert.deepEqual(errors, []);
      await context.close();
    }),
  ]);
});
