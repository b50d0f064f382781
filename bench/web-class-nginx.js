// A class opening the browser edition at once from Debian's nginx with the documented
// configuration (packaging/web/nginx-aromatics.conf), in headless chromium, each learner in a
// browser context of their own: what the server sends a learner at the first visit (from nginx's
// own log: bytes with headers, by file) and at the second; how long the server is busy with the
// first visits (its log: first request in to last answer out); and how long until every learner
// has the first frame, the complete offline copy and the title prompt (the program's opening
// lasts about 18 s; forty browsers on one machine share its CPUs, which a class's forty devices
// do not); one learner alone for comparison. The minimum, median and maximum of `runs` (3 unless
// told), each on a fresh server and browser, and the machine's load before and after.
// Usage: NODE_PATH=build/web-build/web-test/node_modules node bench/web-class-nginx.js
//        [build/web [learners [runs]]]   (AROMATICS_NGINX: another nginx than /usr/sbin/nginx)
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const web = require("../tests/web/web_support");
const { StartNginx } = require("../tests/web/web_server_support");

const folder = path.resolve(process.argv[2] || "build/web");
const learners = Number(process.argv[3] || 40);
const runs = Number(process.argv[4] || 3);
const nginx = process.env.AROMATICS_NGINX || "/usr/sbin/nginx";
const snippet = path.join(__dirname, "../packaging/web/nginx-aromatics.conf");
const viewport = { width: 700, height: 500 };

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds from `start` until the page shows its first frame, has its offline copy (the
// worker active, its cache holding every file but the worker, and their list) and waits at the title.
async function Learner(context, url, start, files) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => AromaticsPage.status.presents > 0, null, { timeout: 120000 });
  const frame = Date.now() - start;
  await page.waitForFunction(async (count) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration?.active?.state !== "activated") return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === count;
  }, files, { timeout: 120000, polling: 50 });
  const copy = Date.now() - start;
  await web.WaitForKeyWait(page, 120000);
  const title = Date.now() - start;
  return { page, frame, copy, title };
}

async function Class(count) {
  const server = await StartNginx({ program: nginx, folder, snippet });
  const browser = await web.LaunchChromium({ chromium: process.env.AROMATICS_CHROMIUM });
  try {
    const contexts = await Promise.all(Array.from({ length: count },
      () => browser.newContext({ viewport, deviceScaleFactor: 1 })));
    // Every file but the worker, and the list of their digests the worker keeps beside them.
    const files = fs.readdirSync(folder).filter((file) => file !== "service-worker.js").length + 1;
    const start = Date.now();
    const visits = await Promise.all(contexts.map((context) => Learner(context, server.url, start, files)));
    const first = server.Requests();
    // The second visit, with the browser's check for a new worker.
    await Promise.all(visits.map((visit) => visit.page.close()));
    await Promise.all(contexts.map(async (context) => {
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => AromaticsPage.status.presents > 0);
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    }));
    await server.stop();
    const second = server.Requests(first.length);
    const errors = server.Errors();
    const sum = (requests) => requests.reduce((total, r) => total + r.bytes, 0);
    const byFile = {};
    for (const r of first) {
      const key = `${r.status} ${path.basename(r.uri) || "(folder)"}`;
      byFile[key] = (byFile[key] || 0) + r.bytes;
    }
    // The server's part: from the first request's arrival to the last answer's end.
    const begun = Math.min(...first.map((r) => r.end - r.seconds));
    const served = Math.max(...first.map((r) => r.end));
    return {
      served: Math.round((served - begun) * 1000),
      slowest: Math.round(Math.max(...first.map((r) => r.seconds)) * 1000),
      frame: Math.max(...visits.map((v) => v.frame)),
      copy: Math.max(...visits.map((v) => v.copy)),
      title: Math.max(...visits.map((v) => v.title)),
      firstBytes: sum(first) / count,
      firstRequests: first.length / count,
      secondBytes: sum(second) / count,
      secondRequests: second.length / count,
      secondStatuses: [...new Set(second.map((r) => r.status))].join(" "),
      byFile: Object.fromEntries(Object.entries(byFile).map(([k, v]) => [k, v / count])),
      errors,
    };
  } finally {
    await browser.close();
    await server.stop();
    server.remove();
  }
}

(async () => {
  console.log(`${folder}, ${learners} learners, ${runs} runs, ${os.cpus().length} CPUs, ` +
              `load ${os.loadavg()[0].toFixed(1)}`);
  for (const count of [1, learners]) {
    const results = [];
    for (let run = 0; run < runs; ++run) results.push(await Class(count));
    const m = (key) => Median(results.map((r) => r[key]));
    const spread = (key) => {
      const values = results.map((r) => r[key]);
      return `${Math.min(...values)} / ${Median(values)} / ${Math.max(...values)} ms`;
    };
    console.log(`\n${count} learner${count > 1 ? "s" : ""} at once (min / median / max of ${runs}; ` +
                `load ${os.loadavg()[0].toFixed(1)}):`);
    console.log(`  the server, first request to last answer ${spread("served")} ` +
                `(slowest answer, median ${m("slowest") || "< 1"} ms)`);
    console.log(`  every learner at the first frame    ${spread("frame")}`);
    console.log(`  every learner with the offline copy ${spread("copy")}`);
    console.log(`  every learner at the title prompt   ${spread("title")}`);
    const kib = (key, digits) => [Math.min, Median, Math.max]
      .map((f) => (f(...(f === Median ? [results.map((r) => r[key])] : results.map((r) => r[key]))) / 1024)
        .toFixed(digits)).join(" / ");
    console.log(`  first visit  ${kib("firstBytes", 1)} KiB a learner in ${m("firstRequests")} requests`);
    for (const [key, bytes] of Object.entries(results[0].byFile)) {
      console.log(`    ${key.padEnd(28)} ${(bytes / 1024).toFixed(1)} KiB`);
    }
    console.log(`  second visit ${kib("secondBytes", 2)} KiB a learner in ` +
                `${m("secondRequests")} requests (status ${results[0].secondStatuses || "none"})`);
    const errors = results.map((r) => r.errors).filter((e) => e);
    console.log(`  nginx errors: ${errors.length ? errors.join("\n") : "none"}`);
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
