"""The installed game's start beside Palapeli, the native floor and the game through the Java
host (scripts/measure-startup --installed runs it under its own Xvfb). Each program is started in turn, the order rotated
every round; an X client (xev on the root window) reports every top-level window that is
mapped, and the time a program's main window (told by its WM_CLASS) is mapped counts from the
program's start, as does the time until its "first frame presented" line. Two warm-up rounds,
then the measured ones.
    measure-startup-installed.py GAME PALAPELI FLOOR JAVA-HOST RUNS
"""
import queue
import re
import statistics
import subprocess
import sys
import threading
import time

game, palapeli, floor, host = sys.argv[1:5]
runs = int(sys.argv[5])
# name: (command, WM_CLASS of its main window, its first-frame line or None, seconds it runs)
programs = {
    "game": ([game, "--device", "phone", "--report-first-frame", "--quit-after", "2"],
             "org.ninepiece.Ninepiece", "runner: first frame presented"),
    "palapeli": ([palapeli], '"palapeli"', None),
    "floor": ([floor, "2"], "ninepiece-floor-native", "floor: first frame presented"),
    "javahost": ([host, "--device", "phone", "--report-first-frame", "--quit-after", "2"],
                 "org.ninepiece.Ninepiece", "runner: first frame presented"),
}

maps = queue.Queue()  # (time, window id) of every top-level window mapped


xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def watch():
    for line in xev.stdout:
        if line.startswith("MapNotify"):
            seen = time.perf_counter()
            window = re.search(r"window (0x[0-9a-f]+), override", next(xev.stdout))
            if window:
                maps.put((seen, window.group(1)))


def wm_class(window):
    out = subprocess.run(["xprop", "-id", window, "WM_CLASS"], capture_output=True, text=True)
    return out.stdout


def once(name):
    command, window_class, first_line = programs[name]
    while not maps.empty():
        maps.get()
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    mapped = first = None
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put((time.perf_counter(), l)) for l in child.stderr],
                     daemon=True).start()
    deadline = start + 30
    while time.perf_counter() < deadline and (mapped is None or (first_line and first is None)):
        try:
            seen, window = maps.get(timeout=0.01)
            if mapped is None and window_class in wm_class(window):
                mapped = seen - start
        except queue.Empty:
            pass
        while not lines.empty():
            seen, line = lines.get()
            if first_line and first is None and first_line in line:
                first = seen - start
    if child.poll() is None:
        time.sleep(0.3)
        child.terminate()
    child.wait()
    if mapped is None or (first_line and first is None):
        sys.exit(f"measure-startup: {name} showed no window or first frame within 30 s")
    return mapped * 1000, (first or 0) * 1000


threading.Thread(target=watch, daemon=True).start()
time.sleep(0.5)
names = list(programs)
mapped = {n: [] for n in names}
first = {n: [] for n in names}
for round in range(runs + 2):
    order = names[round % len(names):] + names[:round % len(names)]
    for name in order:
        m, f = once(name)
        if round >= 2:
            mapped[name].append(m)
            first[name].append(f)
for name in names:
    print(f"{name:8s} window mapped, ms:", " ".join(f"{t:.0f}" for t in mapped[name]))
    if programs[name][2]:
        print(f"{name:8s} first frame,   ms:", " ".join(f"{t:.0f}" for t in first[name]))
xev.terminate()
med = {n: statistics.median(mapped[n]) for n in names}
firsts = {n: statistics.median(first[n]) for n in names if programs[n][2]}
print(f"medians of {runs} runs each, window mapped / first frame, ms:",
      "; ".join(f"{n} {med[n]:.0f}" + (f" / {firsts[n]:.0f}" if n in firsts else "") for n in names))
print(f"the game's first frame is {firsts['game'] / med['palapeli']:.2f} x Palapeli's window "
      f"(goal: at most 0.5 x); the native floor's is {firsts['floor'] / med['palapeli']:.2f} x; "
      f"through the Java host {firsts['javahost'] / med['palapeli']:.2f} x")
