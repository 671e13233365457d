#!/usr/bin/env bash
# Runs the whole test suite several times on a machine kept busy, to find the
# tests whose outcome depends on timing.
#   scripts/stress-test.sh [runs]                        the suite as ./test.sh runs it (default 5 runs)
#   scripts/stress-test.sh --sanitize address [runs]     the suite as scripts/sanitize.sh runs it
# Builds once, then starts stress-ng (CPU and I/O workers on every core) and
# runs CTest that many times while it works. Prints each run's failures and,
# at the end, every test that failed at least once; each run's whole output
# is kept in <build>/stress-logs/. Exits with 1 when any run failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sanitize=
if [[ ${1:-} == --sanitize ]]; then
  sanitize=${2:?--sanitize needs address or thread}
  shift 2
fi
runs=${1:-5}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--sanitize address|thread] [runs]" >&2; exit 2; }
cores=$(nproc)

# Build first, on a quiet machine as far as this script goes.
if [[ -n $sanitize ]]; then
  build=$root/build-$sanitize
  SANITIZE_BUILD_ONLY=1 "$root/scripts/sanitize.sh" "$sanitize"
else
  build=$root/build
  "$root/scripts/build.sh" "$build"
fi
command -v stress-ng >/dev/null || { echo "error: stress-ng is missing (scripts/ensure-packages.sh installs it)" >&2; exit 1; }

logs=$build/stress-logs
mkdir -p "$logs"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorla-stress-XXXXXX")

# stress-ng leads a process group of its own, so that every worker it forks
# ends with it, whichever way this script ends.
stress_pid=
stop_stress() {
  if [[ -n $stress_pid ]]; then
    kill -TERM -- "-$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=
  fi
  rm -rf "$scratch"
}
trap stop_stress EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Its own time-out (an hour a run) ends it even if this script is killed
# without a chance to stop it.
setsid stress-ng --cpu "$cores" --io "$cores" --hdd 1 --hdd-bytes 256M --temp-path "$scratch" \
  --timeout "$((runs * 3600))" >"$logs/stress-ng.log" 2>&1 &
stress_pid=$!
echo "stress-ng (group $stress_pid): $cores CPU workers, $cores sync workers, 1 disk writer"

run_suite() {
  if [[ -n $sanitize ]]; then
    "$root/scripts/sanitize.sh" "$sanitize"
  else
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
      ctest --test-dir "$build" --output-on-failure -j"$cores" --timeout 900
  fi
}

declare -A failed_runs=()  # test name -> how many runs it failed in
bad_runs=0
total_start=$SECONDS
for ((run = 1; run <= runs; ++run)); do
  kill -0 "$stress_pid" 2>/dev/null || { echo "error: stress-ng ended; see $logs/stress-ng.log" >&2; exit 1; }
  failed_list=$build/Testing/Temporary/LastTestsFailed.log
  rm -f "$failed_list"
  start=$SECONDS
  status=0
  run_suite >"$logs/run-$run.log" 2>&1 </dev/null || status=$?
  elapsed=$((SECONDS - start))
  names=()
  if [[ -f $failed_list ]]; then
    while IFS= read -r line; do
      [[ -n $line ]] && names+=("${line#*:}")
    done <"$failed_list"
  fi
  if ((status != 0 && ${#names[@]} == 0)); then
    names=("(the run itself failed with status $status; see $logs/run-$run.log)")
  fi
  ((${#names[@]} > 0)) && bad_runs=$((bad_runs + 1))
  echo "run $run/$runs: ${#names[@]} failed, $((elapsed / 60))m$((elapsed % 60))s"
  for name in "${names[@]}"; do
    echo "    $name"
    failed_runs[$name]=$((${failed_runs[$name]:-0} + 1))
  done
done
total=$((SECONDS - total_start))

echo
echo "$runs runs in $((total / 60))m$((total % 60))s under load, $bad_runs with failures; logs in $logs"
if ((${#failed_runs[@]} == 0)); then
  echo "no test failed"
  exit 0
fi
echo "tests that failed at least once (runs failed of $runs):"
for name in "${!failed_runs[@]}"; do
  echo "    ${failed_runs[$name]}  $name"
done | sort -k2
exit 1
