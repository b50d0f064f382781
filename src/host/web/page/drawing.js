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
  // begins to wait: once for all the areas it changed since it last waited, in a few rectangles
  // however many areas changed, and not at all while the page is hidden (then it goes when the
  // page is shown again). The program presents at most once a frame interval, so neither does
  // the page. The areas are already narrowed to the pixels that changed: the program compares
  // each new picture with the one it last gave the page, which is what the canvas shows once
  // drawn (a fresh program, after the canvas was cleared, starts from black as the canvas does).
  // So the page draws them as they come, with no comparison of its own: a loop over the pixels
  // of the first pictures, made before the script engine has compiled it, costs more than the
  // drawing itself.
  let picture = null;  // { memory: () => Uint8Array of the program's memory, pointer }
  let view = null;     // the picture as ImageData, while the memory stays
  let changed = [];    // areas { x0, y0, x1, y1 } changed since the canvas was drawn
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
               image: new ImageData(bytes, SCREEN_WIDTH, SCREEN_HEIGHT) };
    }
    return view;
  }

  // The drawing makes no garbage of its own worth the name (no objects per pair of areas): a
  // page at rest then gives the script engine nothing to collect.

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

  function draw() {
    const areas = changed;
    changed = [];
    if (!picture) return;
    const { image } = pixelsOf(picture.memory());
    for (const r of merged(areas)) {
      context.putImageData(image, 0, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      page.sharpen(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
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
    page.clearSharp();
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
