// One driver over the three browser engines, so that a test is written once: Debian's chromium
// through playwright-core, WebKitGTK's MiniBrowser through WebKitWebDriver under a private Xvfb,
// and Firefox ESR over WebDriver BiDi through puppeteer-core. Each engine says what it can give
// (`can`), so that a test that needs something an engine lacks says so and runs where it can.
"use strict";

const fs = require("node:fs");
const net = require("node:net");
const { spawn } = require("node:child_process");

const ENGINES = ["chromium", "webkit", "gecko"];

// A browser's clock in the page's time zone: the tests fix wall clocks in UTC.
const BROWSER_ENV = { ...process.env, TZ: "UTC" };

function FreePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A function and its argument as the text of a script that returns the function's result.
function CallText(fn, arg) {
  return `return (${fn.toString()})(${arg === undefined ? "" : JSON.stringify(arg)});`;
}

// Polls `check` (a page function) until it gives a true value.
async function PollPage(page, fn, arg, { timeout = 60000, interval = 20 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    let value;
    try {
      value = await page.evaluate(fn, arg);
    } catch (error) {
      // A page being loaded has no document to ask yet.
      if (!/navigat|context|document|reload|unload|destroyed/i.test(String(error))) throw error;
    }
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${fn}`);
    await Sleep(interval);
  }
}

// ---- Chromium (playwright-core) ----

async function LaunchChromium() {
  const { chromium } = require("playwright-core");
  const { ChromiumOptions } = require("./web_support");
  const browser = await chromium.launch({ ...ChromiumOptions(), env: BROWSER_ENV });
  return {
    name: "chromium",
    can: { touch: true, beforeunload: true, offlineEmulation: true },
    async newPage({ width = 1400, height = 900, touch = false } = {}) {
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
                                                 timezoneId: "UTC", hasTouch: touch });
      const page = await context.newPage();
      let session = null;
      return {
        raw: page,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, options) => PollPage(page, fn, arg, options),
        screenshot: () => page.screenshot(),
        keyDown: (code) => page.keyboard.down(code),
        keyUp: (code) => page.keyboard.up(code),
        async click(x, y) {
          await page.mouse.click(x, y);
        },
        async touchTap(x, y) {
          session = session || (await context.newCDPSession(page));
          const points = [{ id: 1, x, y }];
          await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
          await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        },
        // Whether closing the page now asks first (the page is closed either way).
        async closeAsks() {
          let asked = false;
          page.on("dialog", (dialog) => {
            asked = asked || dialog.type() === "beforeunload";
            dialog.accept().catch(() => {});
          });
          const closed = new Promise((resolve) => page.once("close", resolve));
          await page.close({ runBeforeUnload: true });
          await closed;
          return asked;
        },
        back: () => page.goBack(),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- Gecko (Firefox ESR over WebDriver BiDi, puppeteer-core) ----

// Puppeteer names keys by their values; the tests by their codes.
function PuppeteerKey(code) {
  if (code === "Space") return " ";
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  return code;
}

async function LaunchGecko() {
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({
    browser: "firefox", protocol: "webDriverBiDi", headless: true,
    executablePath: process.env.AROMATICS_FIREFOX || "/usr/bin/firefox-esr", env: BROWSER_ENV,
    // Service workers on the loopback without HTTPS, as on any secure context.
    extraPrefsFirefox: { "dom.serviceWorkers.enabled": true, "dom.serviceWorkers.testing.enabled": true },
  });
  return {
    name: "gecko",
    can: { touch: true, beforeunload: true, offlineEmulation: false },
    async newPage({ width = 1400, height = 900 } = {}) {
      const context = await browser.createBrowserContext();
      // A window of its own: a tab behind another is hidden, and its timers are slowed down.
      const page = await context.newPage({ type: "window" });
      await page.setViewport({ width, height });
      return {
        raw: page,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, options) => PollPage(page, fn, arg, options),
        screenshot: () => page.screenshot(),
        keyDown: (code) => page.keyboard.down(PuppeteerKey(code)),
        keyUp: (code) => page.keyboard.up(PuppeteerKey(code)),
        click: (x, y) => page.mouse.click(x, y),
        touchTap: (x, y) => page.touchscreen.tap(x, y),
        async closeAsks() {
          let asked = false;
          page.on("dialog", (dialog) => {
            asked = asked || dialog.type() === "beforeunload";
            dialog.accept().catch(() => {});
          });
          await page.close({ runBeforeUnload: true });
          for (let i = 0; i < 50 && !page.isClosed(); ++i) await Sleep(100);
          return asked;
        },
        back: () => page.goBack(),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- WebKit (WebKitWebDriver driving MiniBrowser under Xvfb) ----

// The WebDriver key values of the PC keys the tests type.
const WEBDRIVER_KEYS = {
  Space: "\uE00D", Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Tab: "\uE004",
  Delete: "\uE017", End: "\uE010", Home: "\uE011", ArrowLeft: "\uE012", ArrowUp: "\uE013",
  ArrowRight: "\uE014", ArrowDown: "\uE015", ShiftLeft: "\uE008", ControlLeft: "\uE009",
  AltLeft: "\uE00A", PageUp: "\uE00E", PageDown: "\uE00F",
  F1: "\uE031", F2: "\uE032", F3: "\uE033", F4: "\uE034", F5: "\uE035", F6: "\uE036",
  F7: "\uE037", F8: "\uE038", F9: "\uE039", F10: "\uE03A", F11: "\uE03B", F12: "\uE03C",
};
function WebDriverKey(code) {
  if (WEBDRIVER_KEYS[code]) return WEBDRIVER_KEYS[code];
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  throw new Error(`no WebDriver key for ${code}`);
}

// Debian keeps MiniBrowser beside WebKitGTK's library, in the machine's own multiarch folder.
function MiniBrowser() {
  if (process.env.AROMATICS_MINIBROWSER) return process.env.AROMATICS_MINIBROWSER;
  for (const arch of fs.readdirSync("/usr/lib")) {
    const file = `/usr/lib/${arch}/webkit2gtk-4.1/MiniBrowser`;
    if (fs.existsSync(file)) return file;
  }
  throw new Error("no MiniBrowser (Debian's libwebkit2gtk-4.1-0, which webkit2gtk-driver brings)");
}

// A WebKitWebDriver of its own for each page: the driver holds one session at a time.
async function StartWebKitDriver(display) {
  const port = await FreePort();
  const driver = spawn(process.env.AROMATICS_WEBKIT_DRIVER || "WebKitWebDriver", [`--port=${port}`],
                       { env: { ...BROWSER_ENV, DISPLAY: `:${display}` }, stdio: ["ignore", "ignore", "ignore"] });
  const base = `http://127.0.0.1:${port}`;
  async function call(method, address, body) {
    const response = await fetch(base + address, {
      method, headers: { "Content-Type": "application/json" }, body: body && JSON.stringify(body) });
    const answer = await response.json();
    if (answer.value && answer.value.error) {
      throw new Error(`${method} ${address}: ${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  }
  for (let i = 0; ; ++i) {
    try {
      await call("GET", "/status");
      break;
    } catch (error) {
      if (i > 200) throw error;
      await Sleep(50);
    }
  }
  return { call, stop: () => driver.kill() };
}

async function LaunchWebKit() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "2000x1200x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended with ${code}`)));
    xvfb.stdio[3].once("data", (data) => resolve(String(data).trim()));
  });
  const pages = new Set();
  return {
    name: "webkit",
    // WebDriver answers a beforeunload prompt itself; WebKitGTK's driver has no touch input.
    can: { touch: false, beforeunload: false, offlineEmulation: false },
    async newPage({ width = 1400, height = 900 } = {}) {
      const driver = await StartWebKitDriver(display);
      const call = driver.call;
      const session = await call("POST", "/session", { capabilities: { alwaysMatch: {
        "webkitgtk:browserOptions": { binary: MiniBrowser(),
                                      args: ["--automation"] },
        unhandledPromptBehavior: "accept",
      } } });
      const at = `/session/${session.sessionId}`;
      // The window is sized so that its page (the viewport) has the size asked for.
      await call("POST", `${at}/window/rect`, { width, height });
      const inner = await call("POST", `${at}/execute/sync`,
                               { script: "return [innerWidth, innerHeight]", args: [] });
      await call("POST", `${at}/window/rect`, { width: width * 2 - inner[0], height: height * 2 - inner[1] });
      const evaluate = async (fn, arg) => {
        const script = `const done = arguments[0];
          Promise.resolve().then(() => { ${CallText(fn, arg)} })
            .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
        const result = await call("POST", `${at}/execute/async`, { script, args: [] });
        if (result && result.error) throw new Error(result.error);
        return result ? result.value : undefined;
      };
      const actions = (list) => call("POST", `${at}/actions`, { actions: list });
      const pointer = (type, x, y) => actions([{ type: "pointer", id: "finger", parameters: { pointerType: type },
        actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
                  { type: "pointerDown", button: 0 }, { type: "pause", duration: 30 },
                  { type: "pointerUp", button: 0 }] }]);
      const close = async () => {
        if (!pages.delete(close)) return;
        await call("DELETE", at).catch(() => {});
        driver.stop();
      };
      pages.add(close);
      const page = {
        goto: (url) => call("POST", `${at}/url`, { url }),
        reload: () => call("POST", `${at}/refresh`, {}),
        evaluate,
        waitFor: (fn, arg, options) => PollPage(page, fn, arg, options),
        async screenshot() {
          return Buffer.from(await call("GET", `${at}/screenshot`), "base64");
        },
        keyDown: (code) => actions([{ type: "key", id: "keys", actions: [{ type: "keyDown", value: WebDriverKey(code) }] }]),
        keyUp: (code) => actions([{ type: "key", id: "keys", actions: [{ type: "keyUp", value: WebDriverKey(code) }] }]),
        click: (x, y) => pointer("mouse", x, y),
        touchTap: (x, y) => pointer("touch", x, y),
        closeAsks: null,
        back: () => call("POST", `${at}/back`, {}),
        close,
      };
      return page;
    },
    async close() {
      for (const close of [...pages]) await close();
      xvfb.kill();
    },
  };
}

function Launch(name) {
  if (name === "chromium") return LaunchChromium();
  if (name === "webkit") return LaunchWebKit();
  if (name === "gecko") return LaunchGecko();
  throw new Error(`no engine ${name} (${ENGINES.join(", ")})`);
}

// Common to every engine's page: a key pressed and let go.
async function Press(page, code) {
  await page.keyDown(code);
  await page.keyUp(code);
}

module.exports = { ENGINES, Launch, Press, PollPage, Sleep };
