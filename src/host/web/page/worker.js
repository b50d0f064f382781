// The offline copy: the service worker registered, and a new version taken over before a course.
// Served over http(s), the page keeps its folder for use offline through a service worker; from
// disk, where the page may be alone, it does not. A worker that cannot be registered or
// installed changes nothing: the page runs from the network.
// A new version found by an earlier visit waits until this one starts: then, before a course is
// under way, it takes over and the page loads again as that version. A page whose course is under
// way is never loaded again for it (it has the whole program and fetches nothing more).
"use strict";
if (/^https?:$/.test(location.protocol)) {
  if ("serviceWorker" in navigator) {
    const workers = navigator.serviceWorker;
    const courseUnderWay = () => AromaticsPage.status.courseInProgress;
    let reloading = false;
    workers.addEventListener("controllerchange", () => {
      if (reloading || courseUnderWay()) return;
      reloading = true;
      location.reload();
    });
    // Only a worker that was waiting when this visit began: one this visit finds waits for the next.
    workers.getRegistration().then((registration) => {
      if (registration && registration.waiting && registration.active && !courseUnderWay()) {
        registration.waiting.postMessage("take over");
      }
    }).catch(() => {});
    window.addEventListener("load", () => {
      workers.register("service-worker.js", { updateViaCache: "none" }).catch(() => {});
    });
  }
}
