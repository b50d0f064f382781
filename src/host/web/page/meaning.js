// The screen's meaning for assistive technology: its lines as hidden text, and what happens said
// through live regions (polite ones taken in turn, an assertive one for the quit question).
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const meaning = document.getElementById("meaning");
  const announcers = [...document.querySelectorAll(".announcer")];
  const alert = document.getElementById("alert");
  let shownLines = [];
  let nextAnnouncer = 0;
  // For tests: every announcement made, in order, as { text, assertive }.
  status.announcements = [];

  // The screen's lines in reading order; only the lines that changed are replaced, so that a
  // screen reader reading them is not sent back to the start by every redraw.
  function showLines(lines) {
    const paragraphs = meaning.children;
    for (let i = 0; i < lines.length; ++i) {
      if (i < shownLines.length && shownLines[i] === lines[i]) continue;
      if (i < paragraphs.length) {
        paragraphs[i].textContent = lines[i];
      } else {
        const p = document.createElement("p");
        p.textContent = lines[i];
        meaning.appendChild(p);
      }
    }
    while (paragraphs.length > lines.length) meaning.lastChild.remove();
    shownLines = lines.slice();
  }

  // One announcement: a polite one in the region after the last one used (a screen reader that
  // drops what waits behind a region still hears the next region's), an assertive one in the
  // assertive region. A region says its text when the text changes: the other polite region is
  // emptied, so that the same text twice is said twice.
  function announce(text, assertive) {
    status.announcements.push({ text, assertive });
    if (assertive) {
      alert.textContent = text;
      return;
    }
    const region = announcers[nextAnnouncer];
    nextAnnouncer = (nextAnnouncer + 1) % announcers.length;
    announcers[nextAnnouncer].textContent = "";
    region.textContent = text;
  }

  // What the program says the screen now shows (`lines`) and what the learner must hear
  // (`announcements`, in order).
  page.describe = (lines, announcements) => {
    showLines(lines);
    // The screen has changed since the quit question was said (it was answered): the assertive
    // region lets it go, so that the question asked again is said again.
    if (!announcements.some((a) => a.assertive)) alert.textContent = "";
    for (const a of announcements) announce(a.text, a.assertive);
  };
  // The program has ended: nothing of its screen is left to tell.
  page.forgetMeaning = () => {
    showLines([]);
    for (const region of [...announcers, alert]) region.textContent = "";
  };
})();
