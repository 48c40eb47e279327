package com.devuduvid.game;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * The desktop host of the game: loads libgame, starts it, and answers the game's host calls
 * as a phone's host activity would, without an advertising network. It prints one line per
 * call it receives ("host: CallShowBannerAd"), so a person sees which ads would show when.
 * The game polls its questions (connectivity and banner height every frame, consent and ad
 * loading every tick of the first screen), so a question's line is printed when it is first
 * asked and again whenever its answer changes, not on every poll.
 *
 * <p>The host's services start when the game calls CallinitializeGameData; the consent step,
 * the first ad load and the rewarded ad's reward are timed from then (see HostSettings), in
 * real time in a window and in the game's own time headless, where the game runs about 100
 * times faster than the clock.
 *
 * <p>SIGTERM, SIGINT and SIGHUP (a log-out, Ctrl+C in the terminal) end the game cleanly: the
 * JVM's shutdown hook asks the game to stop, waits until its loop has ended and its store is
 * closed, and the process exits 0. Exiting under the running loop would destroy the library's
 * static objects while the loop still uses them.
 */
public final class HostActivity {
    private static final String REWARD_TYPE = "unlock_item";
    /** How long a stop waits for the game's loop to end before it gives up. */
    private static final long STOP_WAIT_SECONDS = 20;

    private static volatile HostSettings settings;
    private static volatile long servicesStartedNanos;
    private static volatile boolean headless;
    /** Set once the game library is loaded and about to run. */
    private static volatile boolean gameStarted;
    private static volatile boolean servicesStarted;
    private static volatile boolean bannerShown;
    private static volatile String reward = "";

    private static final Object logLock = new Object();
    private static final Map<String, Object> lastAnswers = new HashMap<>();

    /** The advertising network's thread: the reward arrives on it, as on a phone. */
    private static final ScheduledExecutorService adNetwork =
        Executors.newSingleThreadScheduledExecutor(task -> {
            Thread thread = new Thread(task, "host-ads");
            thread.setDaemon(true);
            return thread;
        });

    private HostActivity() {}

    // --- the game's library --------------------------------------------------------------

    /** Runs the game to its end on this thread with the game's arguments; its exit status. */
    static native int nativeRun(String[] args);

    /** The host's Facebook set-up, handed to the game (which ignores it). */
    static native void getvalueFB(String value);

    /** The host's AdMob set-up, handed to the game (which ignores it). */
    static native void getvalueAdmob(String value);

    /** A rewarded ad paid its reward; called from the advertising network's thread. */
    static native void nativeOnReawardEarned(String rewardType, int amount);

    /** Asks the game to end its loop; nativeRun then returns. Any thread. */
    static native void nativeRequestStop();

    /** The game time the game has stepped so far, in seconds. Any thread. */
    static native double nativeGameSeconds();

    public static void main(String[] args) {
        CountDownLatch gameEnded = new CountDownLatch(1);
        Runtime.getRuntime().addShutdownHook(new Thread(() -> stopTheGame(gameEnded), "host-stop"));
        try {
            settings = HostSettings.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("host: " + e.getMessage());
            System.err.println(HostSettings.USAGE);
            exit(gameEnded, 2);
            return;
        }
        log("host: " + settings.describe());
        try {
            System.loadLibrary("game");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("host: cannot load the game library from java.library.path="
                               + System.getProperty("java.library.path") + ": " + e.getMessage());
            exit(gameEnded, 1);
            return;
        }
        headless = settings.gameArguments.contains("--headless");
        gameStarted = true;
        int status = nativeRun(settings.gameArguments.toArray(new String[0]));
        log("host: the game ended with status " + status);
        exit(gameEnded, status);
    }

    /** The host's own exit: the shutdown hook then has nothing to stop. */
    private static void exit(CountDownLatch gameEnded, int status) {
        gameEnded.countDown();
        System.exit(status);
    }

