#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1, cross-origin isolated (the game's threads need shared memory).
With --plain it sends no isolation headers, as a simple static host would."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    plain = False

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        if not self.plain:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    args = [a for a in sys.argv[1:] if a != "--plain"]
    Handler.plain = len(args) < len(sys.argv) - 1
    folder, port = args[0], int(args[1]) if len(args) > 1 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    if port == 0:
        print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
