#!/usr/bin/env python3
"""Serves the web page's own files from a build folder, and nothing else.

    python3 scripts/serve_web.py [--dir build/web] [--port 8080] [--bind 127.0.0.1]
    python3 scripts/serve_web.py --precompress [--dir build/web]

Only the files the page loads are served (the build folder also holds the
Makefile, compile_commands.json with absolute paths and static libraries).
Each is sent brotli- or gzip-compressed when the browser accepts it, from
the .br and .gz files that --precompress writes beside it (gzip from
Python's own zlib, brotli from Debian's `brotli`), with the headers a real
host would send: Content-Encoding and Vary, an ETag from the content with
revalidation on every load (the names carry no hash), a Content-Security-
Policy that lets the page run only its own scripts, styles and WebAssembly
and connect only to itself and its relay's WebSocket (--relay), and nosniff. `--port 0` picks a free port; the first line printed is the
page's address either way.
"""

import argparse
import errno
import gzip
import hashlib
import http.server
import os
import re
import shutil
import subprocess
import sys

# The page's files and their types. The service worker, manifest and icons
# are served when the build has them.
TYPES = {
    "index.html": "text/html; charset=utf-8",
    "lapout.css": "text/css; charset=utf-8",
    "lapout-ui.js": "text/javascript; charset=utf-8",
    "qrcode.js": "text/javascript; charset=utf-8",
    "lapout.js": "text/javascript; charset=utf-8",
    "lapout.wasm": "application/wasm",
    "lapout.data": "application/octet-stream",
    "sw.js": "text/javascript; charset=utf-8",
    "lapout.webmanifest": "application/manifest+json",
    "icon-192.png": "image/png",
    "icon-512.png": "image/png",
}
# Already compressed: sending them compressed again gains nothing.
STORED = {".png"}

# The page's own scripts (the game's glue compiles its WebAssembly, which
# needs 'wasm-unsafe-eval' and nothing more), its own style sheet (styles set
# from script through the DOM are not inline styles), its own data, and the
# WebSocket of the relay its online races use (see relay_sources); the
# privacy link opens a new tab, which the policy does not govern.
def policy(relays):
    return "; ".join([
        "default-src 'none'",
        "script-src 'self' 'wasm-unsafe-eval'",
        "style-src 'self'",
        "img-src 'self'",
        "connect-src 'self'" + "".join(f" ws://{r} wss://{r}" for r in relays),
        "manifest-src 'self'",
        "worker-src 'self'",
        "base-uri 'none'",
        "form-action 'none'",
        "frame-ancestors 'none'",
    ])


# The relay's WebSocket port when nothing else is said (lapout --serve's).
RELAY_PORT = 47800
HOST_NAME = re.compile(r"^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\.[A-Za-z0-9-]{1,63})*|\[[0-9A-Fa-f:.]{2,45}\])$")


def parse_relay(text):
    """HOST:PORT (or [IPV6]:PORT) as the policy writes it, or None."""
    host, sep, port = text.rpartition(":")
    if not sep or not HOST_NAME.match(host) or not port.isdigit() or not 0 < int(port) < 65536:
        return None
    return f"{host}:{int(port)}"


def relay_sources(relays, host_header):
    """The relays the page may connect to: those named by --relay, else the
    relay's port on the host the browser asked for the page by (checked, as
    a Host header is the client's word)."""
    if relays:
        return relays
    host = (host_header or "").strip()
    if host.startswith("["):
        host = host[:host.find("]") + 1] if "]" in host else ""
    else:
        host = host.split(":", 1)[0]
    return [f"{host}:{RELAY_PORT}"] if HOST_NAME.match(host) else []


def precompress(folder):
    """Writes NAME.gz and NAME.br beside each page file that is newer than them."""
    brotli = shutil.which("brotli")
    if brotli is None:
        sys.exit("serve_web.py: brotli is missing (Debian's brotli package; "
                 "scripts/install-deps.sh --web installs it)")
    for name in TYPES:
        source = os.path.join(folder, name)
        if not os.path.isfile(source) or os.path.splitext(name)[1] in STORED:
            continue
        data = None
        for suffix in (".gz", ".br"):
            target = source + suffix
            if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source):
                continue
            if data is None:
                with open(source, "rb") as f:
                    data = f.read()
            if suffix == ".gz":
                with open(target + ".tmp", "wb") as out:
                    out.write(gzip.compress(data, compresslevel=9, mtime=0))
            else:
                subprocess.run([brotli, "--quality=11", "--force", "--output=" + target + ".tmp",
                                source], check=True)
            os.replace(target + ".tmp", target)
            os.utime(target)  # brotli gives its output the source's time, which may read as older


