#!/usr/bin/env python3
"""Cold-process start-up of the real program, as a user starts it.

Starts `openquillfire` N times on a generated sample installation (classic, and its HD
twin) and measures, from the moment the process is created:
  - the first title picture: the first presented frame of the first logo;
  - the main menu: its first presented frame, each title picture skipped with Escape;
and the process's peak resident memory. Settings are the sample's own (vsync on, as a
user has it). The program is told where it is through its event script
(ZEPHON_TEST_EVENTS), which logs every step it fires on stderr; a step's time is when its
line arrives. Video is headless (SDL's offscreen driver) unless --video says otherwise;
the render driver is the program's own choice unless --render says otherwise.

  bench/cold_start.py --build build/release [--baseline OTHER_BUILD] [--runs 7]
                      [--video offscreen] [--render software]

The build folder is the one CMake configured: its programs are in its bin/ folder.

Prints min and median per point and per sample, in seconds, and peak RSS in MB. With
--baseline, the program of that build folder runs too, interleaved with this one, on the
same samples (made by this build's generator).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Steps count from 1 in the order below. Step 2 fires once the first logo's first frame is
# presented, step 5 once the main menu's is. Escape ends each title picture at once (the
# logos otherwise stay seven seconds).
SCRIPT = "; ".join([
    "report slide VTLOGO => key Escape",
    "frames 1 => key Escape",
    "report slide TITLE => key Escape",
    "report screen MainMenu => key Down",
    "frames 1 => quit",
])
POINTS = {"test events: step 2 fired": "title", "test events: step 5 fired": "menu"}


def run_once(program, install, env):
    start = time.monotonic()
    proc = subprocess.Popen([program, str(install)], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = {}
    for line in proc.stderr:
        name = POINTS.get(line.strip())
        if name is not None and name not in seen:
            seen[name] = time.monotonic() - start
    _, status, usage = os.wait4(proc.pid, 0)
    seen["exit"] = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0 or len(seen) != 3:
        raise RuntimeError(f"run failed (status {status}, reached {sorted(seen)})")
    # ru_maxrss is in kilobytes on Linux.
    seen["rss_mb"] = usage.ru_maxrss / 1024.0
    return seen


def program_in(build, name):
    """A program of a CMake build folder (they are in its bin/ folder); ends the script
    with a message when it is not built."""
    path = os.path.join(build, "bin", name)
    if not os.access(path, os.X_OK):
        sys.exit(f"{os.path.basename(sys.argv[0])}: {path} is missing; build the "
                 "openquillfire and oq-makedata targets of that build folder first")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release", help="the build folder")
    parser.add_argument("--baseline", default=None, help="a build folder to compare with")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--video", default="offscreen", help="SDL_VIDEO_DRIVER")
    parser.add_argument("--render", default=None, help="SDL_RENDER_DRIVER (default: unset)")
    args = parser.parse_args()

    programs = {"": program_in(args.build, "openquillfire")}
    if args.baseline:
        programs = {"base ": program_in(args.baseline, "openquillfire"), "new ": programs[""]}
    makedata = program_in(args.build, "oq-makedata")
    env = dict(os.environ)
    for name in ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "ZEPHON_BOOT_MATCH"):
        env.pop(name, None)
    env["SDL_VIDEO_DRIVER"] = args.video
    env["SDL_AUDIO_DRIVER"] = "dummy"
    env["ZEPHON_TEST_EVENTS"] = SCRIPT
    if args.render:
        env["SDL_RENDER_DRIVER"] = args.render

    work = tempfile.mkdtemp(prefix="oq-cold-start-")
    try:
        samples = {}
        for name, extra in (("classic", []), ("hd", ["--hd"])):
            folder = os.path.join(work, name)
            subprocess.run([makedata, folder] + extra, check=True, stdout=subprocess.DEVNULL)
            samples[name] = folder
        results = {}
        # Interleaved, so that a busy moment of the machine falls on every variant alike.
        for _ in range(args.runs):
            for sample, folder in samples.items():
                for label, program in programs.items():
                    results.setdefault(label + sample, []).append(run_once(program, folder, env))
        print(f"{'run':13} {'point':8} {'min s':>7} {'median s':>9}")
        for name, runs in results.items():
            for point in ("title", "menu", "exit"):
                values = [r[point] for r in runs]
                print(f"{name:13} {point:8} {min(values):7.3f} {statistics.median(values):9.3f}")
            rss = [r["rss_mb"] for r in runs]
            print(f"{name:13} {'peak RSS':8} {min(rss):7.1f} {statistics.median(rss):9.1f} MB")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
