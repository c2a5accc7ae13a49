#!/usr/bin/env bash
# Installs what is missing, builds Lectoria and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target lectoria
exec build/bin/lectoria "$@"
