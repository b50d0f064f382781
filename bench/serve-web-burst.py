#!/usr/bin/env python3
"""The folder server under a burst: N clients (300 unless told) ask for the page at the same
moment, each on a connection of its own, `runs` times (3 unless told) against one server: how many
are lost (refused or not answered within 30 s) and how long the answers take (median, 99th
percentile, maximum), with the machine's load.

Usage: python3 bench/serve-web-burst.py [build/web [clients [runs]]]
"""

import http.client
import os
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "tools", "serve-web", "serve_web.py")


def burst(port, clients):
    """The seconds each client waited for the whole page, None where it was lost."""
    start = threading.Barrier(clients)
    waited = [None] * clients

    def fetch(i):
        start.wait()
        began = time.monotonic()
        try:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            connection.request("GET", "/index.html", headers={"Accept-Encoding": "gzip"})
            response = connection.getresponse()
            response.read()
            connection.close()
            if response.status == 200:
                waited[i] = time.monotonic() - began
        except OSError:
            pass

    threads = [threading.Thread(target=fetch, args=(i,)) for i in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return waited


def main(argv):
    folder = argv[0] if argv else "build/web"
    clients = int(argv[1]) if len(argv) > 1 else 300
    runs = int(argv[2]) if len(argv) > 2 else 3
    server = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--quiet", folder],
                              stdout=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline().rsplit(":", 1)[1].strip("/\n"))
        print(f"{folder}, {clients} clients at once, {runs} runs, {os.cpu_count()} CPUs")
        for run in range(runs):
            waited = burst(port, clients)
            answered = sorted(w for w in waited if w is not None)
            ms = lambda seconds: f"{seconds * 1000:.0f} ms"
            p99 = answered[max(0, int(len(answered) * 0.99) - 1)] if answered else float("nan")
            print(f"run {run + 1}: lost {clients - len(answered)}, "
                  f"median {ms(statistics.median(answered)) if answered else '-'}, p99 {ms(p99)}, "
                  f"max {ms(answered[-1]) if answered else '-'}, load {os.getloadavg()[0]:.1f}")
    finally:
        server.kill()
        server.wait()
        server.stdout.close()


if __name__ == "__main__":
    main(sys.argv[1:])
