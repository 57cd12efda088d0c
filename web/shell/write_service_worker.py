#!/usr/bin/env python3
"""Writes the service worker of a built page: web/shell/sw.js with the
page's files and the SHA-256 of each filled in, and a version made from
them, so that each build with other bytes is a new worker.

    python3 web/shell/write_service_worker.py SW_TEMPLATE BUILD_DIR FILE...
"""

import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    template, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = {}
    for name in names:
        path = os.path.join(folder, name)
        try:
            with open(path, "rb") as f:
                files[name] = hashlib.sha256(f.read()).hexdigest()
        except OSError as e:
            sys.exit(f"write_service_worker.py: {path}: {e.strerror}")
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for placeholder, value in (("const FILES = {};", "const FILES = " + json.dumps(files, sort_keys=True) + ";"),
                               ('const VERSION = "";', f'const VERSION = "{version}";')):
        if placeholder not in text:
            sys.exit(f"write_service_worker.py: {template} has no `{placeholder}` to fill")
        text = text.replace(placeholder, value, 1)
    target = os.path.join(folder, "sw.js")
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
