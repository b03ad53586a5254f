#!/usr/bin/env bash
# Sets up, checks the formatting, builds and runs every test: once in the
# normal build, once under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short fuzzing pass.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
# A full disk fails a build far from its cause; say up front what there is.
echo "test: $(df -h --output=avail "$here" | tail -1 | tr -d ' ') free on the disk of $here"
"$here/scripts/check-format.sh"

"$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j 2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$here/scripts/build.sh" "$here/build-asan" -DSHIZI_SANITIZE=ON -DSHIZI_SAMPLE_FOLDER=OFF
ctest --test-dir "$here/build-asan" --output-on-failure -j 2

if [ -x "$here/fuzz/run.sh" ]; then "$here/fuzz/run.sh" 60; fi
