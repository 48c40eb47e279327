package com.devuduvid.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * How the desktop host behaves, from its command line. By default it is an offline device:
 * no banner, no ads, no consent step. The switches below make it an online device for
 * trying the game's online paths; every other argument is the game's and is handed to it
 * untouched, in order.
 */
final class HostSettings {
    static final String USAGE = String.join("\n",
        "usage: java -Djava.library.path=DIR -jar devuduvid-host.jar [switches] [game arguments]",
        "  --online               the device is online (default: offline)",
        "  --consent-after S      online: the consent step is answered S seconds after the host",
        "                         starts its services (default 0)",
        "  --decline-consent      online: the family declines consent (ads stay non-personalised)",
        "  --ad-loaded-after S    online: the first ad has loaded S seconds after the host starts",
        "                         its services (default 0)",
        "  --banner-height N      online: a shown banner is N design points high (default 0)",
        "  --reward-after S       online: a rewarded ad pays its reward S seconds after it shows,",
        "                         from a host thread (default: never, the ad is closed early)",
        "  (with the game's --headless, these seconds are the game's own, not the clock's)");

    final boolean online;
    final double consentAfterSeconds;
    final boolean consentDeclined;
    final double adLoadedAfterSeconds;
    final int bannerHeight;
    /** Negative: no reward is ever paid. */
    final double rewardAfterSeconds;
    final List<String> gameArguments;

    private HostSettings(boolean online, double consentAfterSeconds, boolean consentDeclined,
                         double adLoadedAfterSeconds, int bannerHeight, double rewardAfterSeconds,
                         List<String> gameArguments) {
        this.online = online;
        this.consentAfterSeconds = consentAfterSeconds;
        this.consentDeclined = consentDeclined;
        this.adLoadedAfterSeconds = adLoadedAfterSeconds;
        this.bannerHeight = bannerHeight;
        this.rewardAfterSeconds = rewardAfterSeconds;
        this.gameArguments = Collections.unmodifiableList(gameArguments);
    }

    /** Reads the host's switches; throws IllegalArgumentException on a bad or missing value. */
    static HostSettings parse(String[] args) {
        boolean online = false;
        double consentAfter = 0;
        boolean declined = false;
        double adLoadedAfter = 0;
        int bannerHeight = 0;
        double rewardAfter = -1;
        List<String> game = new ArrayList<>();
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--online" -> online = true;
                case "--decline-consent" -> declined = true;
                case "--consent-after" -> consentAfter = seconds(args, ++i);
                case "--ad-loaded-after" -> adLoadedAfter = seconds(args, ++i);
                case "--reward-after" -> rewardAfter = seconds(args, ++i);
                case "--banner-height" -> bannerHeight = points(args, ++i);
                default -> game.add(args[i]);
            }
        }
        return new HostSettings(online, consentAfter, declined, adLoadedAfter, bannerHeight,
                                rewardAfter, game);
    }

    /** One line for the log: what kind of device the host plays. */
    String describe() {
        if (!online)
            return "offline: no banner, no ads, no consent step";
        return String.format("online: consent %s after %s s, ad loaded after %s s, banner %d "
                                 + "points, %s",
                             consentDeclined ? "declined" : "given", consentAfterSeconds,
                             adLoadedAfterSeconds, bannerHeight,
                             rewardAfterSeconds < 0 ? "no reward"
                                                    : "reward after " + rewardAfterSeconds + " s");
    }

    private static String value(String[] args, int index) {
        if (index >= args.length)
            throw new IllegalArgumentException(args[index - 1] + " needs a value");
        return args[index];
    }

    private static double seconds(String[] args, int index) {
        String text = value(args, index);
        double seconds;
        try {
            seconds = Double.parseDouble(text);
        } catch (NumberFormatException e) {
            seconds = Double.NaN;
        }
        if (!(seconds >= 0) || Double.isInfinite(seconds))
            throw new IllegalArgumentException(args[index - 1] + " needs seconds, not " + text);
        return seconds;
    }

    private static int points(String[] args, int index) {
        String text = value(args, index);
        int points;
        try {
            points = Integer.parseInt(text);
        } catch (NumberFormatException e) {
            points = -1;
        }
        if (points < 0)
            throw new IllegalArgumentException(args[index - 1] + " needs design points, not "
                                               + text);
        return points;
    }
}
