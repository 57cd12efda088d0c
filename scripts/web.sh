#!/usr/bin/env bash
# The game in the browser. Installs what is missing, builds the WebAssembly
# page and the Node runner into build/web/, and serves the page:
#   scripts/web.sh [--port P]  build, then serve on http://127.0.0.1:P/ (default
#                              8080, or LAPOUT_WEB_PORT): only the page's files,
#                              brotli or gzip compressed, with a security policy
#                              (scripts/serve_web.py)
#   scripts/web.sh --build     build only
#   scripts/web.sh --test      build, then check the Node runner's traces against
#                              the native build's, race it in a native room over a
#                              WebSocket, and run the browser test, which
#                              leaves its screenshots in build/web-shots/, and the
#                              service worker's update to a new build
#                              (needs build/debug/lapout: scripts/test.sh runs it)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/web.sh [--build | --test | --port P]" >&2; exit 2; }
mode=serve
port="${LAPOUT_WEB_PORT:-8080}"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build|--test) mode="$1" ;;
        --port)
            [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; usage; }
            port="$2"
            shift ;;
        *) echo "web.sh: unknown option $1" >&2; usage ;;
    esac
    shift
done

if [[ "$mode" == "--test" ]]; then
    scripts/install-deps.sh --web --test
else
    scripts/install-deps.sh --web
fi

# Debian's emscripten runs its JS optimiser with the system's acorn module.
export NODE_PATH=/usr/share/nodejs
# The emscripten package ships its system libraries prebuilt in a frozen
# cache (/usr/share/emscripten/cache), so nothing is built into a cache here.
# The web preset names the package's toolchain file, as emcmake would.
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
# What the server sends: each page file brotli- and gzip-compressed once.
python3 scripts/serve_web.py --dir build/web --precompress

case "$mode" in
    --build)
        echo "Built build/web/ (page: index.html; Node runner: node build/web/lapout-node.js --headless)"
        ;;
    --test)
        native=build/debug/lapout
        if [[ ! -x "$native" ]]; then
            echo "web.sh --test compares with $native; build it first (cmake --preset debug && cmake --build --preset debug)" >&2
            exit 1
        fi
        node web/test/node-traces.mjs "$native" build/web/lapout-node.js
        # The Node runner joins a native room over a WebSocket (a ctest of the web build).
        ctest --test-dir build/web --output-on-failure
        # puppeteer-core at the versions in package-lock.json; it drives the
        # chromium that install-deps.sh installed and downloads no browser.
        (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
        LAPOUT_NATIVE="$native" node web/test/browser.mjs build/web build/web-shots
        node web/test/service-worker-update.mjs build/web
        ;;
    serve)
        echo "Lapout: serving build/web on port $port (Ctrl-C stops)"
        exec python3 scripts/serve_web.py --dir build/web --port "$port"
        ;;
esac
