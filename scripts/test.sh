#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then builds it again
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole suite once
# more, with each fuzzer briefly, so a memory fault, a crash or a hang fails the run. A C++ file
# not laid out as .clang-format says fails it first, and a compiler warning fails either build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The program keeps its preferences only in memory without a home folder; the tests expect one.
if [ -z "${HOME:-}" ]; then
  HOME="$(mktemp -d)"
  export HOME
fi
# Every C++ file must be as .clang-format lays it out; the names of those that are not fail the run.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror
jobs="$(nproc)"
# A compiler warning in either build fails the run.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLECTORIA_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLECTORIA_SANITIZE=ON -DLECTORIA_BENCH=OFF -DLECTORIA_WARNINGS_AS_ERRORS=ON
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
