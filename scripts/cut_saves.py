#!/usr/bin/env python3
"""Boots the built host on a save cut at every STEP-th byte and checks what a player would lose.

First a clean boot writes a save and pays the day's bonus. Then, for every cut, a fresh writable
folder gets the save cut to that many bytes and the host boots twice in it. Each boot must reach
the main menu and exit cleanly; the first must log the damage and keep the cut file beside the
save as "emberfold_db.damaged"; neither may pay the daily bonus again (lottery tickets, item 3,
and revival bags, item 4, stay as loaded).

    scripts/cut_saves.py [--step 100] [--build build/default]
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile


def java_binary(build):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("Java_JAVA_EXECUTABLE:FILEPATH="):
                return line.split("=", 1)[1].strip()
    return "java"


def boot(build, writable, frames=120):
    shell = os.path.join(build, "platform", "shell")
    cmd = [java_binary(build), "-Djava.library.path=" + shell, "-cp",
           os.path.join(shell, "emberfold-shell.jar"), "com.emberfold.shell.DesktopMain",
           "--resources", os.path.join(build, "resources"), "--fast", "--frames", str(frames),
           "--writable", writable, "--device-id", "cut-saves"]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout + run.stderr


def stock(save):
    # Items 3 and 4: lottery tickets and revival bags; a save too short for them loads 0.
    tickets = struct.unpack_from("<i", save, 8)[0] if len(save) >= 12 else 0
    bags = struct.unpack_from("<i", save, 12)[0] if len(save) >= 16 else 0
    return tickets, bags


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--step", type=int, default=100)
    parser.add_argument("--build", default="build/default")
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="emberfold-cut-")
    failures = []
    try:
        first = os.path.join(root, "clean")
        os.makedirs(first)
        code, out = boot(args.build, first)
        if code != 0 or "scene=UIMainMenuLayer" not in out:
            print("the clean boot did not reach the main menu:\n" + out)
            return 1
        with open(os.path.join(first, "emberfold_db"), "rb") as f:
            whole = f.read()
        paid = stock(whole)
        print(f"clean save: {len(whole)} bytes, tickets and bags after the day's bonus: {paid}")

        cuts = list(range(0, len(whole), args.step))
        for cut in cuts:
            folder = os.path.join(root, f"cut{cut}")
            os.makedirs(folder)
            with open(os.path.join(folder, "emberfold_db"), "wb") as f:
                f.write(whole[:cut])
            loaded = stock(whole[:cut])
            problems = []
            item = "?"
            for run in (1, 2):
                code, out = boot(args.build, folder)
                if code != 0 or "scene=UIMainMenuLayer" not in out:
                    problems.append(f"boot {run}: exit {code}, menu not reached")
                damaged = re.search(r"save file damaged: ends after item (\d+)", out)
                if run == 1 and damaged:
                    item = damaged.group(1)
                if run == 1 and not damaged:
                    problems.append("boot 1: no damage logged")
                if run == 2 and damaged:
                    problems.append("boot 2: the rewritten save still reads as damaged")
                with open(os.path.join(folder, "emberfold_db"), "rb") as f:
                    now = stock(f.read())
                if now != loaded:
                    problems.append(f"boot {run}: tickets and bags {loaded} became {now}")
            kept = os.path.join(folder, "emberfold_db.damaged")
            if not os.path.exists(kept) or os.path.getsize(kept) != cut:
                problems.append("no damaged copy of the cut size beside the save")
            if os.path.exists(kept + ".1"):
                problems.append("a second damaged copy")
            status = "ok" if not problems else "FAILED: " + "; ".join(problems)
            print(f"cut at {cut:5d} bytes: ends after item {item:>2}, {status}")
            if problems:
                failures.append(cut)
        print(f"{len(cuts) - len(failures)} of {len(cuts)} cuts passed")
        return 1 if failures else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
