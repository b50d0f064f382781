// Debian's nginx or Apache serving a folder with the project's documented configuration, as an
// ordinary user on a free loopback port, with its own folder for its configuration, logs and
// temporary files. Both give the same records of their access logs.
"use strict";

const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");

// A request of the access log: the status, the bytes sent (headers included), the method, the
// address asked for, the browser, when the answer was complete (s since 1970, to the millisecond)
// and how long it took (s).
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

// The whole nginx.conf around the documented file: the folder at `location` (a path ending in /),
// and that path without its slash sent there, as the hosting guide shows.
// Its access log has the fields of LOG_FIELDS, tab-separated.
function NginxConfiguration(dir, port, folder, snippet, location) {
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
        location = ${location.replace(/\/$/, "")} {
            return 301 ${location};
        }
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

// The whole apache2.conf around the documented file, the .htaccess of `folder`, mapped to /`name`
// as the hosting guide shows (so that /`name` is sent to /`name`/ by the server itself), with
// Debian's defaults otherwise (its types where media-types is installed, no .ht files sent). Its
// access log has the fields of LOG_FIELDS, tab-separated, with the whole request line for the
// address (the address asked for: Apache logs a folder's address as its index.html), the time
// taken in microseconds and the start in milliseconds; `ApacheRequest` converts them.
function ApacheConfiguration(dir, port, folder, name, modules) {
  const at = (name) => path.join(dir, name);
  const load = ["mpm_event", "authz_core", "alias", "mime", "dir", "filter", "deflate", "headers"]
    .map((name) => `LoadModule ${name}_module ${path.join(modules, `mod_${name}.so`)}`).join("\n");
  return `${load}
ServerRoot ${dir}
DefaultRuntimeDir ${dir}
PidFile ${at("apache.pid")}
Mutex file:${dir} default
ServerName 127.0.0.1
Listen 127.0.0.1:${port}
StartServers 1
ServerLimit 4
ThreadsPerChild 64
MaxRequestWorkers 256
ErrorLog ${at("error.log")}
LogLevel warn
LogFormat "%>s\t%O\t%m\t%r\t%{User-Agent}i\t%{msec}t\t%D" learners
CustomLog ${at("access.log")} learners
TypesConfig ${fs.existsSync("/etc/mime.types") ? "/etc/mime.types" : "/dev/null"}
DocumentRoot ${dir}
<Directory />
    AllowOverride None
    Require all denied
</Directory>
Alias /${name} ${folder}
<Directory ${folder}>
    AllowOverride FileInfo Indexes Options=Indexes
    Require all granted
</Directory>
<FilesMatch "^\\.ht">
    Require all denied
</FilesMatch>
`;
}

function ApacheRequest(record) {
  const seconds = Number(record.seconds) / 1e6;
  return { ...record, uri: record.uri.split(" ")[1], end: Number(record.end) / 1000 + seconds, seconds };
}

// A server program started with `args(dir, port)` on a free port, until it listens; `dir` is
// its own folder, given to nobody when run by root (the server then runs as nobody, as a
// school's server would). Gives the address of `location`, the access log as records
// (`Requests()`, from `since` on; each converted by `record`), the error log's text (`Errors()`;
// the lines `notice` says are none), and `stop()` (with `signal`, after which the logs are
// complete).
async function StartServer({ name, program, location, args, record, signal, notice }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `aromatics-${name}-`));
  const asRoot = process.getuid?.() === 0;
  const user = asRoot ? { uid: 65534, gid: 65534 } : {};
  if (asRoot) fs.chownSync(dir, user.uid, user.gid);
  let failure = "";
  for (let attempt = 0; attempt < 5; ++attempt) {
    const port = await FreePort();
    const child = spawn(program, args(dir, port), { stdio: ["ignore", "ignore", "pipe"], ...user });
    let stderr = "";
    child.stderr.on("data", (data) => (stderr += data));
    const exited = new Promise((resolve) => child.once("exit", resolve));
    if (await WaitForListening(port, child)) {
      return {
        url: `http://127.0.0.1:${port}${location}`,
        origin: `http://127.0.0.1:${port}`,
        dir,
        Requests: (since = 0) => Read(dir, "access.log").split("\n").filter((line) => line).slice(since)
          .map((line) => record(Object.fromEntries(line.split("\t").map((v, i) => [LOG_FIELDS[i], v]))))
          .map((r) => ({ ...r, status: Number(r.status), bytes: Number(r.bytes), end: Number(r.end),
                         seconds: Number(r.seconds) })),
        Errors: () => (Read(dir, "error.log") + stderr).split("\n")
          .filter((line) => line && !notice.test(line)).join("\n"),
        async stop() {
          if (child.exitCode === null) child.kill(signal);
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
  throw new Error(`${name} did not start: ${failure}`);
}

// nginx (`program`) serving `folder` at http://127.0.0.1:PORT`location` with the configuration
// file `snippet` included in that location; see StartServer.
function StartNginx({ program, folder, snippet, location = "/drill/" }) {
  return StartServer({
    name: "nginx", program, location, signal: "SIGQUIT", record: (r) => r, notice: /^$/,
    args(dir, port) {
      const conf = path.join(dir, "nginx.conf");
      fs.writeFileSync(conf, NginxConfiguration(dir, port, path.resolve(folder), path.resolve(snippet),
                                                location));
      return ["-p", dir, "-e", path.join(dir, "error.log"), "-c", conf];
    },
  });
}

// Apache (`program`, with its modules in `modules`) serving a copy of `folder` at
// http://127.0.0.1:PORT/`name`/, with the configuration file `htaccess` as the copy's .htaccess;
// see StartServer. Its notices of starting and stopping are no errors.
async function StartApache({ program, modules = "/usr/lib/apache2/modules", folder, htaccess,
                             name = "drill" }) {
  return StartServer({
    name: "apache", program, location: `/${name}/`, signal: "SIGTERM", record: ApacheRequest,
    notice: /:notice\] /,
    args(dir, port) {
      const copy = path.join(dir, name);
      fs.rmSync(copy, { recursive: true, force: true });
      fs.cpSync(path.resolve(folder), copy, { recursive: true });
      fs.copyFileSync(htaccess, path.join(copy, ".htaccess"));
      const conf = path.join(dir, "apache2.conf");
      fs.writeFileSync(conf, ApacheConfiguration(dir, port, copy, name, modules));
      return ["-d", dir, "-f", conf, "-DFOREGROUND"];
    },
  });
}

function Read(dir, name) {
  try {
    return fs.readFileSync(path.join(dir, name), "utf8");
  } catch {
    return "";
  }
}

module.exports = { StartNginx, StartApache };
