// The learner's reduced-motion setting: blinking text then shows steadily, told to the program at
// its start and whenever the setting changes.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const reduce = window.matchMedia("(prefers-reduced-motion: reduce)");
  page.EVENT_MOTION = 5;
  status.reducedMotion = reduce.matches;
  // Whether the learner asks for less motion now.
  page.reducedMotion = () => reduce.matches;
  const changed = () => {
    status.reducedMotion = reduce.matches;
    if (!status.ended) page.push({ kind: page.EVENT_MOTION, code: "", caps: reduce.matches });
  };
  if (reduce.addEventListener) {
    reduce.addEventListener("change", changed);
  } else if (reduce.addListener) {
    reduce.addListener(changed);  // engines before the media query list was an event target
  }
})();
