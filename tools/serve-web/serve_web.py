#!/usr/bin/env python3
"""Serves a folder on the loopback (127.0.0.1) as a well-configured web space would.

serve_web.py [--port N] [--quiet] DIR: every file goes out with its proper content type (the
manifest as application/manifest+json, scripts as text/javascript) and, when the browser accepts
it, gzip-compressed, with a tag that lets the browser ask whether its copy is still current; a
folder's address serves its index.html; nothing is listed. The port 0 takes a free one; the
first line written is the address served.
"""

import argparse
import email.utils
import gzip
import http.server
import io
import os
import sys
import threading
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


class Handler(http.server.SimpleHTTPRequestHandler):
    """GET and HEAD of the folder's files; compressed bodies are kept while the file is unchanged."""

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

    def _gzipped(self, path, stat, data):
        # One compressed copy a file, of the file as it is now: a rebuilt file replaces its copy.
        stamp = (stat.st_mtime_ns, stat.st_size)
        with self.server.lock:
            kept = self.server.compressed.get(path)
        if kept is not None and kept[0] == stamp:
            return kept[1]
        body = gzip.compress(data, compresslevel=9, mtime=0)
        with self.server.lock:
            self.server.compressed[path] = (stamp, body)
        return body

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
        try:
            if not os.path.isfile(path):
                raise FileNotFoundError(path)
            with open(path, "rb") as f:
                stat = os.fstat(f.fileno())
                data = f.read()
        except OSError:
            self.send_error(404)
            return None
        content_type = self.guess_type(path)
        compress = content_type.startswith(COMPRESSED_TYPES)
        gzipped = compress and accepts_gzip(self.headers.get("Accept-Encoding", ""))
        # One tag per version of the file and per encoding.
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-gzip" if gzipped else ""}"'
        asked = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        unchanged = tag in asked or "*" in asked
        if gzipped and not unchanged:
            data = self._gzipped(path, stat, data)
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


class Server(http.server.ThreadingHTTPServer):
    """Keeps the compressed files (`compressed`: path -> (stamp, body)) for its handlers. A browser
    that closes a connection it no longer needs is no error."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.compressed = {}
        self.lock = threading.Lock()

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def make_server(directory, port=0, quiet=False):
    """A server of `directory` on 127.0.0.1:`port` (0: a free port), not yet serving."""
    handler = type("FolderHandler", (Handler,), {"quiet": quiet})

    def factory(*args, **kwargs):
        return handler(*args, directory=directory, **kwargs)

    server = Server(("127.0.0.1", port), factory)
    server.daemon_threads = True
    return server


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8098, help="0 takes a free port")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    parser.add_argument("directory")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.directory):
        print(f"serve_web: {args.directory!r} is no folder", file=sys.stderr)
        return 2
    try:
        server = make_server(os.path.abspath(args.directory), args.port, args.quiet)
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
