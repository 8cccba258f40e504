#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang with AddressSanitizer and UndefinedBehavior-
# Sanitizer, build folder build/fuzz) and runs each for SECONDS (default 300), starting from
# the hand-written seeds in fuzz/corpus/<target>/ and from what earlier runs found (kept in
# build/fuzz/corpus/<target>/). Prints one line per target and exits 1 if any crashed.
#
#   ./fuzz.sh [SECONDS] [TARGET...]      e.g. ./fuzz.sh 60 coin_text http_date
#
# (Named fuzz.sh because fuzz/ is the folder of the targets.)
#
# A crash leaves its input in build/fuzz/artifacts/<target>/ and the whole log in
# build/fuzz/logs/<target>.log; replay it with build/fuzz/fuzz/fuzz_<target> <input>.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

seconds=${1:-300}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "Usage: ./fuzz.sh [SECONDS] [TARGET...]  (SECONDS a whole number above 0, default 300)" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))

# clang 16: clang 14 cannot compile the game (it rejects lambdas capturing structured
# bindings, which C++20 allows). Its libFuzzer and sanitizer runtimes come separately.
RB_PACKAGES+=(clang-16 libclang-rt-16-dev llvm-16)
rb_install_packages

if [ ! -f build/fuzz/build.ninja ]; then
  cmake --preset fuzz >/dev/null
fi
# Keep going past a target that does not build (another module may be half-written); it is
# reported as not built below.
if ! cmake --build --preset fuzz --target fuzz_all -- -k 0; then
  echo "fuzz: some targets did not build; the others run" >&2
fi

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < build/fuzz/fuzz/targets.txt
fi

# Symbolized reports; any undefined behaviour or leak ends the run like a crash.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer); then
  export ASAN_SYMBOLIZER_PATH="$symbolizer"
fi

failed=0
for t in "${targets[@]}"; do
  bin="build/fuzz/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    printf '%-16s NOT BUILT (see the build output above)\n' "$t"
    failed=1
    continue
  fi
  work="build/fuzz/corpus/$t" artifacts="build/fuzz/artifacts/$t" log="build/fuzz/logs/$t.log"
  mkdir -p "$work" "$artifacts" "build/fuzz/logs" "fuzz/corpus/$t"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
        -artifact_prefix="$artifacts/")
  [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
  set +e
  "$bin" "${args[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1
  code=$?
  set -e
  runs=$(grep -oE 'stat::number_of_executed_units: +[0-9]+' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  speed=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  corpus=$(find "$work" -type f | wc -l)
  if [ "$code" -eq 0 ]; then
    verdict="no crash"
  else
    failed=1
    input=$(grep -o "Test unit written to [^ ]*" "$log" | tail -1 | sed 's/Test unit written to //' || true)
    why=$(grep -m1 -oE 'ERROR: [A-Za-z]+Sanitizer: [a-z-]+|runtime error: .{0,100}|BROKEN PROMISE: .{0,100}|ERROR: libFuzzer: [a-z-]+' "$log" || true)
    verdict="CRASH (${why:-exit $code}) input ${input:-?}, see $log"
  fi
  printf '%-16s %ss  %10s runs (%s/s)  cov %s  features %s  corpus %s  %s\n' \
    "$t" "$seconds" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$verdict"
done
exit $failed
