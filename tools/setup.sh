#!/usr/bin/env bash
# All set-up of a fresh Debian 12 machine, then one of:
#   tools/setup.sh run [ventrix options]   build what running needs and start Ventrix
#   tools/setup.sh test                    build and pass every test
#   tools/setup.sh build                   only install and build
# BUILD_DIR (default build) and VENTRIX_SANITIZE=ON (AddressSanitizer and
# UndefinedBehaviorSanitizer) change where and how it builds.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config git
          libsdl2-dev libx11-dev libvterm-dev libpng-dev zlib1g-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev libsodium-dev
          console-data hershey-fonts-data
          xvfb xdotool x11-apps imagemagick dosbox nano mc
          zip unzip arj lhasa clang libclang-rt-14-dev attr dosfstools mtools)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
SANITIZE=${VENTRIX_SANITIZE:-OFF}
what=${1:-build}
[ $# -gt 0 ] && shift
cmake -S . -B "$BUILD_DIR" -G Ninja -DVENTRIX_SANITIZE="$SANITIZE" >/dev/null
# Running needs the machine and what it boots (COMMAND.COM, the programs of
# drive Z:, the shell), not the tests and benchmarks.
if [ "$what" = run ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target ventrix
else
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi

case "$what" in
  run)   exec "$BUILD_DIR/bin/ventrix" "$@" ;;
  test)  cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" "$@" ;;
  build) ;;
  *)     echo "usage: tools/setup.sh [run|test|build]" >&2; exit 2 ;;
esac
