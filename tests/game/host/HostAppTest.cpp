// The real desktop host (its jar, on the Java 17 VM with -Xcheck:jni) running a stand-in
// game library: the host's call log, its switches, and the arguments and status it passes.

#include "tests/support/CommandOutput.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The status starts at -1, a value none of the tests expect, so a run that never fills it in
// cannot pass as a normal exit.
struct HostRun {
    int status = -1;
    std::string output;           // standard output and error, as printed
    std::vector<std::string> log; // the lines of the host and of the game
};

// Runs the host to its end through the shell and sorts its output. The paths stand in single
// quotes so that spaces in them survive, while HOST_ENVIRONMENT and the arguments stay unquoted so
// that the shell splits them into words. Because of 2>&1 the VM's warnings land in the same text
// as the host's lines, where the tests search for them.
HostRun runHost(const std::string& arguments) {
    std::string command = std::string(HOST_ENVIRONMENT) + " '" + JAVA_EXECUTABLE +
                          "' -Xcheck:jni '-Djava.library.path=" + TEST_GAME_DIR + "' -jar '" +
                          HOST_JAR + "' " + arguments + " 2>&1";
    const testing_support::CommandOutput ran = testing_support::runCommand(command);
    HostRun run;
    run.status = ran.status;
    run.output = ran.output;
    size_t start = 0;
    while (start < run.output.size()) {
        // On a last line without a newline, end is npos and substr cuts at the end of the text.
        // For "a\nb" the starts are 0, 2 and then 3, the size, which ends the loop.
        size_t end = run.output.find('\n', start);
        std::string line = run.output.substr(start, end - start);
        // rfind from position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("host: ", 0) == 0 || line.rfind("game: ", 0) == 0)
            run.log.push_back(line);
        start = end == std::string::npos ? run.output.size() : end + 1;
    }
    return run;
}

