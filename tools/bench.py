#!/usr/bin/env python3
"""Measures the game against its targets and writes bench/results.json.

Every figure runs on one core (the first the process may use), in the release build:
match_step and physics_floor (per 1/60 s step: the whole game, and the physics engine's own
share of the same steps, timed in one loop with every fighter unhurtable so that the arena
stays the one named; all fifteen arenas at level 60, step_ratio the worst arena's, beside the
median and the default arena 3:2; the floor, averaged over the arenas, also with the physics
set-up of before: 12 solver iterations for the joints too, every joint row, the tree
broadphase), sim_speed
(simulated seconds per wall-clock second of headless matches), frame_render (one match frame
drawn offscreen at 1280x720, 1920x1080 and 2340x1080), ui_screen (a busy screen of the
interface toolkit: a grid of 20 cards under a pop-up, offscreen at 1280x720), shop_step and
shop_frame (the game scene in its shop, the preview stickman firing: a frame's logic, and that
frame drawn offscreen at 1280x720), startup (process start to the first drawn frame, headless,
before any picture is written), screenshot_png (saving that frame as a PNG), peak memory of
about ten simulated minutes of matches and its growth over 100 matches in one process,
music_render (the longest track's synthesis: the wait, on a worker thread, between asking
for a track the first time and hearing it), menu_frame (one whole frame of the main menu with
its fight behind it: the fight's steps, the screens and the drawing, offscreen at 1280x720),
boot_to_menu (offline, from process start to the first frame the menu takes input, in a
real-time frame loop: SDL's offscreen video driver, paced by the clock as a window is; a
returning player's start, whose first screen is the menu).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
GAME = os.path.join(BUILD, "ragbrawl")
BENCH = os.path.join(BUILD, "bench", "bench_match")
UI_BENCH = os.path.join(BUILD, "bench", "bench_ui_screen")
SHOP_BENCH = os.path.join(BUILD, "bench", "bench_shop_screen")
MUSIC = os.path.join(BUILD, "bench", "bench_music")
MENU = os.path.join(BUILD, "bench", "bench_menu")
CORE = sorted(os.sched_getaffinity(0))[0]

TARGETS = {
    "step_ratio": ("<=", 1.12),
    "physics_floor_ratio": ("<=", 0.80),
    "sim_speed_x": (">=", 60),
    "frame_render_ms": ("<=", 2.0),
    "frame_render_1920x1080_ms": ("<=", 3.5),
    "frame_render_2340x1080_ms": ("<=", 4.0),
    "ui_screen_ms": ("<=", 2),
    "shop_frame_ms": ("<=", 3),
    "startup_ms": ("<=", 50),
    "peak_rss_mb": ("<=", 100),
    "rss_growth_100_matches_mb": ("<=", 2),
    "music_render_ms": ("<=", 400),
    "menu_frame_ms": ("<=", 3),
    "boot_to_menu_ms": ("<=", 1000),
}

# What stands in the way of a target when it is missed, printed under the figure.
NOTES = {
    "step_ratio": "the game's own work per step (about 0.05 ms: AI, contacts handed to the components, the "
                  "engine's sync of bodies and joints, rays) stayed while the physics floor under it fell by "
                  "about 30 %, so its share grew; by callgrind in arena 4:2 the step is 1.43x the physics "
                  "engine's instructions, and 0.89x the engine's instructions of before alone",
    "frame_render_2340x1080_ms": "wall-clock figures move with the machine's load: compare interleaved runs or "
                                 "instruction counts before reading a miss of a few per cent",
    "sim_speed_x": "wall-clock figures move with the machine's load: compare interleaved runs",
}


def pinned(cmd):
    return ["taskset", "-c", str(CORE)] + cmd


def run_with_rusage(cmd):
    """Runs a command; returns (wall seconds, peak resident MB, stdout)."""
    start = time.perf_counter()
    p = subprocess.Popen(pinned(cmd), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(cmd)} failed")
    return wall, usage.ru_maxrss / 1024.0, out


def micro_benchmarks(program=BENCH, full_names=False):
    """The median of three runs of each benchmark: {name: milliseconds}."""
    return {name: ms for name, (ms, _) in benchmark_runs(program, full_names).items()}


def benchmark_runs(program, full_names=True):
    """The median of three runs of each benchmark: {name: (milliseconds, counters)}."""
    out = subprocess.run(pinned([program, "--benchmark_format=json", "--benchmark_repetitions=3",
                                 "--benchmark_report_aggregates_only=true"]),
                         capture_output=True, text=True, check=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            sys.exit(f"bench: {b['run_name']}: {b.get('error_message')}")
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
        name = b["run_name"] if full_names else b["run_name"].split("/")[0]
        counters = {k: v for k, v in b.items() if isinstance(v, (int, float)) and k not in (
            "real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads", "family_index",
            "per_family_instance_index")}
        medians.setdefault(name, (b["real_time"] * unit, counters))  # the first arguments listed
    return medians


def args_of(run_name):
    """{"style": 3, "arena": 2} from "BM_MatchStep/style:3/arena:2/iterations:1200/manual_time"."""
    found = {}
    for part in run_name.split("/")[1:]:
        key, _, value = part.partition(":")
        if value.lstrip("-").isdigit():
            found[key] = int(value)
    return found


def match_figures(results):
    runs = benchmark_runs(BENCH)
    arenas, floors = [], {0: [], 1: []}
    for name, (ms, counters) in runs.items():
        if name.startswith("BM_MatchStep/"):
            a = args_of(name)
            floors[a["setup"]].append(counters["physics_us"] / 1000.0)
            if a["setup"] == 0:
                arenas.append((ms / (counters["physics_us"] / 1000.0), f"{a['style']}:{a['arena']}", ms))
    arenas.sort()
    worst, median = arenas[-1], arenas[len(arenas) // 2]
    default = next(x for x in arenas if x[1] == "3:2")
    results["step_ratio"] = round(worst[0], 3)
    results["step_ratio_arena"] = worst[1]
    results["step_ratio_median"] = round(median[0], 3)
    results["step_ratio_default_arena"] = round(default[0], 3)
    results["match_step_ms"] = round(statistics.mean(x[2] for x in arenas), 4)
    # The physics engine's share per step, over all fifteen arenas: today's set-up, and the
    # one before (12 solver iterations for the joints too, every joint row, the tree broadphase).
    results["physics_floor_ms"] = round(statistics.mean(floors[0]), 4)
    results["physics_floor_12_iterations_ms"] = round(statistics.mean(floors[1]), 4)
    results["physics_floor_ratio"] = round(results["physics_floor_ms"] / results["physics_floor_12_iterations_ms"], 3)
    for name, (ms, _) in runs.items():
        if name.startswith("BM_FrameRender/"):
            a = args_of(name)
            key = "frame_render_ms" if (a["w"], a["h"]) == (1280, 720) else f"frame_render_{a['w']}x{a['h']}_ms"
            results[key] = round(ms, 3)


def startup_times(data, shot):
    """One start: (ms from the process start to its first drawn frame, ms spent saving it as a PNG)."""
    start = time.perf_counter()
    p = subprocess.Popen(pinned([GAME, "--headless", "--offline", "--frames", "1", "--screenshot", shot,
                                 "--data-dir", data]), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    drawn = saved = None
    for line in p.stderr:  # the log is unbuffered: each line arrives as it is written
        now = time.perf_counter()
        if drawn is None and "First frame drawn" in line:
            drawn = now
        elif drawn is not None and "Saved the frame" in line:
            saved = now
    if p.wait() != 0 or drawn is None or saved is None:
        sys.exit("bench: the start-up run did not draw and save its first frame")
    return (drawn - start) * 1000, (saved - drawn) * 1000


def boot_to_menu(data):
    """Milliseconds from process start to the first interactive menu frame, as the game logs it."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    p = subprocess.Popen(pinned([GAME, "--offline", "--silent", "--data-dir", data]), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, env=env)
    ms = None
    deadline = time.perf_counter() + 20
    for line in p.stdout:
        if "Menu ready:" in line:
            ms = float(line.split("Menu ready:")[1].split("ms")[0])
            break
        if time.perf_counter() > deadline:
            break
    p.kill()
    p.wait()
    if ms is None:
        sys.exit("bench: the menu never became ready")
    return ms


