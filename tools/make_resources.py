#!/usr/bin/env python3
"""Writes the sample resource pack into OUTDIR.

Each module of tools/respack/ that defines write(out) contributes one group of files; they run in
name order. Standard library only, and deterministic: the same generator writes the same bytes.
"""
import importlib
import pkgutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.dont_write_bytecode = True

import respack  # noqa: E402


def main(argv):
    if len(argv) != 2:
        print("usage: make_resources.py OUTDIR", file=sys.stderr)
        return 2
    out = Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for info in sorted(pkgutil.iter_modules(respack.__path__), key=lambda m: m.name):
        module = importlib.import_module(f"respack.{info.name}")
        if hasattr(module, "write"):
            module.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