    /**
     * The shutdown hook. When the host exits by itself, there is nothing to do. Otherwise a
     * signal ends the process: the game is asked to stop and the process exits 0 once its loop
     * has ended, before anything of the library is torn down (or at once, before it started).
     */
    private static void stopTheGame(CountDownLatch gameEnded) {
        if (gameEnded.getCount() == 0)
            return;
        if (!gameStarted) {
            log("host: asked to end before the game started");
            Runtime.getRuntime().halt(0);
        }
        log("host: asked to end; stopping the game");
        nativeRequestStop();
        boolean ended = false;
        try {
            ended = gameEnded.await(STOP_WAIT_SECONDS, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        log(ended ? "host: the game has stopped" : "host: the game did not stop in time");
        Runtime.getRuntime().halt(ended ? 0 : 1);
    }

    // --- banner and rectangle ------------------------------------------------------------

    public static void CallShowBannerAd() {
        log("host: CallShowBannerAd");
        bannerShown = true;
    }

    public static void HideBanner_Ad() {
        log("host: HideBanner_Ad");
        bannerShown = false;
    }

    public static void BoxAD_Call() {
        log("host: BoxAD_Call");
    }

    public static void HideBox_Ad() {
        log("host: HideBox_Ad");
    }

    /** The shown banner's height in design points; 0 offline or with no banner shown. */
    public static int getAdMobBannerHeight() {
        int height = settings.online && bannerShown ? settings.bannerHeight : 0;
        logAnswer("getAdMobBannerHeight", height);
        return height;
    }

    // --- interstitial, app-open and rewarded ads -----------------------------------------

    public static void LoadAds() {
        log("host: LoadAds");
    }

    public static void CallAdmobAdsNative() {
        log("host: CallAdmobAdsNative");
    }

    public static void AppOpen_load() {
        log("host: AppOpen_load");
    }

    public static void AppOpen_load_1() {
        log("host: AppOpen_load_1");
    }

    public static void RewardAdLoad() {
        log("host: RewardAdLoad");
    }

    /** Online with --reward-after, the reward is paid that long after the ad shows. */
    public static void CallRewardAdsNative() {
        log("host: CallRewardAdsNative");
        HostSettings current = settings;
        if (!current.online || current.rewardAfterSeconds < 0)
            return;
        Runnable payReward = () -> {
            reward = REWARD_TYPE;
            log("host: reward earned, to game: nativeOnReawardEarned(" + REWARD_TYPE + ", 1)");
            nativeOnReawardEarned(REWARD_TYPE, 1);
        };
        if (!headless) {
            adNetwork.schedule(payReward, nanos(current.rewardAfterSeconds), TimeUnit.NANOSECONDS);
            return;
        }
        // Headless the reward is due after that much game time: the network's thread looks at
        // the game's clock every millisecond (a tenth of a game second at full speed).
        double dueAt = nativeGameSeconds() + current.rewardAfterSeconds;
        adNetwork.schedule(new Runnable() {
            @Override
            public void run() {
                if (nativeGameSeconds() < dueAt)
                    adNetwork.schedule(this, 1, TimeUnit.MILLISECONDS);
                else
                    payReward.run();
            }
        }, 1, TimeUnit.MILLISECONDS);
    }

    /** The type of the last reward paid; empty before any. */
    public static String getreward() {
        String current = reward;
        logAnswer("getreward", current);
        return current;
    }

    /**
     * Whether the first ad-loading attempt has finished, with or without an ad. A real host
     * also answers true after a failed load, so offline, where every load fails at once, this
     * is true as soon as the services have started, and the first screen does not wait for an
     * ad that cannot come.
     */
    public static boolean isAdLoader() {
        HostSettings current = settings;
        boolean finished = servicesStarted
            && (!current.online || elapsedSinceStart() >= nanos(current.adLoadedAfterSeconds));
        logAnswer("isAdLoader", finished);
        return finished;
    }

    // --- consent, services and store -----------------------------------------------------

    /**
     * "YES" once the consent step has been answered, whatever the answer; empty text before
     * (and offline, where no consent step runs). The game waits on its first screen until this
     * says "YES" while the device is online, so a family that declines consent must get "YES"
     * too, or it could never play: a declined consent means the host shows non-personalised
     * ads only.
     */
    public static String CheckConsent() {
        HostSettings current = settings;
        boolean answered = current.online && servicesStarted
            && elapsedSinceStart() >= nanos(current.consentAfterSeconds);
        String answer = answered ? "YES" : "";
        logAnswer("CheckConsent", answered && current.consentDeclined
                                      ? "YES (declined: non-personalised ads)"
                                      : answer);
        return answer;
    }

    /** Starts the host's services; the consent step and the first ad load are timed from here. */
    public static void CallinitializeGameData() {
        log("host: CallinitializeGameData");
        if (!servicesStarted) {
            servicesStartedNanos = now();
            servicesStarted = true;
        }
        String setUp = settings.online ? "online" : "offline";
        log("host: to game: getvalueFB(" + setUp + "), getvalueAdmob(" + setUp + ")");
        getvalueFB(setUp);
        getvalueAdmob(setUp);
    }

    public static void Review_Popup() {
        log("host: Review_Popup");
    }

    public static void popup1() {
        log("host: popup1");
    }

    public static void OpenMoreGame() {
        log("host: OpenMoreGame");
    }

    public static void openRateGame() {
        log("host: openRateGame");
    }

    public static void Screen_View_Name(String name) {
        log("host: Screen_View_Name " + name);
    }

    public static void vibrate(int value) {
        log("host: vibrate " + value);
    }

    // --- the log -------------------------------------------------------------------------

    static HostSettings settings() {
        return settings;
    }

    /**
     * A question's line: printed the first time and whenever its answer changes. The game asks
     * some questions every frame, so an unchanged answer costs nothing: it is kept as given (a
     * small number or a truth value boxes to a shared object) and only a changed one is
     * written out.
     */
    static void logAnswer(String question, Object answer) {
        synchronized (logLock) {
            if (answer.equals(lastAnswers.put(question, answer)))
                return;
            String text = answer.toString();
            log("host: " + question + " -> " + (text.isEmpty() ? "\"\"" : text));
        }
    }

    static void log(String line) {
        synchronized (logLock) {
            System.out.println(line);
            System.out.flush();
        }
    }

    /** The host's clock in nanoseconds: real time in a window, the game's time headless. */
    private static long now() {
        return headless ? nanos(nativeGameSeconds()) : System.nanoTime();
    }

    private static long elapsedSinceStart() {
        return now() - servicesStartedNanos;
    }

    private static long nanos(double seconds) {
        return (long) (seconds * 1e9);
    }
}
