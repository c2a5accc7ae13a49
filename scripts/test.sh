#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then builds it again
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole suite once
# more, with each fuzzer briefly, so a memory fault, a crash or a hang fails the run. A C++ file
# not laid out as .clang-format says fails it first, and a compiler warning fails either build.
# The window tests run on the desktop a user has: each starts an X server of its own (Xvfb) with a
# D-Bus session and the accessibility bus, and ends them (tests/desktop/run-on-desktop.sh); the
# rest run offscreen. Every test that skipped is listed at the end, with its reason.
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
skipped=""

# Runs the suite of one build tree and keeps the skips its Qt Test reports name.
run_suite() {
  local tree="$1"
  rm -rf "$tree/test-logs"
  mkdir -p "$tree/test-logs"
  ctest --test-dir "$tree" --output-on-failure -j"$jobs"
  local found
  found="$(cd "$tree/test-logs" && grep -H '^SKIP' -- *.txt | sed "s|^|$tree: |" || true)"
  if [ -n "$found" ]; then
    skipped+="$found"$'\n'
  fi
}

# gcc at full optimisation, where it warns most; a compiler warning in either build fails the run.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLECTORIA_TESTS=ON -DLECTORIA_BENCH=ON \
      -DLECTORIA_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$jobs"
run_suite build
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLECTORIA_SANITIZE=ON -DLECTORIA_TESTS=ON -DLECTORIA_BENCH=OFF \
      -DLECTORIA_WARNINGS_AS_ERRORS=ON
cmake --build build-sanitize -j"$jobs"
run_suite build-sanitize

echo
if [ -n "$skipped" ]; then
  echo "Skipped tests (build: test program: test function and reason):"
  printf '%s' "$skipped"
else
  echo "No test skipped."
fi
