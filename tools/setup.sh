# Sourced by ./test and ./play: installs the Debian packages the build needs when any is
# missing, and pins the Java 17 JDK for CMake's JNI look-up.

game_packages=(
  cmake ninja-build g++ clang clang-format pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev
  libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpugixml-dev libsqlite3-dev openjdk-17-jdk-headless
  espeak-ng sox libsox-fmt-mp3 lame librsvg2-bin fonts-liberation2
  xvfb xauth libgl1-mesa-dri libegl-mesa0
)

game_install_packages() {
  local missing=()
  local package
  for package in "${game_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "setup: installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

game_install_packages
JAVA_HOME="/usr/lib/jvm/java-17-openjdk-$(dpkg --print-architecture)"
export JAVA_HOME
