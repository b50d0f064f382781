// Keyboard focus: on the picture every key is the drill's; F6 moves to the page's own controls,
// where Tab, Enter, Space and Esc are the page's, and Esc or a click on the picture comes back.
"use strict";
(() => {
  const page = AromaticsPage;
  const picture = document.getElementById("picture");
  // The keys a focused control answers to itself (moving on, pressing it, leaving it).
  const CONTROL_KEYS = new Set(["Tab", "Enter", "NumpadEnter", "Space", "Escape"]);
  // The key that moves between the picture and the controls, as it moves between the parts of a
  // page in browsers; the drill never reads it.
  const PART_KEY = "F6";

  // Whether the focus is on one of the page's controls rather than the picture or the page.
  function onControl() {
    const at = document.activeElement;
    return !!at && at !== document.body && at !== picture && at !== document.documentElement;
  }
  // The controls the focus can reach now, in their order on the page.
  function controls() {
    return [...document.querySelectorAll("button, [href], [tabindex]:not([tabindex='-1'])")]
      .filter((e) => !e.disabled && e.getClientRects().length > 0);
  }
  // The keys go back to the drill.
  page.focusPicture = () => picture.focus({ preventScroll: true });

  // Decides whom a key event is for before the drill sees it: "page" when the page keeps it (the
  // drill is not told), "both" when the drill is told and the browser acts on it too, "" when it
  // is the drill's alone. A key's release always goes to the drill, which lets go only of a key
  // it was told was pressed; released on a control, it also does what the control does with it
  // (Space presses a button when it goes up).
  page.keyForPage = (e) => {
    if (e.code === PART_KEY) {
      if (e.type === "keydown" && !e.repeat) {
        if (onControl()) {
          page.focusPicture();
        } else {
          const first = controls()[0];
          if (first) first.focus();
        }
      }
      e.preventDefault();
      return "page";
    }
    if (!onControl() || !CONTROL_KEYS.has(e.code)) return "";
    if (e.type === "keyup") return "both";
    if (e.code === "Escape") {
      e.preventDefault();
      page.focusPicture();
    }
    return "page";
  };
  // A control clicked by a pointer gives the keys back to the drill at once; one pressed from the
  // keyboard keeps the focus, so that the learner goes on from there.
  page.pointerClickDone = (e) => {
    if (e.detail !== 0) page.focusPicture();
  };
  picture.addEventListener("pointerdown", () => page.focusPicture());
  document.getElementById("stage").addEventListener("pointerdown", (e) => {
    if (e.target === e.currentTarget) page.focusPicture();
  });
})();
