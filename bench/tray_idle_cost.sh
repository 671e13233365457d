#!/usr/bin/env bash
# The tray program's cost at rest, against a bare Qt tray-icon program
# (bench/bare_tray_icon.cpp), each figure a ratio against its baseline
# measured in the same run, and the median of the runs:
#   - memory at rest with an empty watch list: VXTray's VmRSS / the bare
#     program's VmRSS, both 10 s after their start;
#   - memory after a check of ITEMS pages from a local shop
#     (bench/local_shop.cpp): VXTray's VmRSS 60 s after the check ended /
#     its VmRSS 50 s after its start (before the check, which comes at the
#     first wake, 60 s after the start);
#   - CPU between checks: VXTray's clock ticks (utime + stime of
#     /proc/<pid>/stat) in the 60 s from 5 s after the check ended, next to
#     the bare program's ticks in 60 s.
# Runs alternate the order of the programs. Everything runs under a private
# Xvfb with trayer as the tray host, with XDG_CONFIG_HOME and
# XDG_RUNTIME_DIR in temporary folders. A run takes about four minutes.
#   bench/tray_idle_cost.sh [BUILD_DIR] [RUNS] [ITEMS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
items=${3:-1000}
for tool in Xvfb trayer; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
for file in "$build/bin/VXTray" "$build/bench/bench_bare_tray_icon" "$build/bench/bench_local_shop"; do
  [ -x "$file" ] || { echo "missing $file: build the project first" >&2; exit 2; }
done

work=$(mktemp -d /tmp/tray-idle-cost.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The programs as deployed, with the local shop's site table.
mkdir -p "$work/programs"
cp -a "$build/bin/." "$work/programs/"
mkdir -p "$work/programs/config"
cp "$root/bench/check_prices_sites.xml" "$work/programs/config/domainList.xml"

# A screen of its own with a tray host.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
trayer --edge top --align right --widthtype pixel --width 200 --height 24 >/dev/null 2>&1 &
pids+=($!)
sleep 2

# The shop, and the watch list of its items to copy into each run's folder.
mkdir -p "$work/list"
mkfifo "$work/shop-input"
"$build/bench/bench_local_shop" "$items" --write-list "$work/list" <"$work/shop-input" >"$work/shop-port" &
pids+=($!)
exec 4>"$work/shop-input"  # the shop serves while this stays open
for _ in $(seq 600); do [ -s "$work/shop-port" ] && break; sleep 0.1; done
[ -s "$work/list/vxbrowser/reduceprice.fg" ] || { echo "the shop wrote no watch list" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Starts a program with fresh per-user folders (a copy of the watch list
# when asked); its pid in $started.
start() {
  local with_list=$1
  shift
  local home
  home=$(mktemp -d "$work/home.XXXXXX")
  mkdir -p "$home/config" "$home/runtime"
  chmod 700 "$home/runtime"
  if [ "$with_list" = yes ]; then cp -a "$work/list/." "$home/config/"; fi
  XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" "$@" >/dev/null 2>&1 &
  started=$!
  pids+=("$started")
  config_file="$home/config/vxbrowser/config.ini"
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

measure_bare() {
  start no "$build/bench/bench_bare_tray_icon"
  local pid=$started
  sleep 10
  bare_rss=$(rss_kb "$pid")
  local t0
  t0=$(ticks "$pid")
  sleep 60
  bare_ticks=$(($(ticks "$pid") - t0))
  stop "$pid"
}

measure_tray_empty() {
  start no "$work/programs/VXTray"
  local pid=$started
  sleep 10
  empty_rss=$(rss_kb "$pid")
  stop "$pid"
}

measure_tray_check() {
  start yes "$work/programs/VXTray"
  local pid=$started
  sleep 50
  before_rss=$(rss_kb "$pid")
  # The check ends when LastCheckTime is written.
  local waited=0
  until grep -q '^LastCheckTime=' "$config_file" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt 3000 ] || { echo "no check within 10 minutes" >&2; exit 1; }
  done
  sleep 5
  local t0
  t0=$(ticks "$pid")
  sleep 55
  after_rss=$(rss_kb "$pid")
  sleep 5
  check_ticks=$(($(ticks "$pid") - t0))
  stop "$pid"
}

printf '%-4s %10s %10s %10s %10s %10s %8s %8s\n' run bare_kB empty_kB before_kB after_kB rest_ratio after_r ticks
: >"$work/results"
for run in $(seq "$runs"); do
  if [ $((run % 2)) -eq 1 ]; then
    measure_bare
    measure_tray_empty
    measure_tray_check
  else
    measure_tray_check
    measure_tray_empty
    measure_bare
  fi
  rest_ratio=$(awk -v a="$empty_rss" -v b="$bare_rss" 'BEGIN {printf "%.3f", a / b}')
  after_ratio=$(awk -v a="$after_rss" -v b="$before_rss" 'BEGIN {printf "%.3f", a / b}')
  printf '%-4s %10s %10s %10s %10s %10s %8s %8s (bare %s)\n' "$run" "$bare_rss" "$empty_rss" "$before_rss" \
    "$after_rss" "$rest_ratio" "$after_ratio" "$check_ticks" "$bare_ticks"
  echo "$rest_ratio $after_ratio $check_ticks $bare_ticks" >>"$work/results"
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "medians of $runs runs:"
echo "  memory at rest, empty list: VXTray / bare tray icon = $(cut -d' ' -f1 "$work/results" | median)"
echo "  memory 60 s after a check of $items pages / before it = $(cut -d' ' -f2 "$work/results" | median)"
echo "  CPU ticks in 60 s between checks: VXTray $(cut -d' ' -f3 "$work/results" | median)," \
  "bare tray icon $(cut -d' ' -f4 "$work/results" | median)"
