#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh DIR [cmake options...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
launcher=()
# Both build folders and repeated runs compile the same sources: ccache keeps
# each object once.
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Line tables are all a backtrace or a sanitizer report needs. Full debug
# information made each test program, which links the whole player, 100 MB:
# 7 GB for the build folder and 13 GB under AddressSanitizer, more than a CI
# machine's disk has to spare, and a quarter more compile time.
lines_only="-O2 -g1 -DNDEBUG"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines_only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$lines_only" \
  "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
