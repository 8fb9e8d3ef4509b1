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
the render driver is the program's own choice ("default") unless --render names others.

  bench/cold_start.py --build build/release [--baseline OTHER_BUILD] [--runs 7]
                      [--video offscreen] [--render default,software]
  xvfb-run -a bench/cold_start.py --video x11 --render default,software

The build folder is the one CMake configured: its programs are in its bin/ folder.

Prints min and median per point, per sample and per renderer, in seconds, and peak RSS in
MB; then the median time of each phase of the start-up, told from the lines the program
logs as it goes: "video" (from the process's creation to SDL's video being up: the
program and its libraries loaded, SDL started), "renderer" (the window and its renderer,
which for OpenGL is the driver's context), "artwork" (every picture decoded and uploaded),
"colours" (the player-colour copies), "title" (the rest up to the first title picture
presented) and "menu" (the title pictures skipped up to the main menu). With --baseline,
the program of that build folder runs too, interleaved with this one, on the same samples
(made by this build's generator).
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
# Lines the program logs at the end of each start-up step, by their beginning.
STEP_LINES = {"video: ": "video", "renderer: ": "renderer", "loaded: artwork": "artwork",
              "loaded: player colours": "colours"}
# The phases in their order: each lasts from the point before it (the process's creation for
# the first) to its own.
PHASES = ["video", "renderer", "artwork", "colours", "title", "menu"]


def point_of(line):
    text = line.strip()
    if text in POINTS:
        return POINTS[text]
    for start, name in STEP_LINES.items():
        if text.startswith(start):
            return name
    return None


def run_once(program, install, env):
    start = time.monotonic()
    proc = subprocess.Popen([program, str(install)], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = {}
    for line in proc.stderr:
        name = point_of(line)
        if name is not None and name not in seen:
            seen[name] = time.monotonic() - start
    _, status, usage = os.wait4(proc.pid, 0)
    seen["exit"] = time.monotonic() - start
    # The step lines are not required: a baseline build may not log them.
    if os.waitstatus_to_exitcode(status) != 0 or "title" not in seen or "menu" not in seen:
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
    parser.add_argument("--render", default="default",
                        help="SDL_RENDER_DRIVER values, comma-separated; \"default\" leaves "
                        "it unset (the program's own choice)")
    args = parser.parse_args()

    programs = {"": program_in(args.build, "openquillfire")}
    if args.baseline:
        programs = {"base ": program_in(args.baseline, "openquillfire"), "new ": programs[""]}
    makedata = program_in(args.build, "oq-makedata")
    base_env = dict(os.environ)
    for name in ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "ZEPHON_BOOT_MATCH"):
        base_env.pop(name, None)
    base_env["SDL_VIDEO_DRIVER"] = args.video
    base_env["SDL_AUDIO_DRIVER"] = "dummy"
    base_env["ZEPHON_TEST_EVENTS"] = SCRIPT
    renderers = {}
    for render in args.render.split(","):
        env = dict(base_env)
        if render != "default":
            env["SDL_RENDER_DRIVER"] = render
        renderers[render] = env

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
            for render, env in renderers.items():
                for sample, folder in samples.items():
                    for label, program in programs.items():
                        name = f"{label}{sample} {render}"
                        results.setdefault(name, []).append(run_once(program, folder, env))
        width = max(len(name) for name in results) + 1
        print(f"{'run':{width}} {'point':8} {'min s':>7} {'median s':>9}")
        for name, runs in results.items():
            for point in ("title", "menu", "exit"):
                values = [r[point] for r in runs]
                print(f"{name:{width}} {point:8} {min(values):7.3f} "
                      f"{statistics.median(values):9.3f}")
            rss = [r["rss_mb"] for r in runs]
            print(f"{name:{width}} {'peak RSS':8} {min(rss):7.1f} {statistics.median(rss):9.1f} MB")
        print(f"\nmedian phase, s\n{'run':{width}} " + " ".join(f"{p:>8}" for p in PHASES))
        for name, runs in results.items():
            if any(phase not in r for r in runs for phase in PHASES):
                print(f"{name:{width}} (the program logs no start-up steps)")
                continue
            spans = []
            for before, phase in zip(["start"] + PHASES, PHASES):
                spans.append(statistics.median(
                    r[phase] - (r[before] if before != "start" else 0.0) for r in runs))
            print(f"{name:{width}} " + " ".join(f"{span:8.3f}" for span in spans))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
