#!/usr/bin/env bash
# Installs every Debian and npm package the project needs. Idempotent and quiet
# when everything is already there. Run by a user other than root, it installs
# the Debian packages through sudo, after saying which.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

debian_packages=(
  build-essential cmake ninja-build pkg-config git ccache clang-format-14
  qt6-base-dev qt6-base-dev-tools
  libsqlcipher-dev
  libx11-dev libxrandr-dev
  zlib1g-dev liblzma-dev libgif-dev libfreetype-dev libbz2-dev
  libbenchmark-dev
  libavcodec-dev libavutil-dev libswresample-dev libswscale-dev qt6-multimedia-dev ffmpeg
  espeak-ng libespeak-ng-dev libmp3lame-dev
  fonts-arphic-uming fonts-dejavu-core unicode-data fp-utils
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox
  xserver-xorg-core xserver-xorg-video-dummy
  clang libclang-rt-14-dev
  chromium
  libchm-dev desktop-file-utils appstream file
)
# Node.js may come from elsewhere with its own npm; Debian's is only a fallback.
command -v npm >/dev/null 2>&1 || debian_packages+=(nodejs npm)

missing=()
for p in "${debian_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: these Debian packages are missing: ${missing[*]}" >&2
      echo "setup: installing them needs root: run scripts/setup.sh as root, or install sudo" >&2
      exit 1
    fi
    as_root=(sudo)
    echo "setup: installing through sudo (apt-get asks root for it): ${missing[*]}"
  else
    echo "setup: installing ${missing[*]}"
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The sample data's packages at the root; the reference renderer the movie
# tests compare against in tests/swf/reference.
for folder in "$here" "$here/tests/swf/reference"; do
  [ -f "$folder/package.json" ] || continue
  if [ ! -d "$folder/node_modules" ] || [ "$folder/package.json" -nt "$folder/node_modules" ]; then
    echo "setup: installing npm packages in ${folder#$here/}"
    if [ -f "$folder/package-lock.json" ]; then
      (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    else
      (cd "$folder" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
    fi
    touch "$folder/node_modules"
  fi
done
