#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for the given number of
# seconds, starting from a seed corpus of small valid files made by our own encoders and texts of
# each shape the text readers meet.
#
#   fuzz/run-fuzzers.sh [seconds per target, default 60] [bmp] [jpeg] [template] [metadata] [update] [proxy] [step] [settings] [threads]
#
# PA_FUZZ_BUILD: build folder (default build-fuzz in the source tree); PA_FUZZ_JOBS: build jobs
# (default 2); PA_FUZZ_WORK: a folder to keep corpora in from run to run (default a new temporary
# folder). Corpora, logs and any crashing inputs stay in the work folder printed at the end.
set -euo pipefail

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bmp jpeg template metadata update proxy step settings threads)

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PA_FUZZ_BUILD:-$root/build-fuzz}
jobs=${PA_FUZZ_JOBS:-2}

declare -A program=([bmp]=FuzzBmp [jpeg]=FuzzJpeg [template]=FuzzTemplate [metadata]=FuzzMetadata
                    [update]=FuzzUpdateReply [proxy]=FuzzProxy [step]=FuzzStep [settings]=FuzzSettings
                    [threads]=FuzzThreadCount)
build_targets=(MakeFuzzSeeds)
for t in "${targets[@]}"; do
  [ -n "${program[$t]:-}" ] || { echo "unknown fuzz target '$t' (${!program[*]})" >&2; exit 2; }
  build_targets+=("${program[$t]}")
done

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLUCIDART_FUZZ=ON -DPELLUCIDART_SANITIZE=ON -DPELLUCIDART_TESTS=OFF -DPELLUCIDART_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${build_targets[@]}"

if [ -n "${PA_FUZZ_WORK:-}" ]; then
  work=$PA_FUZZ_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/pa-fuzz.XXXXXX")
fi
"$build/bin/MakeFuzzSeeds" "$work/seeds"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus-$t" "$work/crashes-$t" "$work/seeds/$t"  # the thread count has no seed files
  echo "== ${program[$t]}: $seconds s"
  # Pictures up to the program's 200-megapixel limit are legitimate, so memory may reach 2 GB.
  if "$build/bin/${program[$t]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
       -print_final_stats=1 -artifact_prefix="$work/crashes-$t/" \
       "$work/corpus-$t" "$work/seeds/$t" >"$work/$t.log" 2>&1; then
    echo "   clean: $(grep -m1 'stat::number_of_executed_units' "$work/$t.log" | awk '{print $2}') executions," \
         "$(find "$work/corpus-$t" -type f | wc -l) corpus files"
  else
    failed+=("$t")
    echo "   FAILED; crashing input in $work/crashes-$t/, log $work/$t.log"
    grep -m1 -E 'ERROR|runtime error|SUMMARY' "$work/$t.log" || true
  fi
done
echo "work folder: $work"
[ ${#failed[@]} -eq 0 ]
