#!/usr/bin/env python3
"""Serves a folder on the loopback (127.0.0.1) as a well-configured web space would.

serve_web.py [--port N] [--timeout SECONDS] [--quiet] DIR: every file goes out with its proper
content type (the manifest as application/manifest+json, scripts as text/javascript) and, when the
browser accepts it, gzip-compressed, with a tag drawn from its content that lets the browser ask
whether its copy is still current; a folder's address serves its index.html; nothing is listed,
and nothing outside DIR is sent, whatever its symbolic links point to. A connection that sends
nothing for the timeout (10 s unless told) is closed, so idle or half-open connections cannot hold
the server; a class's worth of browsers connecting at once waits in the listen queue instead of
being refused. The port 0 takes a free one; the first line written is the address served. A bad
option is refused with one line and the exit code 2; a port that cannot be listened on, with 1.
"""

import argparse
import email.utils
import errno
import gzip
import hashlib
import http.server
import io
import math
import os
import resource
import sys
import threading
import time
import urllib.parse

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".wasm": "application/wasm",
}
# PNG and other already compressed data gain nothing from gzip.
COMPRESSED_TYPES = ("text/", "application/manifest+json", "application/json", "image/svg+xml",
                    "application/wasm")


def accepts_gzip(accept_encoding):
    """Whether an Accept-Encoding header accepts gzip (by name or by *, with a q above 0)."""
    named = star = None
    for item in accept_encoding.split(","):
        coding, _, params = item.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        coding = coding.strip().lower()
        if coding in ("gzip", "x-gzip"):
            named = quality > 0
        elif coding == "*":
            star = quality > 0
    return named if named is not None else bool(star)


def within(root, path):
    """Whether `path` (a real path) is the folder `root` (a real path) or lies inside it."""
    return path == root or path.startswith(root.rstrip(os.sep) + os.sep)


class Handler(http.server.SimpleHTTPRequestHandler):
    """GET and HEAD of the folder's files; compressed bodies are kept while the file is unchanged.
    Each read of the socket waits at most `timeout` seconds (the server's idle timeout)."""

    protocol_version = "HTTP/1.1"
    quiet = False

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def guess_type(self, path):
        return CONTENT_TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")

    def list_directory(self, path):
        self.send_error(404)
        return None

    def _gzipped(self, path, digest, data):
        # One compressed copy a file, of the file as it is now: a changed file replaces its copy,
        # also when its size and time were kept (cp -p, rsync -t).
        with self.server.lock:
            kept = self.server.compressed.get(path)
        if kept is not None and kept[0] == digest:
            return kept[1]
        body = gzip.compress(data, compresslevel=9, mtime=0)
        with self.server.lock:
            self.server.compressed[path] = (digest, body)
        return body

    def _read_file(self, path):
        """The file's status and content, or None when it is no regular file inside the folder.
        The file is opened first and its real path checked after: the file read is the one that
        was inside the folder, even if a link on the way is changed meanwhile."""
        if not os.path.isfile(path):  # nor a pipe, which would hold the connection
            return None
        try:
            with open(path, "rb") as f:
                stat = os.fstat(f.fileno())
                real = os.path.realpath(path)
                if not within(self.server.root, real):
                    return None
                known = os.stat(real)
                if (known.st_dev, known.st_ino) != (stat.st_dev, stat.st_ino):
                    return None
                return stat, f.read()
        except OSError:
            return None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            address = urllib.parse.urlsplit(self.path)
            if not address.path.endswith("/"):
                self.send_response(301)
                self.send_header("Location", urllib.parse.urlunsplit(
                    ("", "", address.path + "/", address.query, address.fragment)))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        found = self._read_file(path)
        if found is None:
            self.send_error(404)
            return None
        stat, data = found
        digest = hashlib.sha256(data).hexdigest()[:32]
        content_type = self.guess_type(path)
        compress = content_type.startswith(COMPRESSED_TYPES)
        gzipped = compress and accepts_gzip(self.headers.get("Accept-Encoding", ""))
        # One tag per content of the file and per encoding.
        tag = f'"{digest}{"-gzip" if gzipped else ""}"'
        asked = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        unchanged = tag in asked or "*" in asked
        if gzipped and not unchanged:
            data = self._gzipped(path, digest, data)
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", content_type)
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        if compress:
            self.send_header("Vary", "Accept-Encoding")
        # Browsers ask again each time (an unchanged file costs a short answer), so a new version
        # of the folder is seen at once.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("X-Content-Type-Options", "nosniff")
        if unchanged:
            self.end_headers()
            return None
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        return io.BytesIO(data)


