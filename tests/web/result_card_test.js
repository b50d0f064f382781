// The result card in the page after a whole course on a fixed clock, in a wide window and on a
// phone held upright: absent until the end of the practice, then the program's card (its lines
// those of the replay's card of the same course), copied as that text whichever way the browser lets the
// page copy, printed alone on one A4 page, and readable in a phone's screenshot.
"use strict";

const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("node:fs");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const web = require("./web_support");

const settings = web.SettingsFromArgs(process.argv.slice(2));
const HEADING = "芳香族化合物　練習の記録";
// Problems graded wrong (ESC on the empty ring) this many times before HELP shows the answer.
const WRONG_GRADINGS = { 2: 1, 3: 2 };

// The whole course as a key script: every answer shown with HELP, some after wrong gradings,
// no explanation read. The page's clock stands still once set, the replay's runs on: set again
// before each problem, it gives both the same problems (the program seeds from it each time).
function CourseScript() {
  const steps = ["wait", "shot title", "clock 09:00:00", "tap space"];
  for (let n = 1; n <= 20; ++n) {
    steps.push("wait", `shot p${String(n).padStart(2, "0")}`);
    for (let i = 0; i < (WRONG_GRADINGS[n] || 0); ++i) steps.push("tap esc", "wait");
    steps.push("tap help", "wait", "tap n", "wait", "clock 09:00:00", "tap return");
  }
  steps.push("wait", "shot end", "tap n", "expect-exit 0");
  const file = path.join(settings.shots, "course.keys");
  fs.writeFileSync(file, steps.join("\n") + "\n");
  return file;
}

// The card's lines the course must give: the heading, the page's fixed date and time, then the
// score and one line per problem as the replay's card of the same course (result.json) has them.
function ExpectedLines(replayCard) {
  const how = (p) => {
    const wrong = p.wrong_gradings ? `${p.wrong_gradings}回まちがえた後に` : "";
    if (p.outcome === "shown") return `${wrong}答を表示（HELP）`;
    return p.wrong_gradings ? `${wrong}正解` : "1回目で正解";
  };
  return [HEADING, "日時　2026年1月5日 09:00:00",
          `得点　${replayCard.score}点／${replayCard.full_score}点`,
          ...replayCard.problems.map((p) => [`第${p.number}問`, p.compound, `${p.points}点`, how(p),
                                             ...(p.hint_used ? ["ヒント使用"] : [])].join("\u3000"))];
}

// Notes what the screen's meaning said when the card appeared (window.cardAppearedWith).
function WatchCard() {
  const card = document.getElementById("card");
  window.cardAppearedWith = null;
  new MutationObserver(() => {
    if (!card.hidden && window.cardAppearedWith === null) {
      window.cardAppearedWith = document.getElementById("meaning").textContent;
    }
  }).observe(card, { attributes: true, attributeFilter: ["hidden"] });
}

// The card as the page shows it: its lines' texts in order, its box and that of its buttons (the
// end of its content), the picture's box, and the smallest font size of any text in it (CSS
// pixels).
function CardOnPage(page) {
  return page.evaluate(() => {
    const card = document.getElementById("card");
    const lines = [document.getElementById("card-heading"),
                   ...card.querySelectorAll("#card-lines > p, #card-problems > li, #card-note > p")];
    let smallest = Infinity;
    const walker = document.createTreeWalker(card, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!node.textContent.trim() || element.closest(".gap") || !element.getClientRects().length) continue;
      smallest = Math.min(smallest, parseFloat(getComputedStyle(element).fontSize));
    }
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    return { shown: !card.hidden && card.getClientRects().length > 0,
             lines: lines.map((line) => line.textContent), box: box(card),
             content: box(card.querySelector(".card-actions")),
             picture: box(document.querySelector("#screen.shown, #sharp.shown")),
             window: { width: innerWidth, height: innerHeight }, smallest,
             text: AromaticsPage.status.cardText };
  });
}

async function AssertNoCard(page, when) {
  assert.equal((await CardOnPage(page)).shown, false, `no card at ${when}`);
  assert.equal(await page.evaluate(() => AromaticsPage.status.cardText), "", `no card text at ${when}`);
}

// The card shows the course's lines, which are the lines of the text the program made out.
function AssertCardLines(card, expected) {
  assert.equal(card.shown, true);
  assert.deepEqual(card.lines, expected);
  assert.deepEqual(card.text.split("\n"), [...expected, ""]);
}

