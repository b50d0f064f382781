// How soon the browser edition shows its first frame in headless chromium: over http on an
// emulated slow network (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip), with the folder sent
// gzip-compressed by the project's server and uncompressed by a plain one, each on a fresh
// profile; and offline from the service worker's cache with the server stopped, to the first
// frame and to the title prompt. Medians of `runs` (3 unless told).
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-first-frame.js
//        [build/web [runs]]
"use strict";

const path = require("node:path");
const { spawn } = require("node:child_process");
const web = require("../tests/web/web_support");

const folder = path.resolve(process.argv[2] || "build/web");
const runs = Number(process.argv[3] || 3);
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// serve_web.py on the folder; `stop` ends it.
async function ServeCompressed() {
  const child = spawn("python3", [path.join(__dirname, "../tools/serve-web/serve_web.py"), "--port", "0",
                                  "--quiet", folder], { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((resolve) => child.stdout.once("data", (d) => resolve(String(d))));
  const exited = new Promise((resolve) => child.once("exit", resolve));
  return { url: /(http:\S+)/.exec(line)[1], stop: () => (child.kill(), exited) };
}

async function ServePlain() {
  const server = await web.ServeDirectory(folder);
  return { url: `http://127.0.0.1:${server.port}/`, stop: () => server.close() };
}

// Milliseconds from the start of the navigation to the first frame, the bytes received until
// then, and those of the whole first visit (the page and the worker's cache of the folder).
async function FirstFrame(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", SLOW);
  // Bytes over the network: the program inlined as a data: address is no transfer.
  let bytes = 0;
  const overHttp = new Set();
  cdp.on("Network.requestWillBeSent", (e) => e.request.url.startsWith("http") && overHttp.add(e.requestId));
  cdp.on("Network.loadingFinished", (e) => { if (overHttp.has(e.requestId)) bytes += e.encodedDataLength; });
  // The whole visit, the service worker's fetches included (bodies as sent, and headers).
  let visit = 0;
  context.on("requestfinished", async (request) => {
    if (!request.url().startsWith("http")) return;
    const sizes = await request.sizes();
    visit += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  await page.goto(url);
  await page.waitForFunction(() => AromaticsPage.status.firstFrameAt >= 0, null, { polling: 10 });
  const at = (await web.Status(page)).firstFrameAt;
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  await context.close();
  return { at, bytes, visit };
}

(async () => {
  const browser = await web.LaunchChromium({ chromium: process.env.AROMATICS_CHROMIUM || undefined });
  for (const [label, serve] of [["gzip-compressed (serve_web.py)", ServeCompressed],
                                ["uncompressed (plain server)", ServePlain]]) {
    const server = await serve();
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await FirstFrame(browser, server.url));
    await server.stop();
    console.log(`first frame over http at 1.6 Mbit/s, 150 ms, ${label}: median ` +
                `${Median(results.map((r) => r.at)).toFixed(0)} ms ` +
                `(${results.map((r) => r.at.toFixed(0)).join(", ")}), ` +
                `${(Median(results.map((r) => r.bytes)) / 1024).toFixed(0)} KiB received by then, ` +
                `${(Median(results.map((r) => r.visit)) / 1024).toFixed(0)} KiB in the whole first visit ` +
                "(the service worker's copy of the folder included)");
  }

  // Offline: one visit and a reload put the page under its worker; then no network, no server.
  const server = await ServeCompressed();
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  if (!(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)))) throw new Error("no worker");
  await context.setOffline(true);
  await server.stop();
  const frames = [];
  const prompts = [];
  for (let i = 0; i < runs; ++i) {
    await page.reload();
    await web.WaitForKeyWait(page);
    prompts.push(await page.evaluate(() => performance.now()));
    frames.push((await web.Status(page)).firstFrameAt);
  }
  console.log(`offline from the service worker: first frame median ${Median(frames).toFixed(0)} ms ` +
              `(${frames.map((f) => f.toFixed(0)).join(", ")}), title prompt median ` +
              `${(Median(prompts) / 1000).toFixed(2)} s (${prompts.map((p) => (p / 1000).toFixed(2)).join(", ")}) ` +
              "after the reload began (the opening itself lasts 18.09 s)");
  await context.close();
  await browser.close();
})();