# Connections waiting to be taken: a class opening the page at once, six connections a browser.
LISTEN_BACKLOG = 512
# Seconds a connection may send nothing before it is closed.
IDLE_TIMEOUT_S = 10.0


def open_files_limit():
    return resource.getrlimit(resource.RLIMIT_NOFILE)[0]


class Server(http.server.ThreadingHTTPServer):
    """Keeps the compressed files (`compressed`: path -> (digest, body)) and the folder's real
    path (`root`) for its handlers. A browser that closes a connection it no longer needs is no
    error.

    Each open connection may also hold a file open, so at most half the descriptors the process
    may open go to connections (`max_connections`); the rest wait in the listen queue until
    another connection ends, which the idle timeout guarantees, instead of leaving the server
    unable to open the files it serves."""

    request_queue_size = LISTEN_BACKLOG

    def __init__(self, address, handler, root):
        super().__init__(address, handler)
        self.root = root
        self.compressed = {}
        self.lock = threading.Lock()
        self.connections = 0
        limit = open_files_limit()
        self.max_connections = max(1, (limit - 16) // 2) if limit != resource.RLIM_INFINITY else 1 << 16

    def get_request(self):
        with self.lock:
            full = self.connections >= self.max_connections
        if full:
            # Not taken now: the serving loop asks again, the connection waits in the queue.
            time.sleep(0.02)
            raise OSError(errno.EMFILE, "too many connections")
        try:
            request = super().get_request()
        except OSError as error:
            if error.errno in (errno.EMFILE, errno.ENFILE):
                time.sleep(0.02)
            raise
        with self.lock:
            self.connections += 1
        return request

    def shutdown_request(self, request):
        super().shutdown_request(request)
        with self.lock:
            self.connections -= 1

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def make_server(directory, port=0, quiet=False, timeout=IDLE_TIMEOUT_S):
    """A server of `directory` on 127.0.0.1:`port` (0: a free port), not yet serving; a connection
    idle for `timeout` seconds is closed."""
    handler = type("FolderHandler", (Handler,), {"quiet": quiet, "timeout": timeout})
    root = os.path.realpath(directory)

    def factory(*args, **kwargs):
        return handler(*args, directory=root, **kwargs)

    server = Server(("127.0.0.1", port), factory, root)
    server.daemon_threads = True
    return server


class Parser(argparse.ArgumentParser):
    """Refuses a bad command line with one line and the exit code 2."""

    def error(self, message):
        self.exit(2, f"serve_web: {message}\n")


def port_number(text):
    if not (text.isascii() and text.isdigit()):
        raise argparse.ArgumentTypeError(f"{text!r} is not a port number")
    port = int(text)
    if not 0 <= port <= 65535:
        raise argparse.ArgumentTypeError(f"{port} is not a port (0 to 65535)")
    return port


def seconds(text):
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not (math.isfinite(value) and value > 0):
        raise argparse.ArgumentTypeError(f"{text!r} is not a number of seconds above 0")
    return value


def main(argv):
    parser = Parser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=port_number, default=8098, help="0 takes a free port")
    parser.add_argument("--timeout", type=seconds, default=IDLE_TIMEOUT_S,
                        help="seconds an idle connection is kept open")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    parser.add_argument("directory")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.directory):
        parser.error(f"{args.directory!r} is no folder")
    try:
        server = make_server(args.directory, args.port, args.quiet, args.timeout)
    except OSError as error:
        print(f"serve_web: cannot listen on 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    print(f"serving {args.directory} on http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
