#!/usr/bin/env python3
"""Turns the raw lines of bench/run.sh into the README's table (medians)."""
import platform
import re
import statistics
import subprocess
import sys
from collections import defaultdict

lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
runs = sys.argv[2]
phase = defaultdict(list)   # (label, phase) -> [dict]
tool = defaultdict(list)    # (label, tool) -> [seconds]
count = defaultdict(list)   # (label, what) -> [number]: bytes sent, picture bytes, differing files
checks = []
pattern = re.compile(
    r"^(\S+) phase (\S+)\s+wall ([\d.]+) s\s+cpu ([\d.]+) s\s+window-cpu ([\d.]+) s\s+"
    r"peak-rss ([\d.]+) MiB\s+longest-stall ([\d.]+) ms")
for line in lines:
    m = pattern.match(line)
    if m:
        label, name, *values = m.groups()
        keys = ("wall", "cpu", "wcpu", "rss", "stall")
        phase[(label, name)].append(dict(zip(keys, map(float, values))))
        continue
    parts = line.split()
    if len(parts) == 3 and parts[1] in ("curl", "aria2c", "wget"):
        tool[(parts[0], parts[1])].append(float(parts[2]))
    elif len(parts) == 3 and parts[1] in ("sent", "pictures", "differing", "cells"):
        count[(parts[0], parts[1])].append(float(parts[2]))
    elif len(parts) == 2 and parts[1] in ("verified", "MISMATCH"):
        checks.append(line)


def med(label, name, key):
    values = [p[key] for p in phase.get((label, name), [])]
    return statistics.median(values) if values else float("nan")


def tmed(label, name):
    values = tool.get((label, name), [])
    return statistics.median(values) if values else float("nan")


def cmed(label, name):
    values = count.get((label, name), [])
    return statistics.median(values) if values else float("nan")


cpu = subprocess.run(["sh", "-c", "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2"],
                     capture_output=True, text=True).stdout.strip()
print(f"Machine: {platform.node()}, {cpu}, {subprocess.run(['nproc'], capture_output=True, text=True).stdout.strip()} cores, "
      f"Linux {platform.release()}; medians of {runs} runs; Xvfb.\n")

dl = med("album3", "download", "wall")
th = med("album4", "thumbnails", "wall")
print("| target | Pixvane | curl -Z | aria2c -j10 | wget | ratio to curl | goal |")
print("|---|---|---|---|---|---|---|")
print(f"| download all, 2,000 x ~150 KB | {dl:.2f} s | {tmed('full2000','curl'):.2f} s | {tmed('full2000','aria2c'):.2f} s | "
      f"{tmed('full2000','wget'):.2f} s | {dl / tmed('full2000','curl'):.2f} | <= 1.25 |")
print(f"| thumbnails of 10,000 loaded | {th:.2f} s | {tmed('thumbs10000','curl'):.2f} s | {tmed('thumbs10000','aria2c'):.2f} s | "
      f"{tmed('thumbs10000','wget'):.2f} s | {th / tmed('thumbs10000','curl'):.2f} | <= 1.5 |")
print()
print("| bound | measured | goal |")
print("|---|---|---|")
print(f"| grid of 6,000 cells | {med('album1','grid','wall'):.2f} s, longest stall {med('album1','grid','stall'):.0f} ms | <= 1.0 s, <= 100 ms |")
print(f"| grid of 20,000 cells | {med('album2','grid','wall'):.2f} s, longest stall {med('album2','grid','stall'):.0f} ms | <= 3.0 s, <= 100 ms |")
print(f"| peak RSS, 6,000 thumbnails loaded and scrolled end to end | {med('album1','scroll','rss'):.0f} MiB | <= 250 MB |")
slow_wall, slow_cpu = med("slow", "albums", "wall"), med("slow", "albums", "wcpu")
print(f"| window thread CPU while a page answers after 2 s | {100 * slow_cpu / slow_wall:.2f} % of {slow_wall:.1f} s | <= 1 % |")
paged = med("paged60", "albums", "wall")
print(f"| album list of 60 pages at 50 ms each | {paged:.2f} s = {paged / 0.35:.2f} x ideal 0.35 s | <= 1.2 x |")
busy, sent, pictures = med("busy2000", "download", "wall"), cmed("busy2000", "sent"), cmed("busy2000", "pictures")
print(f"| download all, 2,000 x ~150 KB, 10 % of first requests 429 Retry-After: 1 and 10 % broken half-way | "
      f"{busy:.2f} s = {busy / dl:.2f} x the clean {dl:.2f} s; server sent {sent / pictures:.3f} x the pictures' "
      f"{pictures / 1e6:.0f} MB; {cmed('busy2000', 'differing'):.0f} of 2,000 files missing or wrong | "
      f"<= 1.5 x, <= 1.15 x, none |")

