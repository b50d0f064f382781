// The page and its worker as built use no feature newer than the oldest engines supported
// (newer_features.json beside this test, kept by hand: each feature with the first versions that
// have it), except behind a feature test (just before the use, or just after it for `x ? x() :`); the README states the same minimum.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");

// --page build/web/index.html --worker build/web/service-worker.js --readme README.md
const args = process.argv.slice(2);
const settings = {};
for (let i = 0; i + 1 < args.length; i += 2) settings[args[i].replace(/^--/, "")] = args[i + 1];
const list = JSON.parse(fs.readFileSync(path.join(__dirname, "newer_features.json"), "utf8"));
const { minimum } = list;

// The parts of the built page, by kind: its scripts (with the worker's), its style, its markup.
function Parts() {
  const html = fs.readFileSync(settings.page, "utf8");
  const inside = (tag) => [...html.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, "g"))].map((m) => m[1]);
  return {
    script: [...inside("script"), fs.readFileSync(settings.worker, "utf8")].join("\n"),
    style: inside("style").join("\n"),
    markup: html.replace(/<(script|style)>[\s\S]*?<\/\1>/g, "").replace(/<!--[\s\S]*?-->/g, ""),
  };
}

// A style sheet's rules as { selectors, body }.
function Rules(style) {
  const rules = [];
  for (const m of style.replace(/\/\*[\s\S]*?\*\//g, "").matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
    rules.push({ selectors: m[1].trim().split(",").map((s) => s.trim()), body: m[2] });
  }
  return rules;
}

const NEWER = (since) => Object.keys(minimum).some((engine) => since[engine] > minimum[engine]);

test("the features of the page and the worker", async (t) => {
  const parts = Parts();
  await t.test("each listed feature is newer than the minimum in one engine at least", () => {
    for (const feature of list.features) {
      assert.ok(NEWER(feature.since), `${feature.name} is not newer than ${JSON.stringify(minimum)}`);
      assert.ok(parts[feature.in] !== undefined, `${feature.name}: no part ${feature.in}`);
    }
  });

  await t.test("none is used, but behind its feature test or in a rule of its own", () => {
    const found = [];
    for (const feature of list.features) {
      const text = parts[feature.in];
      const pattern = new RegExp(feature.pattern, "g");
      if (feature.alone) {
        for (const rule of Rules(text)) {
          const using = rule.selectors.filter((s) => new RegExp(feature.pattern).test(s));
          if (using.length && using.length !== rule.selectors.length) {
            found.push(`${feature.name} beside other selectors: ${rule.selectors.join(", ")}`);
          }
        }
        continue;
      }
      for (const m of text.matchAll(pattern)) {
        const before = text.slice(Math.max(0, m.index - 300), m.index + m[0].length + 20);
        if (feature.guard && new RegExp(feature.guard).test(before)) continue;
        const line = text.slice(text.lastIndexOf("\n", m.index) + 1, text.indexOf("\n", m.index));
        found.push(`${feature.name}: ${line.trim().slice(0, 160)}`);
      }
    }
    assert.deepEqual(found, []);
  });

  await t.test("a feature test in the list finds what it is meant to find", () => {
    // The test would pass on nothing at all: a page with the faults it looks for fails.
    const faults = {
      script: "if (Object.hasOwn(files, name)) x.at(-1);\nconst a = Uint8Array.fromBase64(s);",
      style: "a:focus-visible, b { outline: 1px }\nc:has(d) { }",
      markup: "<div inert></div>",
    };
    const names = [];
    for (const feature of list.features) {
      const text = faults[feature.in];
      if (feature.alone) {
        if (Rules(text).some((r) => r.selectors.some((s) => new RegExp(feature.pattern).test(s)) &&
                                    !r.selectors.every((s) => new RegExp(feature.pattern).test(s)))) {
          names.push(feature.name);
        }
      } else if ([...text.matchAll(new RegExp(feature.pattern, "g"))].some((m) =>
        !(feature.guard && new RegExp(feature.guard).test(text.slice(Math.max(0, m.index - 300), m.index + m[0].length + 20))))) {
        names.push(feature.name);
      }
    }
    assert.deepEqual(names.sort(), ["Array.prototype.at", "Object.hasOwn", "Uint8Array.fromBase64", ":focus-visible",
                                    ":has()", "the inert attribute"].sort());
  });

  await t.test("the README states the same minimum", () => {
    const readme = fs.readFileSync(settings.readme, "utf8");
    const line = `Safari and iPadOS ${minimum.safari}, Chrome ${minimum.chrome}, Firefox ${minimum.firefox}`;
    assert.ok(readme.includes(line), `the README should say "${line}"`);
  });
});
