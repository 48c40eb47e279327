# Cross build for 64-bit ARM Linux (aarch64), the processor of the tablets the game is made
# for, with Debian's cross compiler and the arm64 builds of the game's libraries installed
# beside the native ones (multiarch: tools/setup-arm64.sh installs both). The programs it
# builds run on this machine under qemu's user-mode emulator, so CTest runs the tests as it
# does natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch puts the arm64 libraries and their CMake packages in /usr/lib/aarch64-linux-gnu of
# this machine's own root, beside the native ones, so there is no separate sysroot: CMake
# looks for libraries, headers and packages under /usr with the architecture folder above,
# and the build's helper programs (python3, rsvg-convert, sox, javac) are the native ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config (used by some of SDL's CMake packages) reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# The arm64 loader and libraries are where the programs expect them (/lib/ld-linux-aarch64.so.1,
# /usr/lib/aarch64-linux-gnu), so qemu needs no library prefix.
find_program(GAME_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GAME_QEMU_AARCH64}")

# The game reaches its Java host over JNI: the JDK's headers are the same on every Linux
# processor (the native JDK's serve), but the tests that embed a Java VM link the arm64 VM,
# the one Debian's openjdk-17-jre-headless:arm64 installs.
set(JAVA_JVM_LIBRARY "/usr/lib/jvm/java-17-openjdk-arm64/lib/server/libjvm.so"
    CACHE FILEPATH "The arm64 Java VM the JNI tests embed")