// The ways the page may find to copy, and what the learner then sees. `arrange` runs in the
// page before the copy button is pressed, `read` after it, giving what was copied (or, where
// nothing could be, what the page selected) with its blanks.
const fromCopyEvent = () => window.copied;
const COPY_CASES = [
  { name: "the Clipboard API", said: "コピーしました。",
    arrange: () => navigator.clipboard.writeText(""),
    read: () => navigator.clipboard.readText() },
  { name: "no Clipboard API: the text copied as a selection", said: "コピーしました。",
    arrange: () => {
      window.copied = null;
      Object.defineProperty(navigator, "clipboard", { value: undefined, configurable: true });
      document.addEventListener("copy", (e) => {
        window.copied = e.target.value.slice(e.target.selectionStart, e.target.selectionEnd);
      }, { once: true });
    },
    read: fromCopyEvent },
  { name: "the Clipboard API refused: the text copied as a selection", said: "コピーしました。",
    arrange: () => {
      window.copied = null;
      Object.defineProperty(navigator, "clipboard", { configurable: true, value: {
        writeText: () => Promise.reject(new DOMException("refused", "NotAllowedError")) } });
      document.addEventListener("copy", (e) => {
        window.copied = e.target.value.slice(e.target.selectionStart, e.target.selectionEnd);
      }, { once: true });
    },
    read: fromCopyEvent },
  { name: "no way to copy: the card's text selected for the learner",
    said: "コピーできませんでした。選んだ文字をコピーしてください。",
    arrange: () => {
      Object.defineProperty(navigator, "clipboard", { value: undefined, configurable: true });
      document.execCommand = () => false;
    },
    read: () => window.getSelection().toString(), selected: true },
];

async function CopyCase(page, copyCase) {
  await page.evaluate(copyCase.arrange);
  await page.click("#card-copy");
  await page.waitForFunction((said) => document.getElementById("card-said").textContent === said,
                             copyCase.said);
  return page.evaluate(copyCase.read);
}

// The page printed: what the print style sheet shows, and the PDF chromium makes of it (written
// as DIR/NAME.pdf and its first page as NAME-print-1.png), read back with poppler's tools.
async function Printed(page, dir, name) {
  await page.emulateMedia({ media: "print" });
  const shown = await page.evaluate(() => {
    const visible = (id) => {
      const e = document.getElementById(id);
      return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
    };
    return { card: visible("card"), bar: visible("bar"), keys: visible("keys"),
             picture: visible("screen") || visible("sharp"), copy: visible("card-copy") };
  });
  const file = path.join(dir, `${name}.pdf`);
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
  await page.emulateMedia({ media: null });
  const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  execFileSync("pdftoppm", ["-png", "-r", "60", "-f", "1", "-l", "1", file, path.join(dir, `${name}-print`)]);
  return { shown, pages: Number(/^Pages:\s+(\d+)/m.exec(info)[1]),
           size: /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info).slice(1).map(Number),
           text: execFileSync("pdftotext", ["-raw", file, "-"], { encoding: "utf8" }) };
}

