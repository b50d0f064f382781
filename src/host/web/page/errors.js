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
    status.ended = true;
    page.releasePad();
    page.dropEvents();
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
  // The program could not start or stopped on a fault of the page itself.
  page.failed = (reason) => {
    status.ended = true;
    status.error = String(reason);
    endedError.textContent = status.error;
    endedError.hidden = false;
    again.textContent = "ページを読み込み直す";
    endedBox.hidden = false;
    again.onclick = () => location.reload();
  };
})();
// The program's messages go to the console; a fault it aborts on ends it as a fault of the page.
var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (reason) => AromaticsPage.failed(reason),
};
