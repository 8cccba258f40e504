#!/usr/bin/env bash
# Plays many simulated matches under AddressSanitizer and UndefinedBehaviorSanitizer, with
# the playing levels spread from 1 to 150, and fails on any sanitizer report, non-finite
# body, fighter out of the play plane or match that never ended.
#   tools/soak.sh [MATCHES] [SEED]      (default 200 matches, seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
rb_install_packages
matches="${1:-200}"
seed="${2:-1}"
if [ ! -f build/asan/build.ninja ]; then cmake --preset asan >/dev/null; fi
cmake --build build/asan --target ragbrawl >&2
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
levels=(1 20 40 60 80 100 125 150)
per=$(( (matches + ${#levels[@]} - 1) / ${#levels[@]} ))
left=$matches
failed=0
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for level in "${levels[@]}"; do
  [ "$left" -le 0 ] && break
  n=$(( per < left ? per : left ))
  left=$(( left - n ))
  report="$out/level$level.json"
  if ! build/asan/ragbrawl --sim-matches "$n" --level "$level" --seed "$((seed + level))" \
      --data-dir "$out/data$level" --report "$report" >"$out/log$level.txt" 2>&1; then
    echo "soak: level $level failed:" >&2
    grep -E "ERROR|runtime error|SUMMARY" "$out/log$level.txt" | head -5 >&2 || tail -5 "$out/log$level.txt" >&2
    failed=1
    continue
  fi
  python3 - "$report" "$level" <<'PY' || failed=1
import json, sys
r = json.load(open(sys.argv[1]))
bad = [m for m in r["matches"] if m["nan_events"] or m["plane_violations"] or m["result"] == "Timeout"]
results = [m["result"] for m in r["matches"]]
print(f"soak: level {sys.argv[2]:>3}: {len(results)} matches, {results.count('Win')} won, "
      f"{results.count('Lose')} lost, {r['sim_seconds']:.0f} s simulated in {r['wall_seconds']:.0f} s")
for m in bad:
    print(f"soak:   bad match at level {m['level']}: {m['result']}, nan {m['nan_events']}, plane {m['plane_violations']}")
sys.exit(1 if bad else 0)
PY
done
exit $failed
