# Shared by scripts/demo and scripts/test: installs what is missing on a
# Debian machine and builds the native and Windows flavours.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
NATIVE="$ROOT/build/native"
WINDOWS="$ROOT/build/windows"
export WINEPREFIX="$ROOT/build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

NATIVE_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core binutils)
WINDOWS_PACKAGES=(g++-mingw-w64-i686 wine wine32:i386)
# Only scripts/fuzz needs these: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
      echo "$package"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if echo "$missing" | grep -q ':i386'; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

build_native() {
  install_packages "${NATIVE_PACKAGES[@]}"
  (cd "$ROOT" && cmake --preset native >/dev/null)
  cmake --build "$NATIVE" -j "$(nproc)"
}

build_windows() {
  install_packages "${WINDOWS_PACKAGES[@]}"
  (cd "$ROOT" && cmake --preset windows >/dev/null)
  cmake --build "$WINDOWS" -j "$(nproc)"
}

# Wine wants its prefix made once; keep it quiet and headless.
prepare_wine() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    DISPLAY= timeout 300 wineboot -i >/dev/null 2>&1 || true
  fi
}

run_windows_standin() {
  DISPLAY= wine "$WINDOWS/standin.exe" "$@"
}
