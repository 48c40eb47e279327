# Sourced by `./test --arm64`, after tools/setup.sh: installs what the arm64 cross build needs
# when any of it is missing. Debian's aarch64 cross compiler, qemu's user-mode emulator, and
# the arm64 builds of the game's libraries installed beside the native ones (multiarch), with
# Mesa's drivers for the offscreen renderer and the arm64 Java VM for the JNI tests.
#
# Multiarch installs a library's arm64 and native builds only at the same version, so apt may
# bring the native one up to date too; it must never remove a native package for it (that
# would break the native build), so the install is tried first and refused if it would.

game_arm64_packages=(
  g++-aarch64-linux-gnu qemu-user
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-ttf-dev:arm64
  libpugixml-dev:arm64 libsqlite3-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libbenchmark-dev:arm64 libgl1-mesa-dri:arm64 libegl-mesa0:arm64
  openjdk-17-jre-headless:arm64
)

# SDL2_mixer's MIDI support wants one of two JACK libraries; the arm64 one must be the one the
# native build has, or apt would trade the native one away.
game_arm64_add_native_choices() {
  local package
  for package in libjack-dev libjack-jackd2-dev; do
    if dpkg-query -W -f='${Status}' "$package:amd64" 2>/dev/null | grep -q "install ok installed"; then
      game_arm64_packages+=("$package:arm64")
    fi
  done
}

game_arm64_install_packages() {
  local missing=()
  local package
  for package in "${game_arm64_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  echo "setup-arm64: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64
  fi
  "${sudo[@]}" apt-get update -q
  local removed
  removed=$(apt-get install -s -q --no-install-recommends "${missing[@]}" | sed -n 's/^Remv //p')
  if [ -n "$removed" ]; then
    echo "setup-arm64: installing the arm64 packages would remove these native ones:" >&2
    echo "$removed" >&2
    echo "setup-arm64: nothing installed; the native build is left as it is" >&2
    return 1
  fi
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

game_arm64_add_native_choices
game_arm64_install_packages
