// The line that tells a learner with a phone held upright that turning it makes the text larger:
// shown once, until the phone is turned or the course begins, never again after that.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const hint = document.getElementById("turn-hint");
  const upright = window.matchMedia("(orientation: portrait) and (max-width: 599px) and (pointer: coarse)");
  let done = false;
  function update() {
    if (!done && (!upright.matches && hint.hidden === false || status.courseInProgress)) done = true;
    hint.hidden = done || !upright.matches;
    status.turnHint = !hint.hidden;
  }
  if (upright.addEventListener) upright.addEventListener("change", update);
  page.whenCourseChanges = update;
  update();
})();
