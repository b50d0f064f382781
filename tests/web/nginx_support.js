// Debian's nginx serving a folder with the project's documented configuration, as an ordinary
// user on a free loopback port, with its own prefix, logs and temporary folders.
"use strict";

const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");

// The access log: one line a request, tab-separated: the status, the bytes sent (headers
// included), the request, the browser, when the answer was complete (s since 1970, to the
// millisecond) and how long it took (s).
const LOG_FIELDS = ["status", "bytes", "method", "uri", "agent", "end", "seconds"];

function FreePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The whole nginx.conf around the documented file: the folder at `location` (a path ending in /).
function Configuration(dir, port, folder, snippet, location) {
  const at = (name) => path.join(dir, name);
  return `daemon off;
worker_processes 2;
pid ${at("nginx.pid")};
error_log ${at("error.log")} warn;
events { worker_connections 1024; }
http {
    log_format learners "$status\\t$bytes_sent\\t$request_method\\t$request_uri\\t$http_user_agent\\t$msec\\t$request_time";
    access_log ${at("access.log")} learners;
    client_body_temp_path ${at("body")};
    proxy_temp_path ${at("proxy")};
    fastcgi_temp_path ${at("fastcgi")};
    uwsgi_temp_path ${at("uwsgi")};
    scgi_temp_path ${at("scgi")};
    sendfile on;
    server {
        listen 127.0.0.1:${port};
        server_name localhost;
        location ${location} {
            alias ${folder}/;
            include ${snippet};
        }
    }
}
`;
}

// Until something listens on the port (or the server has ended).
async function WaitForListening(port, child) {
  for (let i = 0; i < 200 && child.exitCode === null; ++i) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, "127.0.0.1", () => {
        socket.end();
        resolve(true);
      });
      socket.once("error", () => resolve(false));
    });
    if (open) return true;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return false;
}

// nginx (`program`) serving `folder` at http://127.0.0.1:PORT`location` with the configuration
// file `snippet`. Run by root, it runs as nobody instead, as a school's server would.
// Gives the address, the access log as records (`Requests()`, from `since` on), the error log's
// text, and `stop()` (a graceful stop, then the logs are complete).
async function StartNginx({ program, folder, snippet, location = "/drill/" }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "aromatics-nginx-"));
  const asRoot = process.getuid?.() === 0;
  const user = asRoot ? { uid: 65534, gid: 65534 } : {};
  if (asRoot) fs.chownSync(dir, user.uid, user.gid);
  let failure = "";
  for (let attempt = 0; attempt < 5; ++attempt) {
    const port = await FreePort();
    const conf = path.join(dir, "nginx.conf");
    fs.writeFileSync(conf, Configuration(dir, port, path.resolve(folder), path.resolve(snippet), location));
    const child = spawn(program, ["-p", dir, "-e", path.join(dir, "error.log"), "-c", conf],
                        { stdio: ["ignore", "ignore", "pipe"], ...user });
    let stderr = "";
    child.stderr.on("data", (data) => (stderr += data));
    const exited = new Promise((resolve) => child.once("exit", resolve));
    if (await WaitForListening(port, child)) {
      return {
        url: `http://127.0.0.1:${port}${location}`,
        origin: `http://127.0.0.1:${port}`,
        dir,
        Requests: (since = 0) => Read(dir, "access.log").split("\n").filter((line) => line).slice(since)
          .map((line) => Object.fromEntries(line.split("\t").map((v, i) => [LOG_FIELDS[i], v])))
          .map((r) => ({ ...r, status: Number(r.status), bytes: Number(r.bytes), end: Number(r.end),
                         seconds: Number(r.seconds) })),
        Errors: () => Read(dir, "error.log") + stderr,
        async stop() {
          if (child.exitCode === null) child.kill("SIGQUIT");
          await exited;
        },
        remove: () => fs.rmSync(dir, { recursive: true, force: true }),
      };
    }
    child.kill("SIGKILL");
    await exited;
    failure = Read(dir, "error.log") + stderr;
    // Another program took the port meanwhile: try another.
    if (!/Address already in use/.test(failure)) break;
  }
  fs.rmSync(dir, { recursive: true, force: true });
  throw new Error(`nginx did not start: ${failure}`);
}

function Read(dir, name) {
  try {
    return fs.readFileSync(path.join(dir, name), "utf8");
  } catch {
    return "";
  }
}

module.exports = { StartNginx };
