// The end of the program and its faults: the ended screen, a new start, the program's messages.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const endedBox = document.getElementById("ended");
  const endedError = document.getElementById("ended-error");
  const again = document.getElementById("again");

  // The program has ended: say so, and resolve when the learner starts it again.
  page.ended = (error) => {
    page.leaveIfAsked();
    status.ended = true;
    page.releasePad();
    page.dropEvents();
    page.forgetMeaning();
    status.error = error;
    endedError.textContent = error;
    endedError.hidden = !error;
    endedBox.hidden = false;
    again.focus();
    return new Promise((resolve) => {
      again.onclick = () => {
        again.onclick = null;
        again.blur();
        endedBox.hidden = true;
        page.clearPicture();
        status.ended = false;
        status.error = "";
        status.runs++;
        resolve();
      };
    });
  };
  // The program could not start (the browser refused or could not compile it), or stopped on a
  // fault of the page itself. Not the screen of a program that ended: it says that this browser
  // cannot run the drill, which can, and what to try, with the engine's own words under a
  // details line; a reload is offered only where it can help (the program had run).
  page.failed = (reason) => {
    const started = status.keyWaits > 0;
    status.ended = true;
    status.failed = started ? "run" : "start";
    status.error = String(reason);
    page.releasePad();
    page.dropEvents();
    document.getElementById("failed-detail").textContent = status.error;
    document.getElementById("failed-start").hidden = started;
    document.getElementById("failed-run").hidden = !started;
    endedBox.hidden = true;
    document.getElementById("failed").hidden = false;
    const reload = document.getElementById("reload");
    reload.onclick = () => location.reload();
    if (started) reload.focus();
  };
})();
// The program's messages go to the console; a fault it aborts on ends it as a fault of the page.
var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (reason) => AromaticsPage.failed(reason),
};
