#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/fuzz, makes seed corpora from content/ and tests/scenarios/, and runs both targets for SECONDS each
# (default 60) on one core each, side by side. Findings (crash-*, leak-*, timeout-*) land in build/fuzz/findings/
# and the summary of each run in build/fuzz/<target>.log. Not part of ./test.
#   scripts/fuzz.sh 1800                  half an hour each
#   build/fuzz/tools/fuzz/content_fuzzer build/fuzz/findings/crash-...   replays one finding
set -euo pipefail
GRIDLOCK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$GRIDLOCK_ROOT/scripts/setup.sh"
GRIDLOCK_PACKAGES+=(clang libclang-rt-dev)
gridlock_install_missing
seconds="${1:-60}"
out="$GRIDLOCK_ROOT/build/fuzz"

gridlock_build "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGRIDLOCK_SANITIZE=ON -DGRIDLOCK_FUZZ=ON -DGRIDLOCK_TESTS=OFF -DGRIDLOCK_BENCH=OFF
cmake --build "$out" -j "${GRIDLOCK_JOBS:-$(nproc)}" --target content_fuzzer script_fuzzer

# Seeds. The content target reads its first byte as the kind: 0 scene, 1 template, 2 controller, 3 record.
corpus="$out/corpus"
mkdir -p "$corpus/content" "$corpus/script" "$out/findings"
seed() {  # seed KIND FILE
  local name
  name="$(basename "$2" .json | tr -c 'A-Za-z0-9_\n-' '_')"
  { printf "\\x0$1"; cat "$2"; } > "$corpus/content/$1-$name"
}
for f in "$GRIDLOCK_ROOT"/content/scenes/*.json; do seed 0 "$f"; done
for f in "$GRIDLOCK_ROOT"/content/templates/*.json; do seed 1 "$f"; done
for f in "$GRIDLOCK_ROOT"/content/controllers/*.json; do seed 2 "$f"; done
for f in "$GRIDLOCK_ROOT"/content/resources/*/*.json; do [ -f "$f" ] && seed 3 "$f"; done
# Hand-made seeds at the edges the loaders check (largest floats, capacities at their limits, nesting).
cp "$GRIDLOCK_ROOT"/tools/fuzz/seeds/* "$corpus/content/"
for f in "$GRIDLOCK_ROOT"/tests/scenarios/*.jsonl "$GRIDLOCK_ROOT"/tests/window/*.jsonl; do
  [ -f "$f" ] && cp "$f" "$corpus/script/$(basename "$f")"
done

export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
run() {  # run TARGET CORPUS
  (cd "$out/findings" && nice -n 10 "$out/tools/fuzz/$1" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
     -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$1-" -dict="$GRIDLOCK_ROOT/tools/fuzz/json.dict" "$2" \
     > "$out/$1.log" 2>&1) || echo "$1: stopped with a finding, see $out/$1.log"
}
run content_fuzzer "$corpus/content" &
run script_fuzzer "$corpus/script" &
wait
for t in content_fuzzer script_fuzzer; do
  echo "== $t"; grep -E "stat::number_of_executed_units|stat::peak_rss_mb|Done|ERROR|SUMMARY" "$out/$t.log" || true
done
