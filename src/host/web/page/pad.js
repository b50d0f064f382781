// The on-screen key pad: pointers holding the machine's keys, shown for a finger or on request.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const pad = document.getElementById("pad");
  const padToggle = document.getElementById("toggle-pad");

  // A key going down is that machine key going down, its release the key going up, as the PC key
  // of the same machine key would send them. Each pointer (finger, pen, mouse) holds the key it
  // went down on until it is lifted or cancelled, wherever it has moved to; a key goes up when
  // its last pointer has gone.
  const padPointers = new Map();  // pointer id → its button
  function padHolders(button) {
    let n = 0;
    for (const b of padPointers.values()) n += b === button;
    return n;
  }
  function padKey(button, down) {
    button.classList.toggle("held", down);
    if (!status.ended) {
      page.push({ kind: down ? page.EVENT_KEY_DOWN : page.EVENT_KEY_UP, code: button.dataset.code,
                  caps: page.capsLock() });
    }
  }
  function padUp(e) {
    const button = padPointers.get(e.pointerId);
    if (!button) return;
    padPointers.delete(e.pointerId);
    if (!status.ended && !padHolders(button)) padKey(button, false);
  }
  // Every pointer lets go, and no key shows as held (the program is told otherwise, or not at all).
  page.releasePad = () => {
    padPointers.clear();
    for (const button of pad.querySelectorAll("button.held")) button.classList.remove("held");
  };
  for (const button of pad.querySelectorAll("button")) {
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      // A mouse presses with its main button only.
      if (status.ended || padPointers.has(e.pointerId) || (e.pointerType === "mouse" && e.button !== 0)) return;
      // Later events of this pointer come here even once it has left the key.
      if (button.setPointerCapture) try { button.setPointerCapture(e.pointerId); } catch {}
      const held = padHolders(button) > 0;
      padPointers.set(e.pointerId, button);
      status.padPressAt = performance.now();
      if (!held) padKey(button, true);
    });
    button.addEventListener("pointerup", padUp);
    button.addEventListener("pointercancel", padUp);
    button.addEventListener("lostpointercapture", padUp);
    // A click with no pointer behind it (a screen reader, the keyboard) is a tap.
    button.addEventListener("click", (e) => {
      if (e.detail !== 0 || status.ended) return;
      padKey(button, true);
      padKey(button, false);
    });
  }
  pad.addEventListener("contextmenu", (e) => e.preventDefault());
  pad.addEventListener("mousedown", (e) => e.preventDefault());  // the keys take no focus

  // The pad is shown where the primary pointer is coarse (a finger), and on request anywhere.
  function showPad(shown) {
    document.body.classList.toggle("pad", shown);
    padToggle.setAttribute("aria-pressed", String(shown));
    status.pad = shown;
    if (!shown) {
      for (const button of pad.querySelectorAll("button.held")) padKey(button, false);
      page.releasePad();
    }
  }
  showPad(window.matchMedia("(pointer: coarse)").matches);
  padToggle.addEventListener("click", (e) => {
    page.pointerClickDone(e);
    showPad(!status.pad);
  });
})();
