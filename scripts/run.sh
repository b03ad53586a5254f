#!/usr/bin/env bash
# Sets up, builds the program and its sample program folder, and starts the
# trainer. With no display it runs under Xvfb and saves a screenshot.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
program="$here/build/program/shizi"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program"
fi

shot="$here/build/start-screen.png"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$program" &
program_pid=$!
for _ in $(seq 100); do xdotool search --name "启动界面" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
import -window root "$shot"
echo "No display here: the trainer ran under Xvfb; its start screen is in $shot"
