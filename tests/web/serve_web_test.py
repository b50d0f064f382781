#!/usr/bin/env python3
"""The folder server: content types, gzip as the browser accepts it, folders, refused addresses,
links out of the folder, tags of the content, a class at once, idle connections, bad options."""

import gzip
import http.client
import os
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "serve-web")
sys.path.insert(0, TOOL)
import serve_web  # noqa: E402

SERVER = os.path.join(TOOL, "serve_web.py")

PAGE = "<!doctype html><title>芳香族化合物</title>" + "<p>ベンゼン</p>" * 200
FILES = {
    "public/index.html": PAGE,
    "public/manifest.webmanifest": '{"name": "芳香族化合物"}',
    "public/service-worker.js": "self.addEventListener('fetch', () => {});\n" * 20,
    "public/icon-192.png": "\x89PNG not really",
    "public/inner/index.html": "<p>inner</p>",
    "public/empty/.keep": "",
    "secret.txt": "outside the folder",
}
# Links in the folder: (name, target).
LINKS = [
    ("public/out.txt", "../secret.txt"),
    ("public/up", ".."),
    ("public/root", "/"),
    ("public/alias.html", "index.html"),
    ("public/same", "inner"),
]


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        for name, text in FILES.items():
            path = os.path.join(cls.root.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        for name, target in LINKS:
            os.symlink(target, os.path.join(cls.root.name, name))
        cls.server = serve_web.make_server(os.path.join(cls.root.name, "public"), 0, quiet=True)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.root.cleanup()

    def request(self, path, accept_encoding=None, method="GET"):
        connection = http.client.HTTPConnection(*self.server.server_address[:2], timeout=10)
        headers = {"Accept-Encoding": accept_encoding} if accept_encoding is not None else {}
        connection.request(method, path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_listens_on_the_loopback_only(self):
        self.assertEqual(self.server.server_address[0], "127.0.0.1")

    def test_files_with_their_types_compressed_as_accepted(self):
        cases = [
            # path, Accept-Encoding, content type, gzip-compressed, the file
            ("/", "gzip", "text/html; charset=utf-8", True, "public/index.html"),
            ("/index.html", None, "text/html; charset=utf-8", False, "public/index.html"),
            ("/index.html", "identity", "text/html; charset=utf-8", False, "public/index.html"),
            ("/manifest.webmanifest", "gzip, deflate, br", "application/manifest+json", True,
             "public/manifest.webmanifest"),
            ("/service-worker.js", "br;q=1.0, gzip;q=0.5", "text/javascript; charset=utf-8", True,
             "public/service-worker.js"),
            ("/service-worker.js", "gzip;q=0", "text/javascript; charset=utf-8", False,
             "public/service-worker.js"),
            ("/service-worker.js", "*", "text/javascript; charset=utf-8", True,
             "public/service-worker.js"),
            ("/service-worker.js", "*, gzip;q=0", "text/javascript; charset=utf-8", False,
             "public/service-worker.js"),
            ("/service-worker.js?v=2", "gzip", "text/javascript; charset=utf-8", True,
             "public/service-worker.js"),
            # PNG is compressed already.
            ("/icon-192.png", "gzip", "image/png", False, "public/icon-192.png"),
            ("/inner/", "gzip", "text/html; charset=utf-8", True, "public/inner/index.html"),
        ]
        for path, accept, content_type, gzipped, name in cases:
            with self.subTest(path=path, accept=accept):
                response, body = self.request(path, accept)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), content_type)
                self.assertEqual(response.getheader("Content-Encoding"), "gzip" if gzipped else None)
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                if content_type != "image/png":
                    self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                with open(os.path.join(self.root.name, name), "rb") as f:
                    self.assertEqual(gzip.decompress(body) if gzipped else body, f.read())

    def test_head_sends_the_headers_of_get(self):
        get, _ = self.request("/index.html", "gzip")
        head, body = self.request("/index.html", "gzip", method="HEAD")
        self.assertEqual(body, b"")
        for header in ("Content-Type", "Content-Length", "Content-Encoding"):
            self.assertEqual(head.getheader(header), get.getheader(header))

    def test_what_is_not_a_file_of_the_folder(self):
        cases = [
            ("/missing.js", 404, None),
            ("/../secret.txt", 404, None),
            ("/%2e%2e/secret.txt", 404, None),
            # A folder without an index is not listed.
            ("/empty/", 404, None),
            ("/inner", 301, "/inner/"),
            ("/inner?x=1", 301, "/inner/?x=1"),
            # Links that lead out of the folder, to a file or through a folder.
            ("/out.txt", 404, None),
            ("/up/secret.txt", 404, None),
            ("/root/etc/passwd", 404, None),
            # Links that stay inside it are followed.
            ("/alias.html", 200, None),
            ("/same/", 200, None),
            # Out and back in again is inside.
            ("/up/public/index.html", 200, None),
        ]
        for path, status, location in cases:
            with self.subTest(path=path):
                response, body = self.request(path, "gzip")
                self.assertEqual(response.status, status)
                self.assertEqual(response.getheader("Location"), location)
                self.assertNotIn(b"outside the folder", body)

    def test_a_copy_still_current_costs_a_short_answer(self):
        for accept in ("gzip", None):
            with self.subTest(accept=accept):
                first, _ = self.request("/index.html", accept)
                tag = first.getheader("ETag")
                connection = http.client.HTTPConnection(*self.server.server_address[:2], timeout=10)
                headers = {"If-None-Match": f'"other", {tag}'}
                if accept:
                    headers["Accept-Encoding"] = accept
                connection.request("GET", "/index.html", headers=headers)
                again = connection.getresponse()
                self.assertEqual((again.status, again.read()), (304, b""))
                connection.close()
        # The compressed and the plain body are different answers.
        self.assertNotEqual(self.request("/index.html", "gzip")[0].getheader("ETag"),
                            self.request("/index.html", None)[0].getheader("ETag"))

    def test_a_changed_file_is_sent_anew(self):
        # The same size each time; the time kept as cp -p or rsync -t keep it, or a later one.
        path = os.path.join(self.root.name, "public", "changing.js")
        for keep_time in (True, False):
            with self.subTest(keep_time=keep_time):
                seen = {}
                for version in (1, 2):
                    text = f"let version = {version};\n" * 50
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    if version == 1:
                        first = os.stat(path)
                    stamp = first.st_mtime_ns + (0 if keep_time else 10**9)
                    os.utime(path, ns=(stamp, stamp))
                    for accept in ("gzip", None):
                        response, body = self.request("/changing.js", accept)
                        self.assertEqual(gzip.decompress(body) if accept else body, text.encode())
                        seen[version, accept] = response.getheader("ETag")
                for accept in ("gzip", None):
                    self.assertNotEqual(seen[1, accept], seen[2, accept])
                    # A browser holding the old version is sent the new one.
                    connection = http.client.HTTPConnection(*self.server.server_address[:2], timeout=10)
                    headers = {"If-None-Match": seen[1, accept]}
                    if accept:
                        headers["Accept-Encoding"] = accept
                    connection.request("GET", "/changing.js", headers=headers)
                    again = connection.getresponse()
                    self.assertEqual(again.status, 200)
                    again.read()
                    connection.close()
        # The server keeps the compressed copy of the file as it is now, not one a version.
        kept = [name for name in self.server.compressed if name.endswith("changing.js")]
        self.assertEqual(len(kept), 1)

    def test_a_class_at_once(self):
        # Three hundred browsers ask at the same moment; each is answered in time, none refused.
        count = 300
        start = threading.Barrier(count)
        results = [None] * count

        def fetch(i):
            start.wait()
            try:
                connection = http.client.HTTPConnection(*self.server.server_address[:2], timeout=5)
                connection.request("GET", "/index.html", headers={"Accept-Encoding": "gzip"})
                response = connection.getresponse()
                results[i] = (response.status, gzip.decompress(response.read()).decode())
                connection.close()
            except OSError as error:
                results[i] = (None, repr(error))

        threads = [threading.Thread(target=fetch, args=(i,)) for i in range(count)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        lost = [r for r in results if r != (200, PAGE)]
        self.assertEqual(lost, [], f"{len(lost)} of {count} lost")


class IdleConnectionsTest(unittest.TestCase):
    """The server on its own, allowed few descriptors: connections that send half a request and
    then nothing take them all, yet another browser is still answered."""

    def test_half_open_connections_do_not_lock_others_out(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "index.html"), "w", encoding="utf-8") as f:
                f.write(PAGE)

            def few_descriptors():
                resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))

            server = subprocess.Popen(
                [sys.executable, SERVER, "--port", "0", "--timeout", "0.5", "--quiet", root],
                stdout=subprocess.PIPE, text=True, preexec_fn=few_descriptors)
            try:
                port = int(server.stdout.readline().rsplit(":", 1)[1].strip("/\n"))
                idle = []
                for _ in range(80):  # more than the server could hold open
                    connection = socket.create_connection(("127.0.0.1", port), timeout=10)
                    connection.sendall(b"GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                    idle.append(connection)
                client = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                client.request("GET", "/index.html")
                response = client.getresponse()
                self.assertEqual((response.status, response.read().decode()), (200, PAGE))
                client.close()
                # And each idle connection was closed by the server, none answered.
                for connection in idle:
                    self.assertIn(connection.recv(1), (b"",))
                    connection.close()
            finally:
                server.kill()
                server.wait()
                server.stdout.close()


class CommandLineTest(unittest.TestCase):
    def test_bad_options_are_refused_with_one_line(self):
        with tempfile.TemporaryDirectory() as root:
            a_file = os.path.join(root, "index.html")
            with open(a_file, "w", encoding="utf-8") as f:
                f.write(PAGE)
            taken = socket.create_server(("127.0.0.1", 0))
            cases = [
                # arguments, exit code, what the line says
                (["--port", "99999", root], 2, "99999 is not a port"),
                (["--port", "65536", root], 2, "65536 is not a port"),
                (["--port", "-1", root], 2, "'-1' is not a port number"),
                (["--port", "abc", root], 2, "'abc' is not a port number"),
                (["--port", "1e3", root], 2, "'1e3' is not a port number"),
                (["--port", "", root], 2, "'' is not a port number"),
                (["--port", "\u0661\u0662", root], 2, "is not a port number"),
                (["--port", root], 2, "is not a port number"),
                (["--timeout", "0", root], 2, "'0' is not a number of seconds"),
                (["--timeout", "nan", root], 2, "'nan' is not a number of seconds"),
                (["--timeout", "inf", root], 2, "'inf' is not a number of seconds"),
                (["--timeout", "soon", root], 2, "'soon' is not a number of seconds"),
                ([os.path.join(root, "missing")], 2, "missing' is no folder"),
                ([a_file], 2, "index.html' is no folder"),
                ([], 2, "the following arguments are required: directory"),
                (["--bogus", root], 2, "unrecognized arguments: --bogus"),
                (["--port", str(taken.getsockname()[1]), root], 1, "cannot listen on 127.0.0.1:"),
            ]
            try:
                for args, code, says in cases:
                    with self.subTest(args=args):
                        run = subprocess.run([sys.executable, SERVER] + args, capture_output=True,
                                             text=True, timeout=10)
                        self.assertEqual(run.returncode, code, run.stderr)
                        self.assertEqual(run.stdout, "")
                        lines = run.stderr.splitlines()
                        self.assertEqual(len(lines), 1, run.stderr)
                        self.assertTrue(lines[0].startswith("serve_web: "), lines[0])
                        self.assertIn(says, lines[0])
            finally:
                taken.close()


if __name__ == "__main__":
    unittest.main(verbosity=1)
