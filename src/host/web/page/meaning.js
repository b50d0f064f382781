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

  // Puts `texts` into a region, one paragraph each: a region that holds them all says them in
  // order, as one announcement.
  function fill(region, texts) {
    region.replaceChildren(...texts.map((text) => {
      const p = document.createElement("p");
      p.textContent = text;
      return p;
    }));
  }

  // What happened since the program last described its screen: the polite announcements in the
  // region after the one used last (a screen reader that drops what waits behind a region still
  // hears the next region's), the quit question in the assertive one. The other polite region,
  // told before, is emptied, so that the same text again is a change that is said again.
  function announce(announcements) {
    const polite = announcements.filter((a) => !a.assertive).map((a) => a.text);
    const assertive = announcements.filter((a) => a.assertive).map((a) => a.text);
    status.announcements.push(...announcements);
    if (polite.length) {
      const region = announcers[nextAnnouncer];
      nextAnnouncer = (nextAnnouncer + 1) % announcers.length;
      for (const other of announcers) if (other !== region) other.replaceChildren();
      fill(region, polite);
    }
    // The screen has changed since the quit question was said (it was answered): the assertive
    // region lets it go, so that the question asked again is said again.
    fill(alert, assertive);
  }

  // What the program says the screen now shows (`lines`) and what the learner must hear
  // (`announcements`, in order: { text, assertive }).
  page.describe = (lines, announcements) => {
    showLines(lines);
    announce(announcements);
  };
  // The program has ended: nothing of its screen is left to tell.
  page.forgetMeaning = () => {
    showLines([]);
    for (const region of [...announcers, alert]) region.replaceChildren();
  };
})();
