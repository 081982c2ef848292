#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: once as
# built for use (Release, as run.sh builds it), once with AddressSanitizer and
# UBSan. ccache, when installed, keeps the compilations for the next run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_TESTS=ON -DZU_BUILD_BENCH=ON
cmake --build build-tests
(cd build-tests && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")

# Any sanitizer report fails its test (the build does not recover from
# them either). Leaks count too: Qt keeps its one-time allocations
# reachable, so a leak reported is one of ours. -O1 with line tables is
# what the sanitizers need for exact reports, at a lower build cost (the
# test programs themselves build with -Og, see cmake/ZuHelpers.cmake).
cmake -S . -B build-tests-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_BUILD_TESTS=ON \
  -DZU_ASAN=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
cmake --build build-tests-asan
cd build-tests-asan
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
