"""Summarises the host program's editor-bench lines (standard input) against the targets."""
import re
import statistics
import sys

TARGET_FRESH = {"vst3": 150.0, "lv2": 250.0}
TARGET_SAME = 50.0
TARGET_CPU = {25: 1.0, 100: 3.0}
TARGET_HEAP_KB = 100.0

opens = {}     # (kind, fmt) -> list of (created, firstFrame, coverGone, hasEditor)
cpu = {}       # (fmt, fps) -> {"frames": x, "threads": [(tid, role, name, closed, open)]}
heap = {}      # fmt -> (growth kB, per cycle kB)
for line in sys.stdin:
    f = line.split()
    if len(f) < 3:
        continue
    if f[0] in ("fresh", "same") and f[2] == "open":
        m = re.search(r"open (\d+) hasEditor ([-\d.]+) created ([-\d.]+) firstFrame ([-\d.]+) coverGone ([-\d.]+)", line)
        if m:
            n, has, created, first, cover = int(m[1]), *map(float, m.groups()[1:])
            if f[0] == "same" and n == 1:
                continue  # the first open of that process is a fresh one
            opens.setdefault((f[0], f[1]), []).append((created, first, cover, has))
    elif f[0] == "cpu":
        fmt, fps = f[1], int(f[2])
        entry = cpu.setdefault((fmt, fps), {"frames": float("nan"), "threads": []})
        if f[3] == "frames/s":
            entry["frames"] = float(f[4])
        elif f[3] == "thread":
            m = re.search(r'thread (\d+) (\w+) "(.*)" closed ([-\d.]+) open ([-\d.]+)', line)
            if m:
                entry["threads"].append((int(m[1]), m[2], m[3], float(m[4]), float(m[5])))
    elif f[0] == "heap":
        m = re.search(r"growth ([-\d.]+) kB per cycle ([-\d.]+)", line)
        if m:
            heap[f[1]] = (float(m[1]), float(m[2]))

def verdict(ok):
    return "met" if ok else "NOT met"

all_met = True
print()
print("Editor open, ms from the host's hasEditor()/createEditorIfNeeded to the frame the plug-in reports drawn")
print(f"{'case':<22}{'n':>3}{'created':>10}{'frame 1 median':>16}{'worst':>9}{'cover gone':>12}   target")
for kind in ("fresh", "same"):
    for fmt in ("vst3", "lv2"):
        rows = opens.get((kind, fmt), [])
        if not rows:
            print(f"{kind + ' ' + fmt:<22}  no figures")
            all_met = False
            continue
        first = [r[1] for r in rows]
        med = statistics.median(first)
        target = TARGET_FRESH[fmt] if kind == "fresh" else TARGET_SAME
        ok = med <= target and min(first) >= 0
        all_met &= ok
        print(f"{kind + ' process ' + fmt if kind == 'fresh' else 'same process ' + fmt:<22}{len(rows):>3}"
              f"{statistics.median(r[0] for r in rows):>10.1f}{med:>16.1f}{max(first):>9.1f}"
              f"{statistics.median(r[2] for r in rows):>12.1f}   <= {target:.0f} (median) {verdict(ok)}")
print("created: createEditorIfNeeded returned (after the host's hasEditor() check, which a JUCE host makes first)")

print()
print("Editor CPU, % of one core: open minus closed, a tone through process() at sound-card pace")
for (fmt, fps), entry in sorted(cpu.items()):
    threads = entry["threads"]
    total_closed = sum(t[3] for t in threads)
    total_open = sum(t[4] for t in threads)
    cost = total_open - total_closed
    ok = cost <= TARGET_CPU.get(fps, 0.0)
    all_met &= ok
    print(f"{fmt} at {fps} fps ({entry['frames']:.1f} frames/s measured): closed {total_closed:.2f}, open {total_open:.2f}, "
          f"editor {cost:.2f}   target <= {TARGET_CPU.get(fps, 0):.0f} {verdict(ok)}")
    for tid, role, name, c, o in sorted(threads, key=lambda t: -(t[4] - t[3])):
        if abs(o - c) >= 0.05 or o >= 0.1:
            print(f"    {role:<7}{name:<18}{c:8.2f}{o:8.2f}{o - c:+8.2f}")

print()
print("Heap (mallinfo2 uordblks) after 100 open/close cycles against after the 10th")
for fmt in ("vst3", "lv2"):
    if fmt not in heap:
        print(f"{fmt}: no figures")
        all_met = False
        continue
    growth, per = heap[fmt]
    ok = growth <= TARGET_HEAP_KB
    all_met &= ok
    print(f"{fmt}: {growth:+.1f} kB ({per:+.3f} kB per cycle)   target <= {TARGET_HEAP_KB:.0f} kB {verdict(ok)}")

print()
print("all editor targets met" if all_met else "some editor targets not met")
