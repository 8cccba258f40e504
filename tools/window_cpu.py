#!/usr/bin/env python3
"""Measures the game in a real window on a virtual X screen (Xvfb), as a player's desktop runs it.

Prints, for the program given (build/release/ragbrawl by default):
  cpu_idle_pct       CPU share of one core while the game shows its first screen untouched
  cpu_hidden_pct     the same while the window is unmapped (hidden, as when minimised)
  close_to_exit_ms   from the window manager's close request (WM_DELETE_WINDOW) to the exit

Usage: tools/window_cpu.py [--program PATH] [--seconds S] [--set KEY=INT ...] [-- GAME ARGS...]
The game runs with --offline --silent and a scratch data folder whose profile holds the
--set values (e.g. FrameCap=30); extra arguments go to the game.
Needs Xvfb and xdotool (Debian packages xvfb, xdotool).
"""
import argparse
import ctypes
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            sys.exit("window_cpu: Xvfb did not start")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


def find_window(display, pid, timeout=60):
    until = time.monotonic() + timeout
    while time.monotonic() < until:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True,
                             env=dict(os.environ, DISPLAY=display)).stdout.split()
        if out:
            return int(out[0])
        time.sleep(0.1)
    sys.exit("window_cpu: the game's window never showed")


class XEvent(ctypes.Structure):
    # XClientMessageEvent, padded to the size of XEvent (24 longs).
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def close_request(display, window):
    """What a window manager sends when the player clicks the window's close button."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display.encode())
    if not d:
        sys.exit("window_cpu: cannot open the display")
    e = XEvent()
    e.type = 33  # ClientMessage
    e.window = window
    e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    e.format = 32
    e.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    e.data[1] = 0  # CurrentTime
    x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
    x.XFlush(d)
    x.XCloseDisplay(d)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", default=os.path.join(ROOT, "build", "release", "ragbrawl"))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--set", action="append", default=[], metavar="KEY=INT")
    ap.add_argument("game_args", nargs="*")
    a = ap.parse_args()
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as data:
            if a.set:
                db = sqlite3.connect(os.path.join(data, "profile.db"))
                db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)")
                for kv in a.set:
                    key, value = kv.split("=", 1)
                    db.execute("INSERT INTO prefs VALUES (?, 'int', ?)", (key, int(value)))
                db.commit()
                db.close()
            env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
            game = subprocess.Popen([a.program, "--offline", "--silent", "--data-dir", data] + a.game_args, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = find_window(display, game.pid)
            time.sleep(3)  # past the start-up work
            idle = share(game.pid, a.seconds)
            subprocess.run(["xdotool", "windowunmap", str(window)], env=env)
            time.sleep(1)
            hidden = share(game.pid, a.seconds)
            subprocess.run(["xdotool", "windowmap", str(window)], env=env)
            time.sleep(1)
            t0 = time.monotonic()
            close_request(display, window)
            try:
                game.wait(timeout=20)
                close_ms = (time.monotonic() - t0) * 1000
            except subprocess.TimeoutExpired:
                game.kill()
                close_ms = float("inf")
            print(f"cpu_idle_pct {idle:.1f}")
            print(f"cpu_hidden_pct {hidden:.1f}")
            print(f"close_to_exit_ms {close_ms:.0f} (exit code {game.returncode})")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
