// The bar under the picture: the key table shown or hidden, full screen, the machine's key names.
"use strict";
(() => {
  const page = AromaticsPage;
  const keys = document.getElementById("keys");
  document.getElementById("toggle-keys").addEventListener("click", (e) => {
    keys.hidden = !keys.hidden;
    e.currentTarget.textContent = keys.hidden ? "キー表を表示" : "キー表を隠す";
    page.pointerClickDone(e);
  });
  // Full screen through the standard call, or the webkit-prefixed one where only that exists
  // (Safari before 16.4); the button is hidden where pages have no full screen (the iPhone).
  const root = document.documentElement;
  const fullScreen = document.getElementById("full-screen");
  const enter = root.requestFullscreen ? () => root.requestFullscreen()
              : root.webkitRequestFullscreen ? () => root.webkitRequestFullscreen() : null;
  const leave = document.exitFullscreen ? () => document.exitFullscreen()
              : document.webkitExitFullscreen ? () => document.webkitExitFullscreen() : null;
  const current = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const allowed = document.fullscreenEnabled !== false || document.webkitFullscreenEnabled === true;
  fullScreen.hidden = !enter || !leave || !allowed;
  fullScreen.addEventListener("click", (e) => {
    page.pointerClickDone(e);
    // Called within the click, as old Safari wants; the prefixed calls return nothing, the
    // standard ones a promise refused where full screen is not allowed.
    try {
      const done = current() ? leave() : enter();
      if (done && done.catch) done.catch(() => {});
    } catch {}
  });
  // Chromebooks type End, Delete and F1 with the Search key; the key table says so there.
  if (/\bCrOS\b/.test(navigator.userAgent)) document.documentElement.classList.add("cros");
  // A Mac types End, Delete and F1 with fn (an iPad says it is a Mac, with a touch screen).
  if (/^Mac/.test(navigator.platform) && !(navigator.maxTouchPoints > 1)) {
    document.documentElement.classList.add("mac");
  }
})();
