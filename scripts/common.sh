# Shared by the scripts: installs what is missing on a Debian machine and
# builds the native and both Windows flavours and the release builds, saying
# what it does as it goes.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
NATIVE="$ROOT/build/native"
WINDOWS="$ROOT/build/windows"
WINDOWS64="$ROOT/build/windows64"
JOBS=${VACUIZE_JOBS:-$(nproc)}

NATIVE_PACKAGES=(cmake ninja-build g++ git libgtest-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libstb-dev
  fonts-dejavu-core binutils cmark-gfm python3 python3-jsonschema)
# Both widths' compilers, GoogleTest's sources (built for the Windows sweeps), Wine for 32- and 64-bit
# programs, and zip for the release.
WINDOWS_PACKAGES=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine wine32:i386 wine64 zip)
# Only the fuzzing build needs these: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

step() { echo; echo "== $*"; }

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
  step "Installing what is missing, and what that needs: $(echo $missing)"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if echo "$missing" | grep -q ':i386'; then
    $sudo dpkg --add-architecture i386
  fi
  # Waits for another apt or dpkg to finish instead of failing.
  local lock_wait=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${lock_wait[@]}" update -qq
  # One line per package set up, the rest in the log.
  mkdir -p "$ROOT/build"
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -q --no-install-recommends $missing 2>&1 |
    tee "$ROOT/build/apt.log" | grep --line-buffered '^Setting up ' || true
  [ -z "$(missing_packages $missing)" ] || { echo "apt-get failed; see build/apt.log"; return 1; }
}

# Configures (quietly, unless it fails) and builds one flavour, or only the
# targets named after it; ninja shows each step as [done/total].
build_flavour() {
  local preset=$1 folder="$ROOT/build/$1"
  shift
  mkdir -p "$ROOT/build"
  if ! (cd "$ROOT" && cmake --preset "$preset" >"$ROOT/build/configure-$preset.log" 2>&1); then
    cat "$ROOT/build/configure-$preset.log"
    echo "Configuring the $preset flavour failed"
    return 1
  fi
  step "Building the $preset flavour${*:+: $*}"
  cmake --build "$folder" -j "$JOBS" ${*:+--target "$@"}
}

# build_native [TARGET...]
build_native() {
  install_packages "${NATIVE_PACKAGES[@]}"
  build_flavour native "$@"
}

# The README pictures' build: the stand-in and the module only, with one
# fixed build date (1 January 2026; the compiler takes __DATE__ from it too),
# so that the About panel's date does not change the pictures.
PICTURES_BUILD="$ROOT/build/pictures"
build_pictures() {
  install_packages "${NATIVE_PACKAGES[@]}"
  step "Building the module with the fixed date in $PICTURES_BUILD"
  (export SOURCE_DATE_EPOCH=1767225600
   cmake -S "$ROOT" -B "$PICTURES_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVACUIZE_TESTS=OFF >/dev/null &&
     cmake --build "$PICTURES_BUILD" -j "$JOBS" --target standin vacuize_module)
}

# The libFuzzer targets, built with clang and the sanitizers.
FUZZ_BUILD="$ROOT/build/fuzz"
FUZZ_TARGETS=(scenario_loader run scene_reader object_counter convert restore)
build_fuzz() {
  install_packages "${NATIVE_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
  step "Building the fuzzing targets with clang in $FUZZ_BUILD"
  cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVACUIZE_SANITIZE=ON -DVACUIZE_FUZZ=ON -DVACUIZE_TESTS=OFF >/dev/null
  cmake --build "$FUZZ_BUILD" -j "$JOBS" --target "${FUZZ_TARGETS[@]/#/fuzz_}"
}

# The release builds that the package tests compare: the Linux release
# (the converter, the module and the notices) twice with the same settings,
# in two differently named folders, and what the ZIP takes from the 64-bit
# Windows build once more, in a folder of another name than build/windows64.
LINUX_RELEASES=("$ROOT/build/linux-release" "$ROOT/build/linux-release-again")
WINDOWS64_AGAIN="$ROOT/build/windows64-release-again"
RELEASE_TARGETS=(vacuize vacuize_module release_notices)
build_releases() {
  install_packages "${NATIVE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
  local folder
  for folder in "${LINUX_RELEASES[@]}"; do
    step "Building the Linux release in $folder"
    cmake -S "$ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVACUIZE_LINUX_RELEASE=ON -DVACUIZE_TESTS=OFF \
      >/dev/null
    cmake --build "$folder" -j "$JOBS" --target "${RELEASE_TARGETS[@]}"
  done
  step "Building the 64-bit Windows release again in $WINDOWS64_AGAIN"
  cmake -S "$ROOT" -B "$WINDOWS64_AGAIN" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVACUIZE_TESTS=OFF >/dev/null
  cmake --build "$WINDOWS64_AGAIN" -j "$JOBS" --target "${RELEASE_TARGETS[@]}"
}

# Both Windows flavours: the 32-bit one (windows) and the 64-bit one (windows64).
build_windows() {
  install_packages "${WINDOWS_PACKAGES[@]}"
  build_flavour windows
  build_flavour windows64
}
