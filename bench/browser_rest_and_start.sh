#!/usr/bin/env bash
# The browser's start and rest against a bare Qt WebEngine program, side by
# side on one screen: both show one simple local page, in turns (baseline,
# browser, baseline, browser, ...), and for each run this prints
#   - the time from the start of the process to the page's title in its
#     caption (the window's name, as xdotool sees it), and
#   - the process's CPU ticks (/proc/<pid>/stat, user + system) in 30 s at
#     rest, after the page has shown and a few seconds have passed, and the
#     same stretch in milliseconds of CPU time of its threads
#     (/proc/<pid>/task/*/schedstat, finer than ticks).
# Then the median of each figure, and the browser's figures as ratios
# against the baseline's (medians of the pairs' ratios).
#
#   bench/browser_rest_and_start.sh [runs] [build dir]
#
# Runs under its own Xvfb with a tray panel (trayer), a local page server
# (python3) and the tray program running, as a person's desktop would have
# it; everything it starts it ends. Needs Xvfb, trayer, xdotool, python3.
set -euo pipefail

runs=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build}
browser="$build/bin/VXBrowser"
tray="$build/bin/VXTray"
bare="$build/bench/bare_web_page_probe"
rest_seconds=${REST_SECONDS:-30}
settle_seconds=${SETTLE_SECONDS:-5}
title="Quorla rest page"

for tool in Xvfb trayer xdotool python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
for program in "$browser" "$tray" "$bare"; do
  [[ -x $program ]] || { echo "not built: $program" >&2; exit 2; }
done

folder=$(mktemp -d /tmp/quorla-rest-XXXXXX)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$folder"
}
trap cleanup EXIT

# The screen, its tray panel and the page.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
started+=($!)
for _ in $(seq 200); do [[ -s $folder/display ]] && break; sleep 0.05; done
export DISPLAY=":$(tr -d '[:space:]' <"$folder/display")"
trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
started+=($!)

mkdir -p "$folder/site"
cat >"$folder/site/index.html" <<EOF
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>$title</title></head>
<body><h1>$title</h1><p>One simple page, nothing moving on it.</p></body></html>
EOF
: >"$folder/site/favicon.ico"
port_file="$folder/port"
python3 - "$folder/site" "$port_file" >/dev/null 2>&1 <<'EOF' &
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2] + ".new", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(sys.argv[2] + ".new", sys.argv[2])
server.serve_forever()
EOF
started+=($!)
for _ in $(seq 200); do [[ -s $port_file ]] && break; sleep 0.05; done
page="http://127.0.0.1:$(cat "$port_file")/index.html"

# Each program keeps its own settings and engine profile for all its runs.
environment() {  # <name>
  echo "XDG_CONFIG_HOME=$folder/$1/config XDG_DATA_HOME=$folder/$1/data XDG_CACHE_HOME=$folder/$1/cache"
  echo "XDG_RUNTIME_DIR=$folder/runtime QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1"
  echo "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/quorla-no-bus"
}
mkdir -m 0700 "$folder/runtime"
for name in bare browser tray; do mkdir -p "$folder/$name/config" "$folder/$name/data" "$folder/$name/cache"; done

# The tray program runs, as the browser would start it.
env $(environment tray) "$tray" >/dev/null 2>&1 &
started+=($!)

ticks() {  # <pid>: user + system ticks so far
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

cpu_ns() {  # <pid>: "<thread> <nanoseconds on the CPU so far>", a line per thread
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)"
  done
}

cpu_ms_between() {  # <before> <after>: CPU milliseconds of the threads that lived through both
  awk 'NR == FNR { before[$1] = $2; next } ($1 in before) && $2 != "" { sum += $2 - before[$1] }
       END { printf "%.1f\n", sum / 1e6 }' <(echo "$1") <(echo "$2")
}

now_ns() { date +%s%N; }

# One run: prints "<start seconds> <ticks at rest> <CPU ms at rest>".
measure() {  # <name> <program...>
  local name=$1
  shift
  local begin end pid found=""
  begin=$(now_ns)
  env $(environment "$name") "$@" "$page" >>"$folder/$name.log" 2>&1 &
  pid=$!
  while (($(now_ns) - begin < 30000000000)); do
    if xdotool search --name "^$title" >/dev/null 2>&1; then
      found=1
      break
    fi
    sleep 0.005
  done
  end=$(now_ns)
  [[ -n $found ]] || { echo "$name: no window named \"$title\" within 30 s" >&2; kill "$pid"; exit 1; }
  sleep "$settle_seconds"
  local before after before_ns after_ns
  before=$(ticks "$pid")
  before_ns=$(cpu_ns "$pid")
  sleep "$rest_seconds"
  after=$(ticks "$pid")
  after_ns=$(cpu_ns "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The window is gone before the next run starts.
  while xdotool search --name "^$title" >/dev/null 2>&1; do sleep 0.05; done
  awk -v b="$begin" -v e="$end" -v t=$((after - before)) -v c="$(cpu_ms_between "$before_ns" "$after_ns")" \
    'BEGIN { printf "%.3f %d %s\n", (e - b) / 1e9, t, c }'
}

# A first run of each, not counted: the profiles are made, the files cached.
measure bare "$bare" >/dev/null
measure browser "$browser" >/dev/null

: >"$folder/results"
printf "%-4s %-8s %10s %10s %10s\n" run program start_s rest_ticks rest_cpu_ms
for run in $(seq "$runs"); do
  read -r bare_start bare_ticks bare_ms < <(measure bare "$bare")
  printf "%-4s %-8s %10s %10s %10s\n" "$run" bare "$bare_start" "$bare_ticks" "$bare_ms"
  read -r browser_start browser_ticks browser_ms < <(measure browser "$browser")
  printf "%-4s %-8s %10s %10s %10s\n" "$run" browser "$browser_start" "$browser_ticks" "$browser_ms"
  echo "$bare_start $bare_ticks $browser_start $browser_ticks $bare_ms $browser_ms" >>"$folder/results"
done

awk '
  function median(values, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
      t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
    }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  function minmax(values, n,    i, lo, hi) {
    lo = hi = values[1]
    for (i = 2; i <= n; i++) { if (values[i] < lo) lo = values[i]; if (values[i] > hi) hi = values[i] }
    return lo "/" hi
  }
  { n++; bs[n] = $1; bt[n] = $2; ws[n] = $3; wt[n] = $4; ratio[n] = $3 / $1
    bm[n] = $5; wm[n] = $6; cpu[n] = $5 > 0 ? $6 / $5 : 0 }
  END {
    printf "start to the title: browser %.3f s, baseline %.3f s (medians); ratio %.2f (median of %d pairs, min/max %s)\n",
      median(ws, n), median(bs, n), median(ratio, n), n, minmax(ratio, n)
    printf "ticks in '"$rest_seconds"' s at rest: browser %s (min/max %s), baseline %s (min/max %s)\n",
      median(wt, n), minmax(wt, n), median(bt, n), minmax(bt, n)
    printf "CPU in '"$rest_seconds"' s at rest: browser %.1f ms, baseline %.1f ms (medians); ratio %.2f (median of %d pairs, min/max %s)\n",
      median(wm, n), median(bm, n), median(cpu, n), n, minmax(cpu, n)
  }' "$folder/results"
