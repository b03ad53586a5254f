#!/usr/bin/env bash
# Renders the first frame of every movie in a program folder through swfrender
# at the learning stage's size, one process per movie as a user of the tool
# would, and reports the total, the time per movie and any movie that failed.
# usage: bench/tools/render_first_frames.sh BUILD_DIR [PROGRAM_FOLDER]
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [PROGRAM_FOLDER]}
folder=${2:-$build}
swfrender=$build/tools/swfrender/swfrender
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

shopt -s nullglob
movies=("$folder"/data/*.swf)
[ ${#movies[@]} -gt 0 ] || { echo "no movies in $folder/data" >&2; exit 1; }
failed=0
start=$(date +%s%N)
for movie in "${movies[@]}"; do
  "$swfrender" "$movie" --frame 1 --size 1006x654 -o "$out/frame.png" 2>>"$out/errors" || failed=$((failed + 1))
done
end=$(date +%s%N)
total_ms=$(( (end - start) / 1000000 ))
echo "swfrender: ${#movies[@]} first frames in $((total_ms / 1000)).$(printf '%03d' $((total_ms % 1000))) s," \
     "$(( total_ms * 1000 / ${#movies[@]} )) us per movie (process start included), $failed failed"
[ "$failed" -eq 0 ] || { head -5 "$out/errors" >&2; exit 1; }
