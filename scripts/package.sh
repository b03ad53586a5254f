#!/usr/bin/env bash
# Sets up, builds, and makes the Debian package of the program with its
# sample program folder: build/shizi_<version>_<arch>.deb, installed with
# `sudo apt install ./build/shizi_<version>_<arch>.deb`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
cd "$here/build"
made="$(cpack -G DEB)" || { echo "$made" >&2; exit 1; }
package="$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$made")"
if [ -z "$package" ]; then
  echo "$made" >&2
  echo "package: cpack made no package" >&2
  exit 1
fi
echo "package: $package"
