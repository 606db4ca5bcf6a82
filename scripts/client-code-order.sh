#!/usr/bin/env bash
# Writes src/client_code_order.txt: the client module's functions that run while the client
# starts and idles, signed in (the signed-in benchmark's in-process home, 200 cached modules,
# to 5 s after its frame) and signed out (the executable itself, to its sign-in page), both
# counted by callgrind; and, sampled by perf where it is installed, what the executable runs
# signed in with its user restored from a keyring (too slow under callgrind for the keyring's
# time limits; samples miss the shortest functions). The module's link lays these out side by
# side (src/CMakeLists.txt). Run it as root from the source folder after the code changed
# much, with a release tree that has its benchmarks built:
#   cmake --build build/release --target halvo bench_signed_in_home
#   scripts/client-code-order.sh [build/release]
# Needs valgrind (perf and `scripts/setup.sh bench` for the keyring run); takes three or four
# minutes. Nothing it starts reaches the network: the benchmark runs in a network namespace
# of its own with only loopback, the signed-out run in one of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
module=$build/lib/halvo/libhalvo_client.so
for f in "$build/src/halvo" "$build/bench/bench_signed_in_home" "$module"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "missing $f: build the release tree first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }
command -v unshare >/dev/null || { echo "needs unshare (util-linux)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Function names as the symbol table has them, one per line: no demangling, no short ids.
profile=(valgrind --tool=callgrind --demangle=no --compress-strings=no --dump-instr=no)

echo "signed in: the benchmark's in-process home (5 runs)"
QT_QPA_PLATFORM=offscreen "${profile[@]}" --trace-children=yes \
  --trace-children-skip='*dbus-daemon*,*gnome-keyring*' --callgrind-out-file="$work/in.%p" \
  "$build/bench/bench_signed_in_home" --benchmark_filter=InProcess >"$work/in.log" 2>&1 \
  || { tail -n 20 "$work/in.log" >&2; exit 1; }

echo "signed out: the executable to its sign-in page (30 s)"
mkdir -p "$work/home"
# No session bus (no keyring: signed out) and a home of its own; only loopback in its namespace.
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
  XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" QT_QPA_PLATFORM=offscreen \
  timeout -s TERM 30 unshare --net "${profile[@]}" --callgrind-out-file="$work/out.%p" \
  "$build/src/halvo" >"$work/out.log" 2>&1 || true
ls "$work"/out.* >/dev/null 2>&1 || { tail -n 20 "$work/out.log" >&2; exit 1; }

touch "$work/sampled.fn"
if command -v perf >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
  echo "signed in with a keyring: the executable, sampled (twice 12 runs)"
  mkdir -p "$work/perf"
  printf '#!/bin/sh\nexec perf record -q -F 25000 -o "%s/perf/run.$$" "%s" "$@" 2>/dev/null\n' \
    "$work" "$(realpath "$build/src/halvo")" >"$work/sampled"
  chmod +x "$work/sampled"
  for pass in 1 2; do
    HALVO_BENCH_CLIENT="$work/sampled" QT_QPA_PLATFORM=offscreen "$build/bench/bench_signed_in_home" \
      --benchmark_filter=ColdStart >"$work/keyring.log" 2>&1 || { tail -n 20 "$work/keyring.log" >&2; exit 1; }
  done
  for f in "$work"/perf/run.*; do
    perf report --no-demangle -i "$f" --dsos "$(basename "$module")" --sort sym --stdio 2>/dev/null |
      sed -n 's/.*\[\.\] \([^ ]*\).*/fn=\1/p' || true  # a run ended while writing
  done >"$work/sampled.fn"
fi

cat "$work"/in.* "$work"/out.* "$work/sampled.fn" | grep '^fn=' | cut -c4- | LC_ALL=C sort -u >"$work/ran.txt"
nm --defined-only "$module" | awk '$2 ~ /^[tTwW]$/ {print $3}' | LC_ALL=C sort -u >"$work/defined.txt"
LC_ALL=C comm -12 "$work/ran.txt" "$work/defined.txt" >src/client_code_order.txt
echo "src/client_code_order.txt: $(wc -l <src/client_code_order.txt) functions"
