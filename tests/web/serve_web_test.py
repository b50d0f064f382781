#!/usr/bin/env python3
"""The folder server: content types, gzip as the browser accepts it, folders, refused addresses."""

import gzip
import http.client
import os
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "serve-web"))
import serve_web  # noqa: E402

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


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory()
        for name, text in FILES.items():
            path = os.path.join(cls.root.name, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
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
        path = os.path.join(self.root.name, "public", "changing.js")
        tags = []
        for text in ("let version = 1;\n" * 50, "let version = 2;\n" * 50):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            # A later modification time, even on a file system with coarse time stamps.
            stamp = time.time() + (1 if "2" in text else 0)
            os.utime(path, (stamp, stamp))
            response, body = self.request("/changing.js", "gzip")
            self.assertEqual(gzip.decompress(body).decode(), text)
            tags.append(response.getheader("ETag"))
        self.assertNotEqual(tags[0], tags[1])
        # The server keeps the compressed copy of the file as it is now, not one a version.
        kept = [name for name in self.server.compressed if name.endswith("changing.js")]
        self.assertEqual(len(kept), 1)


if __name__ == "__main__":
    unittest.main(verbosity=1)