class PageFiles:
    """The page's files in memory, with their compressed forms and ETags."""

    def __init__(self, folder):
        self.files = {}
        for name, kind in TYPES.items():
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                body = f.read()
            forms = {"identity": body}
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                packed = path + suffix
                # A compressed file older than its source is stale: not sent.
                if os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                    with open(packed, "rb") as f:
                        forms[encoding] = f.read()
            tag = '"' + hashlib.sha256(body).hexdigest()[:32] + '"'
            self.files["/" + name] = (kind, tag, forms)
        if "/index.html" not in self.files:
            sys.exit(f"serve_web.py: {folder} holds no index.html: build the page first "
                     "(scripts/web.sh --build)")
        self.files["/"] = self.files["/index.html"]


def accepted(header):
    """The encodings an Accept-Encoding header allows, without q=0 ones."""
    out = set()
    for part in (header or "").split(","):
        bits = [b.strip() for b in part.split(";")]
        if bits[0] and not any(b.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for b in bits[1:]):
            out.add(bits[0].lower())
    return out


def handler_for(page, quiet, relays):
    class Handler(http.server.BaseHTTPRequestHandler):
        server_version = "lapout"
        sys_version = ""
        protocol_version = "HTTP/1.1"  # every answer has a length, so connections are kept

        def log_message(self, format, *args):
            if not quiet:
                super().log_message(format, *args)

        def do_GET(self):
            self.send(head=False)

        def do_HEAD(self):
            self.send(head=True)

        def refuse(self, code, text):
            body = (text + "\n").encode()
            self.send_response(code)
            self.common_headers()
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def common_headers(self):
            self.send_header("Content-Security-Policy",
                             policy(relay_sources(relays, self.headers.get("Host"))))
            self.send_header("X-Content-Type-Options", "nosniff")
            self.send_header("Referrer-Policy", "no-referrer")

        def send(self, head):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            entry = page.files.get(path)
            if entry is None:
                return self.refuse(404, "not found")
            kind, tag, forms = entry
            allowed = accepted(self.headers.get("Accept-Encoding"))
            encoding = next((e for e in ("br", "gzip") if e in forms and e in allowed), "identity")
            etag = tag[:-1] + ("-" + encoding if encoding != "identity" else "") + '"'
            fresh = etag in (self.headers.get("If-None-Match") or "")
            self.send_response(304 if fresh else 200)
            self.common_headers()
            self.send_header("Content-Type", kind)
            if len(forms) > 1:
                self.send_header("Vary", "Accept-Encoding")
            # The names carry no hash: the browser may keep a copy but asks
            # whether it is current on every load.
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", etag)
            if encoding != "identity":
                self.send_header("Content-Encoding", encoding)
            if fresh:
                self.end_headers()
                return
            body = forms[encoding]
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head:
                self.wfile.write(body)

        def do_POST(self):
            self.refuse(405, "only GET and HEAD")

        do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_POST

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Serves the Lapout web page's own files.")
    parser.add_argument("--dir", default="build/web", help="the build folder (default build/web)")
    parser.add_argument("--port", type=int, default=8080, help="port, 0 for any free one (default 8080)")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--precompress", action="store_true", help="write the .gz and .br files and stop")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    parser.add_argument("--relay", action="append", default=[], metavar="HOST:PORT",
                        help="the relay server whose WebSockets the page may use (may be repeated; "
                             f"default: the page's own host, port {RELAY_PORT})")
    args = parser.parse_args()
    relays = []
    for text in args.relay:
        relay = parse_relay(text)
        if relay is None:
            sys.exit(f"serve_web.py: --relay {text!r} is not HOST:PORT with a port from 1 to 65535")
        relays.append(relay)
    if not 0 <= args.port <= 65535:
        sys.exit(f"serve_web.py: --port {args.port} is not a port (0 to 65535)")
    if args.precompress:
        precompress(args.dir)
        return
    page = PageFiles(args.dir)
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler_for(page, args.quiet, relays))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.exit(f"serve_web.py: port {args.port} on {args.bind} is taken by another program; "
                     "choose another with --port P")
        sys.exit(f"serve_web.py: cannot listen on {args.bind}:{args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    print(f"http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
