// The leave guard: leaving or reloading the page while a course is under way asks first.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  window.addEventListener("beforeunload", (e) => {
    if (status.ended || !status.courseInProgress) return;
    e.preventDefault();
    e.returnValue = "";
  });
  // Whether a course is under way.
  page.course = (inProgress) => {
    status.courseInProgress = inProgress;
  };
})();
