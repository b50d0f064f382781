// What the browser benches share: the CPU a tree of processes spends, the note of the canvas
// rectangles a page of the program puts, and the pages that put the same rectangles at the
// same times: a bare page, and the program's own page without its program.
"use strict";

const fs = require("node:fs");

// CPU nanoseconds of every thread of one process.
function ProcessNanos(pid) {
  let total = 0;
  try {
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
      } catch {}
    }
  } catch {}
  return total;
}

// The pids of `root` and every process under it.
function ProcessTree(root) {
  const parent = new Map();
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  const tree = [];
  for (const pid of parent.keys()) {
    for (let p = pid; p > 1; p = parent.get(p) || 0) {
      if (p === root) {
        tree.push(pid);
        break;
      }
    }
  }
  return tree;
}

// The CPU a tree of processes has spent; a process that has ended since the last look keeps
// what it had spent. `withRoot` false leaves the root itself out (this bench's own process).
class Meter {
  constructor(root, withRoot = true) {
    this.root = root;
    this.withRoot = withRoot;
    this.seen = new Map();  // pid → the most CPU it was seen to have spent
  }
  Nanos() {
    for (const pid of ProcessTree(this.root)) {
      if (!this.withRoot && pid === this.root) continue;
      const ns = ProcessNanos(pid);
      if (ns > (this.seen.get(pid) || 0)) this.seen.set(pid, ns);
    }
    let sum = 0;
    for (const ns of this.seen.values()) sum += ns;
    return sum;
  }
}

// Run first in the program's page: notes each rectangle put on its canvas, with its time since
// the page's start.
function NoteUpdates() {
  window.updates = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
    if (this.canvas.id === "screen" && w !== undefined) window.updates.push([performance.now(), x, y, w, h]);
    return put.apply(this, arguments);
  };
}

// The script that draws `updates` at their times on the canvas `canvasExpression` gives,
// putting rectangles of one fixed picture.
function ReplayScript(updates, canvasExpression, desynchronized) {
  return `const updates = ${JSON.stringify(updates)};
const context = ${canvasExpression}.getContext("2d", { alpha: false, desynchronized: ${desynchronized} });
const image = new ImageData(640, 400);
for (let i = 0; i < image.data.length; i += 4) image.data[i] = i % 255, image.data[i + 3] = 255;
let next = 0;
function due() {
  while (next < updates.length && updates[next][0] <= performance.now()) {
    const [, x, y, w, h] = updates[next++];
    context.putImageData(image, 0, 0, x, y, w, h);
  }
  if (next < updates.length) setTimeout(due, Math.max(0, updates[next][0] - performance.now()));
}
due();`;
}

// A bare page: one canvas placed as the program's is, drawing `updates` at their times.
function BarePage(updates, box, desynchronized) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" width="640" height="400" style="position:fixed;left:${box.x}px;top:${box.y}px;
width:${box.width}px;height:${box.height}px;image-rendering:crisp-edges;image-rendering:pixelated"></canvas><script>
"use strict";
${ReplayScript(updates, 'document.getElementById("c")', desynchronized)}
</script></body></html>`;
}

// The program's own page (its HTML, `html`) with its program left out: in its place a script
// draws `updates` at their times on the page's canvas, placed where the program's is, and
// desynchronized, as the program's is. With `compile`, the script first decodes and compiles
// the program's WebAssembly, from the same inlined text, without running it. So the page's own
// cost (its document, style, fonts, the key line) and the program's compiling are measured
// apart from what running the program costs.
function PageWithReplay(html, updates, box, compile) {
  const cut = html.lastIndexOf("<script");
  const wasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]{1000,})/.exec(html);
  if (!wasm) throw new Error("the page has no inlined WebAssembly program");
  const compiling = compile ? `{ const text = "${wasm[1]}";
  const bytes = typeof Uint8Array.fromBase64 === "function" ? Uint8Array.fromBase64(text)
    : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  window.compiled = new WebAssembly.Module(bytes); }\n` : "";
  const place = `const screen = document.getElementById("screen");
screen.classList.add("shown");
screen.style.cssText = "position:fixed;left:${box.x}px;top:${box.y}px;width:${box.width}px;height:${box.height}px;transform:none";\n`;
  return `${html.slice(0, cut)}<script>"use strict";\n${compiling}{
${place}${ReplayScript(updates, "screen", true)}
}</script>${html.slice(html.indexOf("</script>", cut) + 9)}`;
}

module.exports = { ProcessNanos, ProcessTree, Meter, NoteUpdates, BarePage, PageWithReplay };
