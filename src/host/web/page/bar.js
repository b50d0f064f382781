// The bar under the picture: the key table shown or hidden, full screen, the machine's key names.
"use strict";
(() => {
  const keys = document.getElementById("keys");
  document.getElementById("toggle-keys").addEventListener("click", (e) => {
    keys.hidden = !keys.hidden;
    e.currentTarget.textContent = keys.hidden ? "キー表を表示" : "キー表を隠す";
    e.currentTarget.blur();
  });
  document.getElementById("full-screen").addEventListener("click", (e) => {
    e.currentTarget.blur();
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  });
  // Chromebooks type End, Delete and F1 with the Search key; the key table says so there.
  if (/\bCrOS\b/.test(navigator.userAgent)) document.documentElement.classList.add("cros");
})();
