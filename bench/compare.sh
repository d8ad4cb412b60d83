#!/usr/bin/env bash
# Times each workload under `kelvra run` (the debugger attached, every
# statement passing its gate), Lua 5.4 and Python 3, and prints the median
# of ROUNDS runs (default 3) of each and how many times slower Kelvra is.
# Workloads: fib (recursive calls), loop (integer for loop), strings (string
# building), sieve (array of bools), particles (array of structures of
# doubles). Usage: compare.sh [ROUNDS] [WORKLOAD...]. KELVRA names the kelvra
# binary (default: build/cli/kelvra beside this folder).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
kelvra="${KELVRA:-$here/../build/cli/kelvra}"
rounds="${1:-3}"
shift || true
workloads=("$@")
[ ${#workloads[@]} -gt 0 ] || workloads=(fib loop strings sieve particles)

for tool in "$kelvra" lua5.4 python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool not found (Debian: apt-get install lua5.4 python3)" >&2; exit 1; }
done

# Seconds of wall time for one run of a command, its output discarded.
seconds() {
  local TIMEFORMAT=%R
  { time "$@" >/dev/null; } 2>&1
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for workload in "${workloads[@]}"; do
  k=() l=() p=()
  # Interleaved, so that a burst of load on the machine touches all three.
  for _ in $(seq "$rounds"); do
    k+=("$(seconds "$kelvra" run "$here/$workload.kelvra")")
    l+=("$(seconds lua5.4 "$here/$workload.lua")")
    p+=("$(seconds python3 "$here/$workload.py")")
  done
  awk -v w="$workload" -v k="$(median "${k[@]}")" -v l="$(median "${l[@]}")" -v p="$(median "${p[@]}")" 'BEGIN {
    printf "%-9s kelvra %6.2f s | lua5.4 %6.2f s, kelvra/lua %5.2fx | python3 %6.2f s, kelvra/python %5.2fx\n",
           w, k, l, k / l, p, k / p
  }'
done
