// The game as the host starts it, without a JVM: the autoplay and monkey runs of the test
// suite use it, so they run under the sanitizers too. Host calls find no host and get their
// neutral answers, as in an offline run.

#include "game/host/HostStart.h"

int main(int argc, char** argv) {
    return startGameFromHost(std::vector<std::string>(argv + 1, argv + argc));
}
