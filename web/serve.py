#!/usr/bin/env python3
"""Serves the built page (build/web/page) to browsers on this network: python3 web/serve.py [PORT].

The game's threads are web workers over shared memory, which a browser allows only to a page
served with the cross-origin isolation headers this server adds."""
import functools
import http.server
import pathlib
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.data': 'application/octet-stream'}

    def log_message(self, format, *args):
        pass

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
    page = pathlib.Path(__file__).resolve().parent.parent / 'build' / 'web' / 'page'
    handler = functools.partial(IsolatedHandler, directory=str(page))
    with http.server.ThreadingHTTPServer(('', port), handler) as server:
        print(f'serving {page} on port {port}', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
