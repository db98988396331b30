#!/usr/bin/env python3
"""Serves the built page: each file's brotli or gzip copy (written by the build) where the browser accepts
it, the WebAssembly type that lets the browser compile the module while it downloads, and cache headers
that make a browser ask before it reuses a file (a reply of a few bytes when nothing changed). The offline
copy (sw.js) keeps the game's files itself, so a repeat visit asks for none of them."""
import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}
# Preferred first: brotli is the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, directory, **kwargs):
        self.root = os.path.realpath(directory)
        super().__init__(*args, **kwargs)

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def local_path(self):
        """The file under the site folder that the request names, or None when it names none there."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if os.path.commonpath([full, self.root]) != self.root or not os.path.isfile(full):
            return None
        return full

    def answer(self, body):
        full = self.local_path()
        if full is None:
            self.send_error(404, "No such file")
            return
        ext = os.path.splitext(full)[1]
        sent, coding = full, None
        codings = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(full + suffix):
                sent, coding = full + suffix, name
                break
        stat = os.stat(sent)
        # One tag per file and coding: a cache that holds the gzip copy never takes it for the plain one.
        tag = '"%s"' % hashlib.sha1(f"{stat.st_mtime_ns}-{stat.st_size}-{coding}".encode()).hexdigest()[:20]
        headers = {
            "Content-Type": TYPES.get(ext, "application/octet-stream"),
            # Asked again before every reuse; the offline copy is what spares a repeat visit the network.
            "Cache-Control": "no-cache",
            "ETag": tag,
            "Last-Modified": email.utils.formatdate(stat.st_mtime, usegmt=True),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if coding:
            headers["Content-Encoding"] = coding
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            for key in ("Cache-Control", "ETag", "Vary"):
                self.send_header(key, headers[key])
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.daemon_threads = True
    server.quiet = args.quiet
    host, port = server.server_address[:2]
    print(f"Serving the game at http://{'localhost' if host == '127.0.0.1' else host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
