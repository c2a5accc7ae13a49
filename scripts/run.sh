#!/usr/bin/env bash
# Installs what is missing, builds Lectoria (both programs and everything `cmake --install build`
# installs, without the tests and benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLECTORIA_TESTS=OFF -DLECTORIA_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/bin/lectoria "$@"
