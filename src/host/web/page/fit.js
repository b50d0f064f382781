// The picture fitted to the stage: whole scales, or the sharp method where they leave too much room.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const canvas = page.screen;
  const SCREEN_WIDTH = canvas.width;
  const SCREEN_HEIGHT = canvas.height;
  const stage = document.getElementById("stage");
  const picture = document.getElementById("picture");

  // The picture fills the stage. Whole scales in device pixels, nearest-neighbour, where they
  // fill it well; where the largest whole scale would leave more than a fifth of the fitting
  // size unused (or none fits), the picture takes the fitting size, kept sharp, one canvas pixel
  // to a device pixel: each device pixel inside a screen pixel has its colour, one that a screen
  // pixel's edge crosses the mix of the two, and one that holds a screen pixel's centre that
  // pixel's colour. (The room the picture's 16:10 leaves on two sides does not count.) The
  // program decides the size (pictureFor) and draws the sharp picture by the desktop's own
  // method (sharpRule); the stage is measured only when the browser has laid it out.
  const sharp = document.getElementById("sharp");
  const sharpContext = sharp.getContext("2d", { alpha: false, desynchronized: true });
  let sharpFactor = 0;  // 0 while whole scales show
  let sharpRule = null;
  let sharpView = null;  // the program's sharp picture as ImageData, while its memory stays

  // Brings the sharp picture up to date in the screen's area x, y, width × height.
  function sharpen(x, y, width, height) {
    if (!sharpFactor || !sharpRule) return;
    const r = sharpRule(sharp.width, sharp.height, x, y, width, height);
    if (r.width <= 0 || r.height <= 0) return;
    if (!sharpView || sharpView.buffer !== r.heap.buffer || sharpView.pointer !== r.pointer ||
        sharpView.image.width !== sharp.width || sharpView.image.height !== sharp.height) {
      const bytes = new Uint8ClampedArray(r.heap.buffer, r.pointer, sharp.width * sharp.height * 4);
      sharpView = { buffer: r.heap.buffer, pointer: r.pointer, image: new ImageData(bytes, sharp.width, sharp.height) };
    }
    sharpContext.putImageData(sharpView.image, 0, 0, r.x, r.y, r.width, r.height);
  }
  page.sharpen = sharpen;
  // The sharp picture black, as the canvas it is made from (before the program's next run).
  page.clearSharp = () => {
    sharpContext.fillStyle = "#000";
    sharpContext.fillRect(0, 0, sharp.width, sharp.height);
  };

  // The picture for a room of `deviceWidth` × `deviceHeight` device pixels, as the program
  // decides it (its rule is the desktop's, src/host/scaling/picture_fit.h): { width, height,
  // x, y (its corner in the room), whole (its whole scale, 0 when sharp), factor (the sharp
  // method's whole factor, 0 when whole) }. The program hands its rule over when it starts.
  let rule = null;
  let measureWaits = false;  // the stage was laid out before the program started
  function pictureFor(deviceWidth, deviceHeight) {
    return rule(deviceWidth, deviceHeight);
  }
  page.pictureFor = pictureFor;
  page.fitRule = (programRule, programSharpRule) => {
    rule = programRule;
    sharpRule = programSharpRule;
    if (measureWaits) queueMicrotask(measure);
  };

  // `box` is the picture's box in CSS pixels, `deviceWidth` × `deviceHeight` its size in device
  // pixels.
  function fit(box, deviceWidth, deviceHeight) {
    const ratio = window.devicePixelRatio || 1;
    const chosen = pictureFor(deviceWidth, deviceHeight);
    const { width, height, whole } = chosen;
    sharpFactor = chosen.factor;
    // The picture's corner on a whole device pixel of the window, placed from its box's corner.
    const x = Math.round(box.left * ratio) + chosen.x;
    const y = Math.round(box.top * ratio) + chosen.y;
    const at = `translate(${x / ratio - box.left}px, ${y / ratio - box.top}px) `;
    if (sharpFactor) {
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

  // The key line gives way before the picture does: it stays in the window, under the picture,
  // only while the picture has the size it would have without it. Otherwise the picture takes
  // the window's height and the key line follows below it, where the page scrolls to (a zoomed
  // page, a short window): so zooming in never makes the picture smaller while it fits.
  const bar = document.getElementById("bar");
  let barUnder = false;
  let barHeight = 0;  // CSS pixels, margins included
  function placeBar(under) {
    barUnder = under;
    document.documentElement.classList.toggle("bar-under", under);
    status.barUnder = under;
    document.body.style.height = under ? `${window.innerHeight + barHeight}px` : "";
  }
  // Measured when the browser has laid the stage out (a resize observer's moment), never before:
  // nothing is laid out for the script alone. (Device-pixel box sizes are not used: under
  // device emulation they come in CSS pixels.)
  function measure() {
    measureWaits = !rule;
    if (measureWaits) return;
    const ratio = window.devicePixelRatio || 1;
    const box = picture.getBoundingClientRect();
    const barBox = bar.getBoundingClientRect();
    barHeight = barBox.height;
    const device = (css) => Math.floor(css * ratio + 1e-3);
    // The room with the key line out of the window, and with it in.
    const roomHeight = box.height + (barUnder ? 0 : barHeight);
    const without = pictureFor(device(box.width), device(roomHeight));
    const within = pictureFor(device(box.width), device(roomHeight - barHeight));
    const under = within.width < without.width || within.height < without.height;
    if (under === barUnder && !under) {
      fit(box, device(box.width), device(box.height));
      return;
    }
    placeBar(under);
    const placed = picture.getBoundingClientRect();
    fit(placed, device(placed.width), device(placed.height));
  }
  new ResizeObserver(measure).observe(stage);
  new ResizeObserver(() => {
    if (bar.getBoundingClientRect().height !== barHeight) measure();
  }).observe(bar);
  window.addEventListener("resize", () => {
    // A window taller or shorter with the key line below the picture: the page follows it.
    if (barUnder) placeBar(true);
    // The same size at another device pixel ratio (a zoom, another screen) is not a resize.
    if (status.picture && status.picture.ratio !== window.devicePixelRatio) measure();
  });
})();
