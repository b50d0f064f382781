// The keyboard: key events for the program, the keys it takes from the browser, focus lost.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  // The kinds of page event the program reads (web_host.cpp keeps the same numbers).
  page.EVENT_KEY_DOWN = 1, page.EVENT_KEY_REPEAT = 2, page.EVENT_KEY_UP = 3, page.EVENT_FOCUS_LOST = 4;
  let taken = new Set();
  let capsLock = false;
  // The lock state the last key event showed.
  page.capsLock = () => capsLock;
  // The PC keys the program reads, by their codes separated by blanks.
  page.takeKeys = (codes) => {
    taken = new Set(codes.split(" "));
  };

  // The browser keeps its shortcuts made with CTRL, ALT or the system key and a letter or digit.
  function keepFromBrowser(e) {
    if (!taken.has(e.code)) return false;
    const shortcut = (e.ctrlKey || e.metaKey || e.altKey) && /^(Key|Digit)/.test(e.code);
    return !shortcut;
  }

  function onKey(e) {
    if (status.ended) return;
    const forPage = page.keyForPage(e);
    if (forPage === "page") return;
    if (!forPage && keepFromBrowser(e)) e.preventDefault();
    capsLock = e.getModifierState ? e.getModifierState("CapsLock") : false;
    const kind = e.type === "keyup" ? page.EVENT_KEY_UP
               : e.repeat ? page.EVENT_KEY_REPEAT : page.EVENT_KEY_DOWN;
    page.push({ kind, code: e.code, caps: capsLock });
  }
  window.addEventListener("keydown", onKey, true);
  window.addEventListener("keyup", onKey, true);
  // Key releases made while the page has no focus never arrive.
  function focusLost() {
    status.focusLosses++;
    page.releasePad();
    page.push({ kind: page.EVENT_FOCUS_LOST });
  }
  window.addEventListener("blur", focusLost);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) focusLost();
  });
})();
