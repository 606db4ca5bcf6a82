#!/usr/bin/env bash
# Runs the built ci-unity suite RUNS times in a row while stress-ng keeps FACTOR busy
# workers per core; stops at the first failing run. Usage: test-under-load.sh FACTOR RUNS JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
FACTOR=${1:-3}
RUNS=${2:-3}
JOBS=${3:-$(nproc)}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! command -v stress-ng >/dev/null 2>&1; then
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends stress-ng
fi

workers=$(( FACTOR * $(nproc) ))
stress-ng --cpu "$workers" --timeout 0 --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true' EXIT
echo "test-under-load: $workers busy workers beside ctest -j $JOBS"

for run in $(seq 1 "$RUNS"); do
  echo "test-under-load: run $run of $RUNS, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  ctest --preset ci-unity -j "$JOBS"
done
echo "test-under-load: $RUNS runs passed"
