// The program's waits: the queue of page events it reads, and a sleep that an event cuts short.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const events = [];
  let wake = null;

  // Queues an event for the program and wakes it if it sleeps.
  page.push = (event) => {
    events.push(event);
    status.pushed++;
    if (wake) wake();
  };
  // Forgets what the program will no longer read (it has ended).
  page.dropEvents = () => {
    status.taken += events.length;
    events.length = 0;
  };
  page.nextEvent = () => {
    const event = events.shift();
    if (event) status.taken++;
    return event;
  };
  page.sleep = (ms, keyWait, programMicros) => {
    page.drawIfShown();
    if (keyWait) {
      status.keyWaits++;
      status.keyWaitAfter = status.taken;
      if (status.firstKeyWaitMicros < 0) status.firstKeyWaitMicros = programMicros;
    }
    if (events.length) return Promise.resolve();
    status.inKeyWait = keyWait;
    return new Promise((resolve) => {
      // Ends the sleep once, by the timer or by an event, whichever comes first.
      let over = false;
      const done = () => {
        if (over) return;
        over = true;
        clearTimeout(timer);
        if (wake === done) wake = null;
        status.inKeyWait = false;
        resolve();
      };
      const timer = setTimeout(done, ms);
      wake = done;
    });
  };
})();