def sim(args, data):
    report = os.path.join(data, "report.json")
    wall, rss, _ = run_with_rusage([GAME, "--headless", "--offline", "--data-dir", data, "--report", report] + args)
    with open(report) as f:
        return json.load(f), wall, rss


def main():
    for path in (GAME, BENCH, UI_BENCH, SHOP_BENCH, MUSIC, MENU):
        if not os.path.exists(path):
            sys.exit(f"bench: {path} is missing; build the release preset first")
    results = {"cores": os.cpu_count()}
    match_figures(results)
    results["ui_screen_ms"] = round(micro_benchmarks(UI_BENCH)["BM_UiScreen"], 3)
    shop = micro_benchmarks(SHOP_BENCH)
    results["shop_step_ms"] = round(shop["BM_ShopStep"], 4)
    results["shop_frame_ms"] = round(shop["BM_ShopFrame"], 3)
    results["music_render_ms"] = round(max(micro_benchmarks(MUSIC, full_names=True).values()), 1)
    results["menu_frame_ms"] = round(micro_benchmarks(MENU)["BM_MenuFrame"], 3)

    with tempfile.TemporaryDirectory() as tmp:
        # Simulation speed: a few whole matches, levels where they last.
        speeds = []
        for seed in (1, 2, 3):
            report, _, _ = sim(["--sim-matches", "3", "--level", "10", "--seed", str(seed)], os.path.join(tmp, f"s{seed}"))
            speeds.append(report["sim_seconds"] / max(report["wall_seconds"], 1e-6))
        results["sim_speed_x"] = round(statistics.median(speeds), 1)

        # Start-up: process start to the first frame drawn; then saving it, on its own.
        shot = os.path.join(tmp, "first.png")
        starts = [startup_times(os.path.join(tmp, "start"), shot) for _ in range(9)]
        results["startup_ms"] = round(statistics.median(t[0] for t in starts), 1)
        results["screenshot_png_ms"] = round(statistics.median(t[1] for t in starts), 1)

        # Boot to the menu: a new profile's first start is the tutorial (played here by the
        # autopilot), the next takes the day's gift; the starts measured are the returning
        # player's.
        boot_dir = os.path.join(tmp, "boot")
        if subprocess.run([GAME, "--headless", "--offline", "--tutorial", "--data-dir", boot_dir],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            sys.exit("bench: the autopilot did not finish the tutorial")
        boot_to_menu(boot_dir)
        boots = [boot_to_menu(boot_dir) for _ in range(5)]
        results["boot_to_menu_ms"] = round(statistics.median(boots), 1)

        # Memory: about ten simulated minutes of matches; then 100 matches in one process.
        report, _, rss10 = sim(["--sim-matches", "12", "--level", "10", "--seed", "4"], os.path.join(tmp, "m10"))
        results["peak_rss_mb"] = round(rss10, 1)
        results["peak_rss_sim_minutes"] = round(report["sim_seconds"] / 60, 1)
        _, _, rss_few = sim(["--sim-matches", "5", "--level", "10", "--seed", "5"], os.path.join(tmp, "g5"))
        _, _, rss_many = sim(["--sim-matches", "100", "--level", "10", "--seed", "5"], os.path.join(tmp, "g100"))
        results["rss_growth_100_matches_mb"] = round(max(0.0, rss_many - rss_few), 2)

    os.makedirs(os.path.join(ROOT, "bench"), exist_ok=True)
    with open(os.path.join(ROOT, "bench", "results.json"), "w") as f:
        json.dump(results, f, indent=2)
        f.write("\n")
    print(f"{'figure':<32}{'measured':>12}  target")
    for key, value in results.items():
        goal = TARGETS.get(key)
        mark = ""
        if goal:
            op, limit = goal
            ok = value <= limit if op == "<=" else value >= limit
            mark = f"{op} {limit}  {'ok' if ok else 'MISSED'}"
        print(f"{key:<32}{value:>12}  {mark}")
        if goal and not ok and key in NOTES:
            print(f"{'':<4}{NOTES[key]}")


if __name__ == "__main__":
    main()
