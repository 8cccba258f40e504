#!/usr/bin/env python3
"""Measures the game against its targets and writes bench/results.json.

Every figure runs on one core (the first the process may use), in the release build:
match_step and physics_floor (the whole game against the physics engine alone, per 1/60 s
step), versus_step and versus_step_ratio (the same for a local versus of four autopilots,
each on its own player's controls), sim_speed (simulated seconds per wall-clock second of headless matches),
frame_render (one match frame drawn offscreen at 1280x720), ui_screen (a busy screen of the
interface toolkit: a grid of 20 cards under a pop-up, offscreen at 1280x720), shop_step and
shop_frame (the game scene in its shop, the preview stickman firing: a frame's logic, and that
frame drawn offscreen at 1280x720), startup (process start to the
first drawn frame, headless), peak memory of about ten simulated minutes of matches and its
growth over 100 matches in one process, music_render (the longest track's synthesis: the wait,
on a worker thread, between asking for a track the first time and hearing it), menu_frame (one
whole frame of the main menu with its fight behind it: the fight's steps, the screens and the
drawing, offscreen at 1280x720), boot_to_menu (offline, from process start to the first frame
the menu takes input, in a real-time frame loop: SDL's offscreen video driver, paced by the
clock as a window is; a returning player's start, whose first screen is the menu).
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
VERSUS = os.path.join(BUILD, "bench", "bench_versus")
MENU = os.path.join(BUILD, "bench", "bench_menu")
CORE = sorted(os.sched_getaffinity(0))[0]

TARGETS = {
    "step_ratio": ("<=", 1.3),
    "versus_step_ratio": ("<=", 1.3),
    "sim_speed_x": (">=", 60),
    "frame_render_ms": ("<=", 3),
    "ui_screen_ms": ("<=", 2),
    "shop_frame_ms": ("<=", 3),
    "startup_ms": ("<=", 150),
    "peak_rss_mb": ("<=", 100),
    "rss_growth_100_matches_mb": ("<=", 2),
    "music_render_ms": ("<=", 400),
    "menu_frame_ms": ("<=", 3),
    "boot_to_menu_ms": ("<=", 1000),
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
    out = subprocess.run(pinned([program, "--benchmark_format=json", "--benchmark_repetitions=3",
                                 "--benchmark_report_aggregates_only=true"]),
                         capture_output=True, text=True, check=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
        name = b["run_name"] if full_names else b["run_name"].split("/")[0]
        medians.setdefault(name, b["real_time"] * unit)  # the first arguments listed
    return medians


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
    m = micro_benchmarks()
    results["match_step_ms"] = round(m["BM_MatchStep"], 4)
    results["physics_floor_ms"] = round(m["BM_PhysicsFloor"], 4)
    results["step_ratio"] = round(m["BM_MatchStep"] / m["BM_PhysicsFloor"], 3)
    v = micro_benchmarks(VERSUS)
    results["versus_step_ms"] = round(v["BM_VersusStep"], 4)
    results["versus_physics_floor_ms"] = round(v["BM_VersusPhysicsFloor"], 4)
    results["versus_step_ratio"] = round(v["BM_VersusStep"] / v["BM_VersusPhysicsFloor"], 3)
    results["frame_render_ms"] = round(m["BM_FrameRender"], 3)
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

        # Start-up: process start to the first frame drawn and saved.
        shot = os.path.join(tmp, "first.png")
        times = []
        for i in range(7):
            wall, _, _ = run_with_rusage([GAME, "--headless", "--offline", "--frames", "1", "--screenshot", shot,
                                          "--data-dir", os.path.join(tmp, "start")])
            times.append(wall * 1000)
        results["startup_ms"] = round(statistics.median(times), 1)

        # Boot to the menu: the first start takes the day's gift; the starts measured are the
        # returning player's.
        boot_dir = os.path.join(tmp, "boot")
        # A fresh profile starts in the tutorial: the autopilot plays it through first.
        subprocess.run([GAME, "--headless", "--offline", "--tutorial", "--data-dir", boot_dir],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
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
    print(f"{'figure':<28}{'measured':>12}  target")
    for key, value in results.items():
        goal = TARGETS.get(key)
        mark = ""
        if goal:
            op, limit = goal
            ok = value <= limit if op == "<=" else value >= limit
            mark = f"{op} {limit}  {'ok' if ok else 'MISSED'}"
        print(f"{key:<28}{value:>12}  {mark}")


if __name__ == "__main__":
    main()
