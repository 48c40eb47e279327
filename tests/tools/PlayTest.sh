#!/usr/bin/env bash
# ./play as a person runs it, in a scratch copy of the repository whose tools are stand-ins:
# cmake, dpkg-query, apt-get and sudo only write down how they were called and answer as the
# case needs, and the vehicle gallery (`./play --gallery`) is what the build starts. Each case
# checks what ./play says, which tools it calls, and its exit status.
#
#   PlayTest.sh SOURCE_DIR CASE
set -euo pipefail

source_dir=$1
case_name=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
repo=$scratch/repo
bin=$scratch/bin
mkdir -p "$repo/tools" "$bin"
cp "$source_dir/play" "$repo/play"
cp "$source_dir/tools/setup.sh" "$repo/tools/setup.sh"
echo '{}' >"$repo/CMakePresets.json"

# cmake: configuring writes build.ninja (or fails with FAKE_CONFIGURE=fail); building prints
# what Ninja would for FAKE_BUILD = work (three steps), nothing (the folder check only) or
# fail, and makes the gallery the build makes.
cat >"$bin/cmake" <<'EOF'
#!/usr/bin/env bash
echo "cmake $*" >>"$CALLS"
if [ "$1" = "--preset" ]; then
  if [ "${FAKE_CONFIGURE:-}" = fail ]; then
    echo "CMake Error: the presets are broken"
    exit 1
  fi
  mkdir -p build/release
  touch build/release/build.ninja
  echo "-- Build files have been written to: build/release"
  exit 0
fi
mkdir -p build/release/tools/gallery
printf '#!/bin/sh\necho "gallery $*"\n' >build/release/tools/gallery/gallery
chmod +x build/release/tools/gallery/gallery
echo "[0/1] Re-checking globbed directories..."
case "${FAKE_BUILD:-nothing}" in
  work)
    echo "[1/3] Building CXX object game/core/Progress.cpp.o"
    echo "[2/3] Drawing SubLevelScreen_L1_1.png"
    echo "[3/3] Making tap button.mp3"
    ;;
  fail)
    echo "[1/2] Building CXX object game/core/Progress.cpp.o"
    echo "FAILED: game/core/Progress.cpp.o"
    echo "Progress.cpp:1: error: the compiler says no"
    exit 1
    ;;
  *) echo "ninja: no work to do." ;;
esac
EOF

# dpkg-query answers "installed" for every package except those in FAKE_MISSING.
cat >"$bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "dpkg-query $*" >>"$CALLS"
status=0
for package in "$@"; do
  case $package in -*) continue ;; esac
  if [[ " ${FAKE_MISSING:-} " == *" $package "* ]]; then
    echo "dpkg-query: no packages found matching $package" >&2
    status=1
  else
    printf 'install ok installed\t%s\n' "$package"
  fi
done
exit $status
EOF

cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $*" >>"$CALLS"
EOF
cat >"$bin/sudo" <<'EOF'
#!/usr/bin/env bash
exec "$@"
EOF
chmod +x "$bin"/*

export PATH="$bin:$PATH"
export CALLS=$scratch/calls
output=$scratch/output
failures=0

# Runs ./play --gallery in the scratch repository; its output goes to $output, its status
# to $status, the tools it called to $CALLS.
status=0
play() {
  : >"$CALLS"
  status=0
  (cd "$repo" && ./play --gallery pictures) >"$output" 2>&1 </dev/null || status=$?
}

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- what ./play said:"
  cat "$output"
  echo "--- what it called:"
  cat "$CALLS"
  failures=$((failures + 1))
}
says() { grep -qxF -- "$1" "$output" || fail "it did not say \"$1\""; }
says_nothing_but() {
  [ "$(cat "$output")" = "$1" ] || fail "it said more than \"$1\""
}
called() { grep -qF -- "$1" "$CALLS" || fail "it did not call \"$1\""; }
not_called() { ! grep -qF -- "$1" "$CALLS" || fail "it called \"$1\""; }
exits() { [ "$status" -eq "$1" ] || fail "it ended with status $status, not $1"; }

case $case_name in
  FirstRunConfiguresBuildsAndSaysSo)
    FAKE_BUILD=work play
    exits 0
    says "play: preparing the build"
    says "play: building, step 1 of 3 (30%)"
    says "play: built, starting the game"
    says "gallery pictures"
    called "cmake --preset release"
    called "cmake --build --preset release"
    not_called "apt-get"
    ;;
  NothingToBuildStartsAtOnceAndSaysNothing)
    FAKE_BUILD=work play
    FAKE_BUILD=nothing play
    exits 0
    says_nothing_but "gallery pictures"
    not_called "cmake --preset"
    called "cmake --build --preset release"
    ;;
  ChangedPresetsAreConfiguredAgain)
    FAKE_BUILD=work play
    echo '{"version": 6}' >"$repo/CMakePresets.json"
    play
    exits 0
    says_nothing_but "gallery pictures"
    called "cmake --preset release"
    play
    not_called "cmake --preset"
    ;;
  FailedConfigureShowsItsLogAndIsTriedAgain)
    FAKE_CONFIGURE=fail play
    exits 1
    says "CMake Error: the presets are broken"
    says "play: the build failed (whole log: build/play-build.log)"
    not_called "cmake --build"
    play
    exits 0
    called "cmake --preset release"
    ;;
  FailedBuildShowsTheEndOfItsLog)
    FAKE_BUILD=fail play
    exits 1
    says "Progress.cpp:1: error: the compiler says no"
    says "play: the build failed (whole log: build/play-build.log)"
    ;;
  MissingPackagesAreInstalledInOneGo)
    FAKE_MISSING="sox xvfb" play
    exits 0
    says "setup: installing the packages the game needs (2 missing; a minute or two)"
    called "apt-get update -q"
    called "apt-get install -y -q --no-install-recommends sox xvfb"
    [ "$(grep -c '^dpkg-query' "$CALLS")" -eq 1 ] || fail "dpkg was asked more than once"
    ;;
  *)
    echo "no case $case_name"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