if ("album100000", "scroll") in phase:
    mib = 1 << 20
    print()
    print("100,000 pictures (LARGE=1):\n")
    print("| phase | wall | longest stall | peak RSS |")
    print("|---|---|---|---|")
    for name, label in (("pictures", "picture list"), ("grid", "grid"), ("thumbnails", "thumbnails"),
                        ("scroll", "scroll end to end"), ("download", "download all")):
        print(f"| {label} | {med('album100000', name, 'wall'):.2f} s | {med('album100000', name, 'stall'):.0f} ms | "
              f"{med('album100000', name, 'rss'):.0f} MiB |")
    print()
    print("| bound | measured | goal |")
    print("|---|---|---|")
    th100 = med("album100000", "thumbnails", "wall")
    curl100 = tmed("thumbs100000", "curl")
    print(f"| thumbnails of 100,000: Pixvane / curl -Z | {th100:.2f} s / {curl100:.2f} s = {th100 / curl100:.2f} | <= 1.0 |")
    stall = max(med("album100000", name, "stall") for name in ("pictures", "grid", "thumbnails", "scroll", "download"))
    print(f"| longest stall in any phase, 100,000 pictures | {stall:.0f} ms | <= 50 ms |")
    rss100, rss6 = med("album100000", "scroll", "rss"), med("album1", "scroll", "rss")
    print(f"| peak RSS, 100,000 thumbnails loaded and scrolled end to end | {rss100:.0f} MiB = {rss100 * mib / 1e6:.0f} MB "
          f"= {rss100 / rss6:.2f} x the 6,000 figure ({rss6:.0f} MiB) | <= 250 MB, <= 2 x |")
    page = 50e6 / mib
    above = med("page50mb", "pictures", "rss") - med("page50mb", "idle", "rss")
    print(f"| peak RSS above idle, listing pages of 50 MB | {above:.0f} MiB = {above / page:.2f} x the page | <= 3 x |")
    for label, what in (("million", "1,000,100 pictures on compact pages"),
                        ("million256", "1,000,000 pictures on pages padded under 256 MiB")):
        pages = cmed(label, "sent") / mib
        above = med(label, "pictures", "rss") - med(label, "idle", "rss")
        print(f"| listing of {what} ({pages:.0f} MiB of pages) | {cmed(label, 'cells'):,.0f} pictures kept; "
              f"peak RSS above idle {above:.0f} MiB = {above / pages:.2f} x the pages | "
              f"<= 1,000,000 pictures, <= 2 x |")

print()
print("Every phase (medians):\n")
print("| album | phase | wall s | CPU s | window CPU s | peak RSS MiB | longest stall ms |")
print("|---|---|---|---|---|---|---|")
for (label, name) in sorted(phase):
    print(f"| {label} | {name} | {med(label,name,'wall'):.3f} | {med(label,name,'cpu'):.3f} | "
          f"{med(label,name,'wcpu'):.3f} | {med(label,name,'rss'):.0f} | {med(label,name,'stall'):.0f} |")
print()
print("Files checked byte for byte against the server: " + ", ".join(checks))
