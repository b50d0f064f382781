// The program's picture on the canvas: what changed since the last draw, drawn when it waits.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const canvas = page.screen;
  const SCREEN_WIDTH = canvas.width;
  const SCREEN_HEIGHT = canvas.height;
  // Desynchronized: an update reaches the screen without a frame of the page's own (no style,
  // layout or paint of the page for it), which halves what the browser spends on each one.
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });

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
      page.sharpen(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      for (let y = r.y0; y < r.y1; ++y) keepShown(words, y * SCREEN_WIDTH + r.x0, y * SCREEN_WIDTH + r.x1);
      status.draws++;
      status.presentAt = performance.now();
    }
    if (status.firstFrameAt < 0) status.firstFrameAt = performance.now();
  }

  // What the program changed goes to the canvas now, unless nobody can see it.
  page.drawIfShown = () => {
    if (changed.length && document.visibilityState !== "hidden") draw();
  };
  document.addEventListener("visibilitychange", page.drawIfShown);

  // The canvas black again, as before the program's first picture.
  page.clearPicture = () => {
    context.fillStyle = "#000";
    context.fillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    shown.fill(OPAQUE_BLACK);
    page.sharpen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  };

  // Where the program keeps its picture (`memory` gives the program's memory as it is now);
  // a null pointer: the picture is going away, so what is still to be drawn is drawn now.
  page.picture = (memory, pointer) => {
    if (!pointer) {
      if (changed.length) draw();
      picture = null;
      return;
    }
    picture = { memory, pointer };
  };
  // An area of the picture has changed.
  page.changed = (x, y, width, height) => {
    changed.push({ x0: x, y0: y, x1: x + width, y1: y + height });
    if (changed.length > MOST_WAITING) changed = merged(changed);
    status.presents++;
    status.waitingAreas = Math.max(status.waitingAreas, changed.length);
  };
})();