test("the result card", { timeout: 280000, concurrency: true }, async (t) => {
  const browser = await web.LaunchChromium(settings);
  const server = await web.ServeDirectory(path.dirname(settings.page));
  // Closed however the test ends, a failed replay or check before the cases included.
  t.after(async () => {
    await browser.close();
    server.close();
  });
  settings.keys = CourseScript();
  const replayShots = web.ReplayShots(settings);
  const replayCard = JSON.parse(fs.readFileSync(path.join(settings.shots, "replay", "result.json"), "utf8"));
  assert.equal(replayCard.finished, true);
  assert.deepEqual(replayCard.problems.map((p) => p.wrong_gradings).slice(0, 4), [0, 1, 2, 0]);
  const expected = ExpectedLines(replayCard);
  const url = `http://127.0.0.1:${server.port}/${path.basename(settings.page)}`;

  // The whole course played in the page, the card looked for at the title, at the last problem
  // and at the practise-again question; `atTitle` and `atEnd` run there (the latter before N
  // ends the program).
  async function WholeCourse(page, prefix, atEnd, atTitle = async () => {}) {
    await page.evaluate(WatchCard);
    const compared = await web.PlayKeyScript(page, settings.keys, replayShots, settings.shots, prefix, {
      afterShot: async (name) => {
        if (name === `${prefix}title` || name === `${prefix}p20`) await AssertNoCard(page, name);
        if (name === `${prefix}title`) await atTitle();
        if (name === `${prefix}end`) await atEnd();
      } });
    assert.equal(compared.length, 22);
    await page.waitForFunction(() => AromaticsPage.status.ended);
    // It appeared with the end of the practice on the screen.
    assert.match(await page.evaluate(() => window.cardAppearedWith), /全問終了しました/);
  }

  await Promise.all([
    t.test("a wide window: beside the picture, copied, printed", async () => {
      const { page, errors } = await web.OpenPage(browser, url, { width: 1400, height: 900 }, "09:00:00",
                                                  { permissions: ["clipboard-read", "clipboard-write"] });
      await WholeCourse(page, "wide-", async () => {
        const card = await CardOnPage(page);
        AssertCardLines(card, expected);
        assert.ok(card.box.left >= card.picture.right && card.box.right <= card.window.width &&
                  card.box.top >= 0 && card.box.bottom <= card.window.height,
                  `the card beside the picture, in the window: ${JSON.stringify(card)}`);
        assert.equal(await page.isVisible("#to-card"), false);
        await page.screenshot({ path: path.join(settings.shots, "wide-card.png") });
      }, async () => {
        // Before there is a card, the picture is printed alone, whole, without the key line.
        const printed = await Printed(page, settings.shots, "wide-title");
        assert.deepEqual(printed.shown, { card: false, bar: false, keys: false, picture: true, copy: false });
        assert.equal(printed.pages, 1);
        assert.doesNotMatch(printed.text, /キー表|キーパッド|全画面/);
      });
      // After the program has ended the card stays, and is copied and printed from there.
      AssertCardLines(await CardOnPage(page), expected);
      assert.equal(await page.isVisible("#ended"), true);
      await page.screenshot({ path: path.join(settings.shots, "wide-ended.png") });

      const printed = await Printed(page, settings.shots, "wide");
      assert.deepEqual(printed.shown, { card: true, bar: false, keys: false, picture: false, copy: false });
      assert.equal(printed.pages, 1);
      assert.deepEqual(printed.size.map(Math.round), [595, 842], "A4 in points");
      const printedLines = printed.text.split("\n").map((line) => line.replace(/\s+/g, ""));
      for (const line of expected) {
        assert.ok(printedLines.includes(line.replace(/\s+/g, "")), `printed: ${line}\n${printed.text}`);
      }
      assert.doesNotMatch(printed.text, /キー表|キーパッド|全画面|コピー/);

      const text = await page.evaluate(() => AromaticsPage.status.cardText);
      for (const copyCase of COPY_CASES) {
        const got = await CopyCase(page, copyCase);
        // A selection of the page's text comes with the page's line breaks.
        if (copyCase.selected) {
          assert.equal(got.replace(/\s+/g, ""), text.replace(/\s+/g, ""), copyCase.name);
        } else {
          assert.equal(got, text, copyCase.name);
        }
      }
      // What became of the copy is said politely.
      assert.equal(await page.getAttribute("#card-said", "role"), "status");
      assert.deepEqual(errors, []);
    }),

    t.test("a phone held upright: below the page's window, brought into view, readable", async () => {
      const { page, errors } = await web.OpenPage(browser, url, { width: 390, height: 844 }, "09:00:00",
                                                  { deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await WholeCourse(page, "phone-", async () => {
        const card = await CardOnPage(page);
        AssertCardLines(card, expected);
        // The question stays in sight; the card waits below it, where the key line's button
        // leads.
        assert.ok(card.box.top >= card.window.height, JSON.stringify(card));
        await page.screenshot({ path: path.join(settings.shots, "phone-end-page.png") });
        await page.click("#to-card");
        assert.equal(Math.round((await CardOnPage(page)).box.top), 0);
        await page.evaluate(() => window.scrollTo(0, 0));
      });
      // With the program ended, the page has scrolled to the card: one screenshot holds it all.
      await page.screenshot({ path: path.join(settings.shots, "phone-card.png") });
      const card = await CardOnPage(page);
      AssertCardLines(card, expected);
      assert.ok(Math.round(card.box.top) === 0 && card.content.bottom <= card.window.height &&
                card.box.left >= 0 && card.box.right <= card.window.width, `the whole card in the window: ${JSON.stringify(card)}`);
      assert.ok(card.smallest >= 14, `text of ${card.smallest} px`);
      assert.deepEqual(errors, []);
    }),
  ]);
});
