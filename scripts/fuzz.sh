#!/usr/bin/env bash
# scripts/fuzz.sh <name> <seconds>: builds fuzz_<name> with clang in
# build-fuzz and runs it for that long at the lowest priority. The corpus
# grows in build-fuzz/corpus/<name> from the seeds of tests/data; inputs that
# crash land in build-fuzz/crashes/<name>/. Dev only: needs clang-14 and its
# runtime (libclang-rt-14-dev), installed here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 <name> <seconds>" >&2
  exit 2
fi
name=$1
seconds=$2

for p in clang-14 libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    apt-get install -y -qq --no-install-recommends "$p"
  fi
done
./scripts/install-deps.sh

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang-14 CXX=clang++-14 nice -n 19 cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_FUZZ=ON -DZU_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
nice -n 19 cmake --build build-fuzz --target "fuzz_$name"

corpus=build-fuzz/corpus/$name
crashes=build-fuzz/crashes/$name
mkdir -p "$corpus" "$crashes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
dict=()
if [ -f "fuzz/$name.dict" ]; then
  dict=(-dict="fuzz/$name.dict")
fi
# One worker that goes on after a finding, so one run gathers them all.
exec nice -n 19 "build-fuzz/fuzz/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_ooms=1 \
  -ignore_timeouts=1 -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" \
  -artifact_prefix="$crashes/" -print_final_stats=1 "${dict[@]}" "$corpus" "build-fuzz/seeds/$name"
