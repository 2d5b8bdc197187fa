#!/usr/bin/env python3
"""Serves the built page (build/web/page) to browsers on this network.

Usage: python3 web/serve.py [PORT] [--https]

The game's threads are web workers over shared memory, which a browser allows only to a page
served with the cross-origin isolation headers this server adds, and only in a secure context:
this machine's own browser (127.0.0.1) or https. A phone on the network reaches the page at
the machine's address, which is secure only over https, so --https serves it with a certificate
made for this machine (kept in ~/.cache/korvandel-web/https); the phone asks once whether to
trust it."""
import functools
import http.server
import os
import pathlib
import ssl
import subprocess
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


def certificate():
    """A self-signed certificate and its key, made once with openssl."""
    folder = pathlib.Path(os.environ.get('KORVANDEL_WEB_CACHE',
                                         pathlib.Path.home() / '.cache' / 'korvandel-web')) / 'https'
    cert, key = folder / 'page.crt', folder / 'page.key'
    if not (cert.exists() and key.exists()):
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '365',
                        '-subj', '/CN=korvandel', '-keyout', str(key), '-out', str(cert)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        key.chmod(0o600)
    return cert, key


def main():
    arguments = [a for a in sys.argv[1:] if a != '--https']
    secure = '--https' in sys.argv[1:]
    port = int(arguments[0]) if arguments else 8080
    page = pathlib.Path(__file__).resolve().parent.parent / 'build' / 'web' / 'page'
    handler = functools.partial(IsolatedHandler, directory=str(page))
    with http.server.ThreadingHTTPServer(('', port), handler) as server:
        if secure:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*certificate())
            server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = 'https' if secure else 'http'
        print(f'serving {page} on port {port} ({scheme})', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
