// The page's side of the program: key events in a queue (from the keyboard and the key pad), a
// sleep that an event cuts short, the picture scaled to the window, the ended state. Nothing is
// stored and nothing is fetched.
"use strict";
const AromaticsPage = (() => {
  const canvas = document.getElementById("screen");
  // Desynchronized: an update reaches the screen without a frame of the page's own (no style,
  // layout or paint of the page for it), which halves what the browser spends on each one.
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  // The machine's screen in pixels: the canvas's own size, which the program's picture has.
  const SCREEN_WIDTH = canvas.width;
  const SCREEN_HEIGHT = canvas.height;
  // The kinds of page event the program reads (web_host.cpp keeps the same numbers).
  const EVENT_KEY_DOWN = 1, EVENT_KEY_REPEAT = 2, EVENT_KEY_UP = 3, EVENT_FOCUS_LOST = 4;
  const stage = document.getElementById("stage");
  const keys = document.getElementById("keys");
  const pad = document.getElementById("pad");
  const padToggle = document.getElementById("toggle-pad");
  const endedBox = document.getElementById("ended");
  const endedError = document.getElementById("ended-error");
  const again = document.getElementById("again");
  const events = [];
  let taken = new Set();
  let running = true;
  let wake = null;
  let capsLock = false;
  let courseInProgress = false;

  // For people and tests who want to know how the page is doing.
  // `pushed` and `taken` count the events queued and handed to the program; `keyWaitAfter` is
  // `taken` when the program last began to wait for a key, so the program has seen every event
  // when it waits and `keyWaitAfter === pushed`.
  // `presents` counts the program's new pictures, `draws` the canvas updates made of them;
  // `waitingAreas` is the most changed areas that have waited to be drawn at once.
  const status = { firstFrameAt: -1, presents: 0, draws: 0, keyWaits: 0, firstKeyWaitMicros: -1,
                   inKeyWait: false, keyWaitAfter: -1, pushed: 0, taken: 0,
                   focusLosses: 0, runs: 1, ended: false, error: "", scale: 1,
                   picture: null, pad: false, courseInProgress: false, padPressAt: -1,
                   presentAt: -1, waitingAreas: 0 };

  function push(event) {
    events.push(event);
    status.pushed++;
    if (wake) wake();
  }

  // The browser keeps its shortcuts made with CTRL, ALT or the system key and a letter or digit.
  function keepFromBrowser(e) {
    if (!taken.has(e.code)) return false;
    const shortcut = (e.ctrlKey || e.metaKey || e.altKey) && /^(Key|Digit)/.test(e.code);
    return !shortcut;
  }

  function onKey(e) {
    if (!running) return;
    if (keepFromBrowser(e)) e.preventDefault();
    capsLock = e.getModifierState ? e.getModifierState("CapsLock") : false;
    const kind = e.type === "keyup" ? EVENT_KEY_UP : e.repeat ? EVENT_KEY_REPEAT : EVENT_KEY_DOWN;
    push({ kind, code: e.code, caps: capsLock });
  }
  window.addEventListener("keydown", onKey, true);
  window.addEventListener("keyup", onKey, true);
  // Key releases made while the page has no focus never arrive.
  function focusLost() {
    status.focusLosses++;
    releasePad();
    push({ kind: EVENT_FOCUS_LOST });
  }
  window.addEventListener("blur", focusLost);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) focusLost();
  });

  // The key pad: a key going down is that machine key going down, its release the key going up,
  // as the PC key of the same machine key would send them. Each pointer (finger, pen, mouse)
  // holds the key it went down on until it is lifted or cancelled, wherever it has moved to; a
  // key goes up when its last pointer has gone.
  const padPointers = new Map();  // pointer id → its button
  function padHolders(button) {
    let n = 0;
    for (const b of padPointers.values()) n += b === button;
    return n;
  }
  function padKey(button, down) {
    button.classList.toggle("held", down);
    if (running) push({ kind: down ? EVENT_KEY_DOWN : EVENT_KEY_UP, code: button.dataset.code, caps: capsLock });
  }
  function padUp(e) {
    const button = padPointers.get(e.pointerId);
    if (!button) return;
    padPointers.delete(e.pointerId);
    if (running && !padHolders(button)) padKey(button, false);
  }
  function releasePad() {
    padPointers.clear();
    for (const button of pad.querySelectorAll("button.held")) button.classList.remove("held");
  }
  for (const button of pad.querySelectorAll("button")) {
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      // A mouse presses with its main button only.
      if (!running || padPointers.has(e.pointerId) || (e.pointerType === "mouse" && e.button !== 0)) return;
      // Later events of this pointer come here even once it has left the key.
      if (button.setPointerCapture) try { button.setPointerCapture(e.pointerId); } catch {}
      const held = padHolders(button) > 0;
      padPointers.set(e.pointerId, button);
      status.padPressAt = performance.now();
      if (!held) padKey(button, true);
    });
    button.addEventListener("pointerup", padUp);
    button.addEventListener("pointercancel", padUp);
    button.addEventListener("lostpointercapture", padUp);
    // A click with no pointer behind it (a screen reader, the keyboard) is a tap.
    button.addEventListener("click", (e) => {
      if (e.detail !== 0 || !running) return;
      padKey(button, true);
      padKey(button, false);
    });
  }
  pad.addEventListener("contextmenu", (e) => e.preventDefault());
  pad.addEventListener("mousedown", (e) => e.preventDefault());  // the keys take no focus

  // The pad is shown where the primary pointer is coarse (a finger), and on request anywhere.
  function showPad(shown) {
    document.body.classList.toggle("pad", shown);
    padToggle.setAttribute("aria-pressed", String(shown));
    status.pad = shown;
    if (!shown) {
      for (const button of pad.querySelectorAll("button.held")) padKey(button, false);
      releasePad();
    }
  }
  showPad(window.matchMedia("(pointer: coarse)").matches);
  padToggle.addEventListener("click", (e) => {
    e.currentTarget.blur();
    showPad(!status.pad);
  });
  // Chromebooks type End, Delete and F1 with the Search key; the key table says so there.
  if (/\bCrOS\b/.test(navigator.userAgent)) document.documentElement.classList.add("cros");

  // The picture fills the stage. Whole scales in device pixels, nearest-neighbour, where they
  // fill it well; where the largest whole scale would leave more than a fifth of the fitting
  // size unused (or none fits), the picture takes the fitting size, kept sharp: scaled up by the
  // next whole factor with nearest-neighbour sampling, then down to its size with linear
  // filtering. (The room the picture's 16:10 leaves on two sides does not count.) The stage is
  // measured only when the browser has laid it out.
  const sharp = document.getElementById("sharp");
  const sharpContext = sharp.getContext("2d", { alpha: false, desynchronized: true });
  const upscaled = document.createElement("canvas");
  const upscaledContext = upscaled.getContext("2d", { alpha: false });
  let sharpFactor = 0;  // the whole factor of the upscaled picture; 0 while whole scales show

  // Brings the sharp picture up to date in the screen's area x, y, width × height.
  function sharpen(x, y, width, height) {
    if (!sharpFactor) return;
    const k = sharpFactor;
    upscaledContext.imageSmoothingEnabled = false;
    upscaledContext.drawImage(canvas, x, y, width, height, x * k, y * k, width * k, height * k);
    // Linear filtering reaches half a source pixel beyond the area: redraw a pixel more.
    const sx = sharp.width / SCREEN_WIDTH, sy = sharp.height / SCREEN_HEIGHT;
    const left = Math.max(0, Math.floor((x - 1) * sx)), top = Math.max(0, Math.floor((y - 1) * sy));
    const right = Math.min(sharp.width, Math.ceil((x + width + 1) * sx));
    const bottom = Math.min(sharp.height, Math.ceil((y + height + 1) * sy));
    sharpContext.save();
    sharpContext.beginPath();
    sharpContext.rect(left, top, right - left, bottom - top);
    sharpContext.clip();
    sharpContext.imageSmoothingEnabled = true;
    sharpContext.imageSmoothingQuality = "low";  // linear
    sharpContext.drawImage(upscaled, 0, 0, sharp.width, sharp.height);
    sharpContext.restore();
  }

  // `box` is the stage in CSS pixels, `deviceWidth` × `deviceHeight` its size in device pixels.
  function fit(box, deviceWidth, deviceHeight) {
    const ratio = window.devicePixelRatio || 1;
    const fitting = Math.min(deviceWidth / SCREEN_WIDTH, deviceHeight / SCREEN_HEIGHT);
    const whole = Math.floor(fitting);
    let width, height;
    if (whole >= 1 && whole >= 0.8 * fitting) {
      width = SCREEN_WIDTH * whole;
      height = SCREEN_HEIGHT * whole;
      sharpFactor = 0;
    } else {
      const aspect = SCREEN_WIDTH / SCREEN_HEIGHT;
      width = Math.max(1, Math.floor(Math.min(deviceWidth, deviceHeight * aspect)));
      height = Math.max(1, Math.round(width / aspect));
      sharpFactor = Math.max(1, Math.ceil(width / SCREEN_WIDTH));
    }
    const x = Math.round(box.left * ratio + (deviceWidth - width) / 2);
    const y = Math.round(box.top * ratio + (deviceHeight - height) / 2);
    const at = `translate(${x / ratio}px, ${y / ratio}px) `;
    if (sharpFactor) {
      if (upscaled.width !== SCREEN_WIDTH * sharpFactor) {
        upscaled.width = SCREEN_WIDTH * sharpFactor;
        upscaled.height = SCREEN_HEIGHT * sharpFactor;
      }
      if (sharp.width !== width || sharp.height !== height) {
        sharp.width = width;
        sharp.height = height;
      }
      sharpen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
      sharp.style.transform = at + `scale(${1 / ratio})`;
    } else {
      canvas.style.transform = at + `scale(${whole / ratio})`;
    }
    canvas.classList.toggle("shown", !sharpFactor);
    sharp.classList.toggle("shown", !!sharpFactor);
    status.scale = sharpFactor ? width / SCREEN_WIDTH : whole;
    status.picture = { x, y, width, height, ratio, sharp: !!sharpFactor, factor: sharpFactor || whole };
  }
  // Measured when the browser has laid the stage out (a resize observer's moment), never before:
  // nothing is laid out for the script alone. (Device-pixel box sizes are not used: under
  // device emulation they come in CSS pixels.)
  function measure() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    fit(box, Math.floor(box.width * ratio + 1e-3), Math.floor(box.height * ratio + 1e-3));
  }
  new ResizeObserver(measure).observe(stage);
  // The same size at another device pixel ratio (a zoom, another screen) is not a resize.
  window.addEventListener("resize", () => {
    if (status.picture && status.picture.ratio !== window.devicePixelRatio) measure();
  });

  // Leaving or reloading the page while a course is under way asks first.
  window.addEventListener("beforeunload", (e) => {
    if (!running || !courseInProgress) return;
    e.preventDefault();
    e.returnValue = "";
  });
  document.getElementById("toggle-keys").addEventListener("click", (e) => {
    keys.hidden = !keys.hidden;
    e.currentTarget.textContent = keys.hidden ? "キー表を表示" : "キー表を隠す";
    e.currentTarget.blur();
  });
  document.getElementById("full-screen").addEventListener("click", (e) => {
    e.currentTarget.blur();
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  });

  // The program's picture, RGBA in the program's memory, goes to the canvas when the program
  // begins to wait: once for all the areas it changed since it last waited, only what differs
  // from what the canvas shows, in a few rectangles however many areas changed, and not at all
  // while the page is hidden (then it goes when the page is shown again). The program presents
  // at most once a frame interval, so neither does the page.
  let picture = null;  // { memory: () => Uint8Array of the program's memory, pointer }
  let view = null;     // the picture as ImageData and as whole pixels, while the memory stays
  let changed = [];    // areas { x0, y0, x1, y1 } changed since the canvas was drawn
  // Pixels are compared as signed words: every opaque colour is then a small integer to the
  // script engine, never a number it has to allocate.
  const OPAQUE_BLACK = 0xff000000 | 0;  // R, G, B 0 and A 255, read as one little-endian word
  const shown = new Int32Array(SCREEN_WIDTH * SCREEN_HEIGHT).fill(OPAQUE_BLACK);
  // Two areas are drawn as one when that draws at most this many pixels more (a text row).
  const MERGE_SLACK = SCREEN_WIDTH * 16;
  const MOST_DRAWS = 4;
  // While the page is hidden (a tab in the background, a minimised window) the areas are merged
  // whenever more than this many wait, so that the drawing after a long time hidden costs no
  // more than one after a short wait.
  const MOST_WAITING = 32;

  function pixelsOf(heap) {
    if (!view || view.buffer !== heap.buffer || view.pointer !== picture.pointer) {
      const bytes = new Uint8ClampedArray(heap.buffer, picture.pointer, SCREEN_WIDTH * SCREEN_HEIGHT * 4);
      view = { buffer: heap.buffer, pointer: picture.pointer,
               image: new ImageData(bytes, SCREEN_WIDTH, SCREEN_HEIGHT),
               words: new Int32Array(heap.buffer, picture.pointer, SCREEN_WIDTH * SCREEN_HEIGHT) };
    }
    return view;
  }

  // The drawing makes no garbage of its own worth the name (no objects per row or per pair of
  // areas): a page at rest then gives the script engine nothing to collect.

  // Narrows `area` to the part where the picture differs from what the canvas shows; false when
  // nothing there differs.
  function narrowToDiffering(words, area) {
    let x0 = area.x1, x1 = area.x0, y0 = -1, y1 = -1;
    for (let y = area.y0; y < area.y1; ++y) {
      const row = y * SCREEN_WIDTH;
      let left = area.x0;
      while (left < area.x1 && words[row + left] === shown[row + left]) ++left;
      if (left === area.x1) continue;
      let right = area.x1 - 1;
      while (words[row + right] === shown[row + right]) --right;
      if (y0 < 0) y0 = y;
      y1 = y + 1;
      x0 = Math.min(x0, left);
      x1 = Math.max(x1, right + 1);
    }
    if (y0 < 0) return false;
    area.x0 = x0, area.y0 = y0, area.x1 = x1, area.y1 = y1;
    return true;
  }

  const areaOf = (r) => (r.x1 - r.x0) * (r.y1 - r.y0);
  // The pixels that joining `a` and `b` into their bounding box draws beyond the two.
  const joinCost = (a, b) =>
    (Math.max(a.x1, b.x1) - Math.min(a.x0, b.x0)) * (Math.max(a.y1, b.y1) - Math.min(a.y0, b.y0)) -
    areaOf(a) - areaOf(b);

  // Joins areas, in place, while joining two costs few extra pixels, or while there are too many.
  function merged(areas) {
    for (;;) {
      let bestI = -1, bestJ = -1, cost = Infinity;
      for (let i = 0; i < areas.length; ++i) {
        for (let j = i + 1; j < areas.length; ++j) {
          const c = joinCost(areas[i], areas[j]);
          if (c < cost) bestI = i, bestJ = j, cost = c;
        }
      }
      if (bestI < 0 || (cost > MERGE_SLACK && areas.length <= MOST_DRAWS)) return areas;
      const a = areas[bestI], b = areas[bestJ];
      a.x0 = Math.min(a.x0, b.x0), a.y0 = Math.min(a.y0, b.y0);
      a.x1 = Math.max(a.x1, b.x1), a.y1 = Math.max(a.y1, b.y1);
      areas.splice(bestJ, 1);
    }
  }

  // Notes pixels from..to of the picture as shown: a small function of its own, which the script
  // engine compiles soon, since the first picture alone passes through it for many rows.
  function keepShown(words, from, to) {
    for (let i = from; i < to; ++i) shown[i] = words[i];
  }

  function draw() {
    const areas = changed;
    changed = [];
    if (!picture) return;
    const { image, words } = pixelsOf(picture.memory());
    let kept = 0;
    for (const area of areas) {
      if (narrowToDiffering(words, area)) areas[kept++] = area;
    }
    areas.length = kept;
    for (const r of merged(areas)) {
      context.putImageData(image, 0, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      sharpen(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      for (let y = r.y0; y < r.y1; ++y) keepShown(words, y * SCREEN_WIDTH + r.x0, y * SCREEN_WIDTH + r.x1);
      status.draws++;
      status.presentAt = performance.now();
    }
    if (status.firstFrameAt < 0) status.firstFrameAt = performance.now();
  }

  // What the program changed goes to the canvas now, unless nobody can see it.
  function drawIfShown() {
    if (changed.length && document.visibilityState !== "hidden") draw();
  }
  document.addEventListener("visibilitychange", drawIfShown);

  return {
    status,
    takeKeys(codes) {
      taken = new Set(codes.split(" "));
    },
    nextEvent() {
      const event = events.shift();
      if (event) status.taken++;
      return event;
    },
    sleep(ms, keyWait, programMicros) {
      drawIfShown();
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
    },
    // Where the program keeps its picture (`memory` gives the program's memory as it is now);
    // a null pointer: the picture is going away, so what is still to be drawn is drawn now.
    picture(memory, pointer) {
      if (!pointer) {
        if (changed.length) draw();
        picture = null;
        return;
      }
      picture = { memory, pointer };
    },
    // An area of the picture has changed.
    changed(x, y, width, height) {
      changed.push({ x0: x, y0: y, x1: x + width, y1: y + height });
      if (changed.length > MOST_WAITING) changed = merged(changed);
      status.presents++;
      status.waitingAreas = Math.max(status.waitingAreas, changed.length);
    },
    // Whether a course is under way: leaving the page then asks first.
    course(inProgress) {
      courseInProgress = inProgress;
      status.courseInProgress = inProgress;
    },
    // The program has ended: say so, and resolve when the learner starts it again.
    ended(error) {
      running = false;
      releasePad();
      status.taken += events.length;
      events.length = 0;
      status.ended = true;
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
          context.fillStyle = "#000";
          context.fillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
          shown.fill(OPAQUE_BLACK);
          sharpen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
          status.ended = false;
          status.error = "";
          status.runs++;
          running = true;
          resolve();
        };
      });
    },
    // The program could not start or stopped on a fault of the page itself.
    failed(reason) {
      running = false;
      status.ended = true;
      status.error = String(reason);
      endedError.textContent = status.error;
      endedError.hidden = false;
      again.textContent = "ページを読み込み直す";
      endedBox.hidden = false;
      again.onclick = () => location.reload();
    },
  };
})();
var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (reason) => AromaticsPage.failed(reason),
};
