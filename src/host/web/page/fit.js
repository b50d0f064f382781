// The picture fitted to the stage: whole scales, or the sharp method where they leave too much room.
"use strict";
(() => {
  const page = AromaticsPage;
  const status = page.status;
  const canvas = page.screen;
  const SCREEN_WIDTH = canvas.width;
  const SCREEN_HEIGHT = canvas.height;
  const stage = document.getElementById("stage");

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
  page.sharpen = sharpen;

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
})();
