# Sourced by ./test and ./play: installs the Debian packages the build needs when any is
# missing, and pins the Java 17 JDK for CMake's JNI look-up. With GAME_SETUP_LOG set, the
# installer's own output goes to that file and only its last lines show when it fails.

game_packages=(
  cmake ninja-build g++ clang clang-format pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev
  libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpugixml-dev libsqlite3-dev openjdk-17-jdk-headless
  festival festvox-us-slt-hts espeak-ng sox libsox-fmt-mp3 lame librsvg2-bin fonts-liberation2
  xvfb xauth libgl1-mesa-dri libegl-mesa0
)

# The packages of the list that are not installed, one a line. One question to dpkg for the
# whole list: asking package by package cost a third of a second on every ./play.
game_missing_packages() {
  local -A installed=()
  local status package
  while IFS=$'\t' read -r status package; do
    if [ "$status" = "install ok installed" ]; then
      installed[$package]=1
    fi
  done < <(dpkg-query -W -f='${Status}\t${Package}\n' "${game_packages[@]}" 2>/dev/null)
  for package in "${game_packages[@]}"; do
    if [ -z "${installed[$package]:-}" ]; then
      echo "$package"
    fi
  done
}

game_install_packages() {
  local missing=()
  mapfile -t missing < <(game_missing_packages)
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${GAME_SETUP_LOG:-}" ]; then
    echo "setup: installing ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
    return
  fi
  echo "setup: installing the packages the game needs (${#missing[@]} missing; a minute or two)"
  mkdir -p "$(dirname "$GAME_SETUP_LOG")"
  if ! { "${sudo[@]}" apt-get update -q &&
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
    >"$GAME_SETUP_LOG" 2>&1 </dev/null; then
    tail -20 "$GAME_SETUP_LOG" >&2
    echo "setup: installing ${missing[*]} failed (whole log: $GAME_SETUP_LOG)" >&2
    return 1
  fi
}

game_install_packages
JAVA_HOME="/usr/lib/jvm/java-17-openjdk-$(dpkg --print-architecture)"
export JAVA_HOME
