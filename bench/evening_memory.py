#!/usr/bin/env python3
"""Memory over an evening: whole local matches in a row in the real program.

Starts `openquillfire` once on a generated sample installation and plays MATCHES local
matches through its event script (ZEPHON_TEST_EVENTS): from the main menu through the
player setup (a keyboard seat that stands still and a computer player), the level select
(a random stage each time), one round to one win, the results and the pages in between,
back to the main menu. Each time the main menu shows again, the process's resident memory
is read from /proc. A step's time is when its log line arrives on stderr.

  bench/evening_memory.py --build build/release [--matches 12] [--round-seconds 20]
                          [--hd] [--video offscreen] [--render software]

Prints the resident memory at the main menu before the first match and after each one, in
MB, and the rise from the fourth match on, which must stay within 2 %: the first matches
load what the program keeps for the rest of the run (each stage's level-select preview:
its tile set and the part of its field picture the screen shows, about 0.2 MB, bounded by
the eleven stages; the sounds played; the allocator's pools), later ones must not add to
it. The pictures by name (backdrops, slides) are dropped at every return to the main menu.
Exits non-zero when the run fails or, with 12 matches or more, when the rise is over the
bound.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from cold_start import program_in

# Rules for the pages whose number a run does not fix; every main menu after the first
# starts a match, the player setup and the level select take a start key only after their
# first second.
RULES = [
    "every report slide VTLOGO => key Escape",
    "every report slide RZLOGO => key Escape",
    "every report slide TITLE => key Escape",
    "every report screen Results => key Return",
    "every report slide DRAW => key Return",
] + [f"every report slide VICTORY{seat} => key Return" for seat in range(10)]

# The steps of one visit to the main menu that starts a match; its first step is where
# the memory is read.
MENU_TO_MATCH = [
    "report screen MainMenu => key Down",
    "ms 300 => key Up",
    "frames 2 => key Return",
    "report player setup => key Down",
    "ms 1500 => key Return",
    "report screen LevelSelect => key Down",
    "ms 1500 => key Return",
]
LAST_MENU = ["report screen MainMenu => key Down", "ms 300 => quit"]


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmRSS in /proc")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release", help="the build folder")
    parser.add_argument("--matches", type=int, default=12)
    parser.add_argument("--round-seconds", type=int, default=20)
    parser.add_argument("--hd", action="store_true", help="the sample with its HD folder")
    parser.add_argument("--video", default="offscreen", help="SDL_VIDEO_DRIVER")
    parser.add_argument("--render", default=None, help="SDL_RENDER_DRIVER (default: unset)")
    parser.add_argument("--limit", type=int, default=1800, help="seconds before giving up")
    args = parser.parse_args()
    if not os.path.isdir("/proc/self"):
        print("evening_memory: skipped, resident memory is read from /proc")
        return 77

    program = program_in(args.build, "openquillfire")
    makedata = program_in(args.build, "oq-makedata")
    steps = RULES + MENU_TO_MATCH * args.matches + LAST_MENU
    # Step numbers count the ordered steps only, from 1.
    ordered = [s for s in steps if not s.startswith("every ")]
    menu_steps = {f"test events: step {n} fired" for n, s in enumerate(ordered, 1)
                  if s.startswith("report screen MainMenu")}
    env = dict(os.environ)
    for name in ("SDL_RENDER_DRIVER", "ZEPHON_BOOT_MATCH", "ZEPHON_GAME_DIR"):
        env.pop(name, None)
    env["SDL_VIDEO_DRIVER"] = args.video
    env["SDL_AUDIO_DRIVER"] = "dummy"
    env["ZEPHON_GAME_SECONDS"] = str(args.round_seconds)
    env["ZEPHON_TEST_EVENTS"] = "; ".join(steps)
    if args.render:
        env["SDL_RENDER_DRIVER"] = args.render

    work = tempfile.mkdtemp(prefix="oq-evening-")
    try:
        install = os.path.join(work, "install")
        subprocess.run([makedata, install] + (["--hd"] if args.hd else []), check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(install, "options.ini"), "a") as options:
            options.write("num_to_win_match=1\n")
        start = time.monotonic()
        proc = subprocess.Popen([program, install], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        menus = []
        for line in proc.stderr:
            if line.strip() in menu_steps:
                menus.append((time.monotonic() - start, resident_mb(proc.pid)))
            if time.monotonic() - start > args.limit:
                proc.kill()
        code = proc.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if code != 0 or len(menus) != args.matches + 1:
        print(f"evening_memory: run failed (exit {code}, {len(menus)} of "
              f"{args.matches + 1} main menus reached)")
        return 1

    print(f"{'main menu':>12} {'at s':>8} {'RSS MB':>8}")
    for n, (at, rss) in enumerate(menus):
        label = "start" if n == 0 else f"match {n}"
        print(f"{label:>12} {at:8.1f} {rss:8.1f}")
    first, last = menus[0][1], menus[-1][1]
    print(f"rise over the run: {last - first:+.1f} MB ({(last / first - 1) * 100:+.1f} %)")
    if len(menus) > 5:
        after_fourth = menus[4][1]
        rise = (last / after_fourth - 1) * 100
        print(f"rise from match 4 on: {last - after_fourth:+.1f} MB ({rise:+.1f} %), bound 2 %")
        if args.matches >= 12 and rise > 2.0:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
