// The leave guard: leaving or reloading the page while a course is under way asks first.
// Where the browser cannot ask before leaving (iOS and iPadOS have no beforeunload), the page
// holds one history entry of its own while a course runs: a Back (the swipe, the button) takes
// that entry and asks the drill's own quit question instead; Y then leaves as the Back would
// have, N stays and the entry is held again.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  // Every browser on an iPhone or iPad is WebKit without beforeunload, whatever it says it has;
  // an iPad says it is a Mac, with a touch screen.
  const appleTouch = /iPad|iPhone|iPod/.test(navigator.userAgent) ||
                     (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  status.leaveGuard = "onbeforeunload" in window && !appleTouch ? "beforeunload" : "history";

  window.addEventListener("beforeunload", (e) => {
    if (status.ended || !status.courseInProgress) return;
    e.preventDefault();
    e.returnValue = "";
  });

  let held = false;       // the page's own history entry is on top
  let releasing = false;  // the page is taking its entry away itself
  let backAsked = false;  // a Back asked the quit question, which is not answered yet
  const hold = () => {
    if (held || status.leaveGuard !== "history") return;
    history.pushState({ aromaticsCourse: true }, "");
    held = true;
  };
  const leave = () => {
    backAsked = false;
    history.back();
  };
  window.addEventListener("popstate", () => {
    if (releasing) {
      releasing = false;
      return;
    }
    if (!held) return;
    held = false;
    if (status.ended || !status.courseInProgress) return;
    // f·1, as if the learner had pressed it: the program asks whether to quit.
    backAsked = true;
    page.push({ kind: page.EVENT_KEY_DOWN, code: "F1", caps: page.capsLock() });
    page.push({ kind: page.EVENT_KEY_UP, code: "F1", caps: page.capsLock() });
  });
  // N (from the keyboard or the pad) answers the question with "stay": the entry is held again.
  const push = page.push;
  page.push = (event) => {
    if (backAsked && event.kind === page.EVENT_KEY_DOWN && event.code === "KeyN") {
      backAsked = false;
      if (status.courseInProgress) hold();
    }
    push(event);
  };

  // Whether a course is under way.
  page.course = (inProgress) => {
    status.courseInProgress = inProgress;
    if (inProgress) {
      hold();
    } else if (backAsked) {
      leave();  // Y: the program has ended, and the page goes where the Back led
    } else if (held) {
      held = false;
      releasing = true;
      history.back();
    }
    if (page.whenCourseChanges) page.whenCourseChanges();
  };
  // The program ends with its course under way (Y to the quit question).
  page.leaveIfAsked = () => {
    if (backAsked) leave();
  };
})();
