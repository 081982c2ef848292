#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts zu; arguments go to zu.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZU_BUILD_TESTS=OFF
cmake --build build --target zu Velmo Divvo
exec ./build/src/zu/zu "$@"