// Whether the lines appear in the log in this order (other lines may come between).
bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& lines) {
    // Index of the next line still to be found. Each log line can satisfy only one expected line,
    // so a line listed twice must be logged twice: with A, A expected, the log A, B, A moves next
    // from 0 to 1 to 2.
    size_t next = 0;
    for (const std::string& line : log)
        if (next < lines.size() && line == lines[next])
            ++next;
    return next == lines.size();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The whole log is compared, so an extra, missing or moved call fails. That works because offline
// both of the game's waits end at their first poll. The game asks for the connection again after
// the rewarded ad, yet that answer is expected in the log only once.
TEST(HostAppTest, OfflineHostLetsTheFirstScreenThroughAtOnceAndShowsNoAds) {
    HostRun run = runHost("--headless --seed 7");

    EXPECT_EQ(run.status, 0) << run.output;
    // A JNI misuse found by -Xcheck:jni is printed as a warning and need not change the exit
    // status, so it has to be looked for in the text.
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    const std::vector<std::string> expected = {
        "host: offline: no banner, no ads, no consent step",
        "game: arguments --headless --seed 7",
        "host: CallinitializeGameData",
        "host: to game: getvalueFB(offline), getvalueAdmob(offline)",
        "host: CheckConsent -> \"\"",
        "host: isConnectedToInternet -> false",
        "host: isAdLoader -> true",
        "game: consent 0, may go on 1, ad loaded 1",
        "host: HideBanner_Ad",
        "host: HideBox_Ad",
        "host: CallShowBannerAd",
        "game: view scale 1.000",
        "host: HideBanner_Ad",
        "host: BoxAD_Call",
        "host: HideBox_Ad",
        "host: LoadAds",
        "host: CallAdmobAdsNative",
        "host: RewardAdLoad",
        "host: CallRewardAdsNative",
        "game: item unlocked 0",
        "host: the game ended with status 0",
    };
    EXPECT_EQ(run.log, expected) << run.output;
}

TEST(HostAppTest, OnlineHostAnswersConsentAdsBannerAndRewardOnItsSchedule) {
    HostRun run = runHost("--online --consent-after 0.3 --ad-loaded-after 0.6 --banner-height 96 "
                          "--reward-after 0.2 --exit-status 3");

    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    EXPECT_TRUE(inOrder(run.log,
                        {
                            "game: arguments --exit-status 3",
                            "host: CallinitializeGameData",
                            "host: to game: getvalueFB(online), getvalueAdmob(online)",
                            "host: CheckConsent -> \"\"",
                            "host: isConnectedToInternet -> true",
                            "host: CheckConsent -> YES",
                            "host: isAdLoader -> false",
                            "host: isAdLoader -> true",
                            "game: consent 1, may go on 1, ad loaded 1",
                            "host: AppOpen_load",
                            "host: AppOpen_load_1",
                            "host: CallShowBannerAd",
                            "host: getAdMobBannerHeight -> 96",
                            "game: view scale 0.875",
                            "host: CallRewardAdsNative",
                            "host: reward earned, to game: nativeOnReawardEarned(unlock_item, 1)",
                            "game: item unlocked 1",
                            "host: the game ended with status 3",
                        }))
        << joined(run.log);
    // Searched in the whole output, since run.log keeps only lines that begin with one of the two
    // prefixes.
    EXPECT_NE(run.output.find("is connected: 1"), std::string::npos) << run.output;
}

// A family that declines consent still gets past the first screen; the host then shows
// non-personalised ads.
TEST(HostAppTest, DeclinedConsentStillLetsTheChildPlay) {
    HostRun run = runHost("--online --decline-consent --consent-after 0.2 --reward-after 0");

    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    EXPECT_TRUE(inOrder(run.log,
                        {
                            "host: CheckConsent -> \"\"",
                            "host: CheckConsent -> YES (declined: non-personalised ads)",
                            "game: consent 1, may go on 1, ad loaded 1",
                        }))
        << joined(run.log);
}

TEST(HostAppTest, BadSwitchValueStopsTheHostBeforeTheGame) {
    HostRun run = runHost("--banner-height tall");

    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--banner-height needs design points, not tall"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    // No line from the game may appear, which shows that the bad value was refused before the
    // game's start function ran.
    EXPECT_EQ(run.output.find("game: "), std::string::npos) << run.output;
}

// Headless, the game runs about 100 times faster than the clock, and the host's timed answers
// follow the game's time: 30 s of consent step pass in a third of a real second.
TEST(HostAppTest, HeadlessHostTimesItsAnswersInGameTime) {
    // At 100 times the clock these delays take about 0.3, 0.4 and 0.5 real seconds. The game's
    // waits count real time, at most 5 s each for consent and ad, so a host timing its answers by
    // the real clock would miss them and the expected lines would not appear.
    HostRun run = runHost("--online --consent-after 30 --ad-loaded-after 40 --reward-after 50 "
                          "--headless");

    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(inOrder(run.log,
                        {
                            "host: CheckConsent -> YES",
                            "host: isAdLoader -> true",
                            "game: consent 1, may go on 1, ad loaded 1",
                            "game: item unlocked 1",
                        }))
        << joined(run.log);
}

// SIGTERM (log-out), SIGINT (Ctrl+C) and SIGHUP (the terminal closing) while the game runs:
// the host asks the game to stop, waits for it, and exits 0.
TEST(HostAppTest, SignalsStopTheGameBeforeTheProcessExits) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        const pid_t host = fork();
        ASSERT_GE(host, 0);
        if (host == 0) {
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(output[0]);
            // exec replaces the shell with env, which in turn becomes the Java VM, so the forked
            // process id stays that of the host: kill reaches the VM itself and waitpid reads its
            // status. env is there because exec would take a leading NAME=value for the program to
            // run.
            const std::string command = std::string("exec env ") + HOST_ENVIRONMENT + " '" +
                                        JAVA_EXECUTABLE +
                                        "' -Xcheck:jni '-Djava.library.path=" + TEST_GAME_DIR +
                                        "' -jar '" + HOST_JAR + "' --wait-for-stop";
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without flushing the stdio buffers
            // copied from the test process or running its exit handlers.
            _exit(127);
        }
        // The parent's copy of the write end must go, or fgets would never see the end of the
        // output after the host exits.
        close(output[1]);
        FILE* lines = fdopen(output[0], "r");
        std::string text;
        char buffer[4096];
        bool signalled = false;
        while (std::fgets(buffer, sizeof buffer, lines) != nullptr) {
            text += buffer;
            // The signal waits for this line so that it arrives while the game is in its 20 s
            // wait, and it is sent once. Searching the collected text also finds a line that fgets
            // delivered in pieces. Reading then goes on until the host closes its output.
            if (!signalled && text.find("game: waiting for a stop") != std::string::npos) {
                kill(host, signal);
                signalled = true;
            }
        }
        fclose(lines);
        int status = 0;
        waitpid(host, &status, 0);
        EXPECT_TRUE(signalled) << text;
        // False when the signal itself killed the process; WEXITSTATUS has a meaning only after
        // this holds.
        ASSERT_TRUE(WIFEXITED(status)) << text;
        // A Java VM that ends on SIGTERM by its default handling reports 143 (128 + 15), so 0
        // shows that the host chose its own way out.
        EXPECT_EQ(WEXITSTATUS(status), 0) << text;
        const std::string order[] = {"host: asked to end; stopping the game",
                                     "game: stop requested", "game: stopped",
                                     "host: the game has stopped"};
        size_t at = 0;
        for (const std::string& line : order) {
            // Each search begins where the previous line was found, which enforces the order.
            // After a miss, at is npos and every later search fails too, so the first failure
            // reported names the line to look at.
            at = text.find(line, at);
            EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        }
    }
}

} // namespace
