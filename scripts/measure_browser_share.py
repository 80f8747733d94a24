#!/usr/bin/env python3
"""Processor time of headless Chromium's renderer process while the web
build plays, for one or more builds side by side (say, an older build and a
newer one).

Each round plays every build in turn in a fresh Chromium: the page loads,
Escape skips the introduction, Space starts a game, and then the processor
time of the page's renderer process (and, for the record, of the GPU
process, where SwiftShader draws the WebGL) is read over SECONDS of play.
The report gives the medians over the rounds and each build's ratio to the
first.

Usage: measure_browser_share.py WEB_BUILD_FOLDER [WEB_BUILD_FOLDER...]
ROUNDS (5) and SECONDS (10) can be set in the environment.
"""
import os
import re
import statistics
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
from browser_test import ESCAPE, SPACE, serve, start_game_page  # noqa: E402
from cdp import Browser  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def descendants(pid):
    """Every process below pid."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def kind(pid):
    """Chromium's process type (renderer, gpu-process, ...). Chromium
    rewrites its command line as one string, so the option is searched for."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            found = re.search(rb"--type=([\w-]+)", cmdline.read())
    except OSError:
        return ""
    return found.group(1).decode() if found else "browser"


def ticks(pid):
    """Processor time of a process and all its threads, in clock ticks."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return 0


def measure(browser, seconds):
    """Percent of one core used by the renderer and the GPU processes."""
    pids = descendants(browser.process.pid)
    by_kind = {"renderer": [p for p in pids if kind(p) == "renderer"],
               "gpu-process": [p for p in pids if kind(p) == "gpu-process"]}
    before = {k: sum(ticks(p) for p in v) for k, v in by_kind.items()}
    time.sleep(seconds)
    after = {k: sum(ticks(p) for p in v) for k, v in by_kind.items()}
    return {k: 100.0 * (after[k] - before[k]) / TICKS / seconds for k in by_kind}


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    rounds = int(os.environ.get("ROUNDS", "5"))
    seconds = float(os.environ.get("SECONDS", "10"))
    builds = [os.path.abspath(folder) for folder in sys.argv[1:]]
    servers = [serve(folder) for folder in builds]
    results = [[] for _ in builds]
    with tempfile.TemporaryDirectory(prefix="quorvex-browser-share-") as scratch:
        for round_number in range(1, rounds + 1):
            line = f"round {round_number}:"
            for i, server in enumerate(servers):
                url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
                browser = Browser(os.path.join(scratch, f"profile-{round_number}-{i}"),
                                  os.path.join(scratch, "chromium.log"))
                try:
                    browser.open_page(1024, 768)
                    start_game_page(browser, url)
                    time.sleep(2.0)
                    browser.key(*ESCAPE)
                    time.sleep(1.5)
                    browser.key(*SPACE)
                    time.sleep(1.5)
                    share = measure(browser, seconds)
                finally:
                    browser.close()
                results[i].append(share)
                line += (f" build {i} renderer {share['renderer']:.1f} %,"
                         f" gpu {share['gpu-process']:.1f} %;")
            print(line, flush=True)
    print(f"medians of {rounds} rounds of {seconds:g} s of play, % of one core:")
    first = None
    for i, folder in enumerate(builds):
        renderer = statistics.median(r["renderer"] for r in results[i])
        gpu = statistics.median(r["gpu-process"] for r in results[i])
        first = first or (renderer, gpu)
        print(f"  {folder}: renderer {renderer:.1f} %, gpu {gpu:.1f} %; against the first:"
              f" renderer {renderer / first[0]:.2f}, gpu {gpu / first[1] if first[1] else 0:.2f}")
    for server in servers:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
