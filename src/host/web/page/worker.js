// The offline copy: the service worker registered, a new version taken over before a course, and what the version line says of the copy.
// Served over http(s), the page keeps its folder for use offline through a service worker; from
// disk, where the page may be alone, it does not. A worker that cannot be registered or
// installed changes nothing: the page runs from the network, and the version line in the bar
// says in a few words why there is no offline copy, so that a teacher can mend the web space.
// A new version found by an earlier visit waits until this one starts: then, before a course is
// under way, it takes over and the page loads again as that version. A page whose course is under
// way is never loaded again for it (it has the whole program and fetches nothing more). An
// installed app, which the system brings back to the front without loading it, looks for a new
// version each time it comes back while no course is under way, and takes it as a load would.
"use strict";
(() => {
  const offline = document.getElementById("offline");
  const status = AromaticsPage.status;
  // What the version line says of the offline copy, and the reason in a word for tests.
  const say = (state, text) => {
    status.offline = state;
    offline.textContent = text;
  };
  const REASONS = {
    insecure: "オフライン用の保存には HTTPS での公開が必要です",
    unsupported: "このブラウザはオフライン用の保存に対応していません",
    type: "サーバーが service-worker.js を JavaScript (text/javascript) として送っていないため、オフライン用に保存できません",
    missing: "サーバーにないファイルがあるため、オフライン用に保存できません",
    changed: "途中でファイルが書き換えられているため (フィルタやプロキシ)、オフライン用に保存できません",
    quota: "端末の空き容量が足りないため、オフライン用に保存できません",
    network: "通信が途切れたため、オフライン用の保存は次に開いたときに続けます",
    other: "オフライン用に保存できませんでした",
  };
  const refuse = (reason, file) => {
    say(reason, REASONS[reason] + (file && reason !== "type" ? ` (${file})` : ""));
  };
  if (!/^https?:$/.test(location.protocol)) return;
  if (!window.isSecureContext) return refuse("insecure");
  if (!("serviceWorker" in navigator)) return refuse("unsupported");
  const workers = navigator.serviceWorker;
  const courseUnderWay = () => status.courseInProgress && !status.ended;
  let reloading = false;
  workers.addEventListener("controllerchange", () => {
    if (reloading || courseUnderWay()) return;
    reloading = true;
    location.reload();
  });

  // The worker says how the offline copy stands when it is made, when it takes over, when it
  // could not make it, and when asked. A version that is handing over is not asked: the work
  // would keep it running and hold the new one back, which says how things stand when it takes
  // over.
  let registration = null;
  let handingOver = false;
  const ask = () => {
    if (registration && registration.active && !handingOver) {
      registration.active.postMessage("offline?");
    }
  };
  workers.addEventListener("message", (event) => {
    const state = event.data;
    if (!state || state.kind !== "offline") return;
    if (state.ready) {
      say("ready", "オフラインでも使えます");
    } else if (state.reason) {
      refuse(state.reason, state.file);
      ask();  // a version already kept still works offline
    } else if (status.offline === "saving") {
      say("saving", "オフライン用に保存しています");
    }
  });
  if (workers.startMessages) workers.startMessages();

  // A waiting version takes over once it has installed, unless a course has begun meanwhile.
  const takeOver = (found) => {
    const waiting = found && found.waiting;
    if (waiting && found.active && !courseUnderWay()) {
      handingOver = true;
      waiting.postMessage("take over");
    }
  };
  const whenInstalled = (found) => {
    const installing = found.installing;
    if (!installing) return takeOver(found);
    installing.addEventListener("statechange", () => {
      if (installing.state === "installed") takeOver(found);
    });
  };

  // Only a worker that was waiting when this visit began: one this visit finds waits for the next.
  workers.getRegistration().then(takeOver).catch(() => {});
  window.addEventListener("load", () => {
    if (!workers.controller) say("saving", "オフライン用に保存しています");
    workers.register("service-worker.js", { updateViaCache: "none" }).then((found) => {
      registration = found;
      ask();
    }, () => {
      // The browsers' words differ: the worker's own answer tells what the web space got wrong.
      fetch("service-worker.js", { method: "HEAD", cache: "no-store" }).then((response) => {
        const type = response.headers.get("Content-Type") || "";
        refuse(!response.ok ? "missing" : /javascript|ecmascript/i.test(type) ? "other" : "type",
               "service-worker.js");
      }, () => refuse("other"));
    });
  });

  // Back at the front (a tab shown again, a page restored from the back-forward cache), an
  // installed app looks for a new version.
  const installed = () => (window.matchMedia && ["standalone", "fullscreen", "minimal-ui"].some(
    (mode) => window.matchMedia(`(display-mode: ${mode})`).matches)) || navigator.standalone === true;
  const lookForNewVersion = () => {
    if (!registration || !installed() || courseUnderWay() || reloading) return;
    status.updateChecks = (status.updateChecks || 0) + 1;
    registration.update().then(() => whenInstalled(registration), () => {});
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") lookForNewVersion();
  });
  window.addEventListener("pageshow", (event) => {
    if (event.persisted) lookForNewVersion();
  });
})();
