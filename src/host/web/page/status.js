// The page's namespace, `AromaticsPage`: its status for people and tests, and what its parts share.
"use strict";
const AromaticsPage = {
  // For people and tests who want to know how the page is doing.
  // `pushed` and `taken` count the events queued and handed to the program; `keyWaitAfter` is
  // `taken` when the program last began to wait for a key, so the program has seen every event
  // when it waits and `keyWaitAfter === pushed`.
  // `presents` counts the program's new pictures, `draws` the canvas updates made of them;
  // `waitingAreas` is the most changed areas that have waited to be drawn at once.
  // `ended` is true while the program is not running (ended, or failed to start).
  status: { firstFrameAt: -1, presents: 0, draws: 0, keyWaits: 0, firstKeyWaitMicros: -1,
            inKeyWait: false, keyWaitAfter: -1, pushed: 0, taken: 0,
            focusLosses: 0, runs: 1, ended: false, error: "", scale: 1,
            picture: null, pad: false, courseInProgress: false, padPressAt: -1,
            presentAt: -1, waitingAreas: 0 },
  // The machine's screen, the canvas the program's picture goes to; its size is the picture's.
  screen: document.getElementById("screen"),
  // The parts that follow add the page's shared steps here (`push`, `capsLock`, `releasePad`,
  // `sharpen`, `clearPicture`) and the calls the program makes (web_host.cpp).
};
