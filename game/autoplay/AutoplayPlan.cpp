/*
 * Turns the text of a plan into a flat list of items, and names those items for reports. One table
 * row per activity holds the numbers it accepts, and parsing, checking and naming all read from
 * it. parsePlan splits the text at commas and remembers the last activity, so that a bare number
 * can continue its list; addNumbers expands what follows a colon or such a comma.
 */
#include "game/autoplay/AutoplayPlan.h"

#include <array>
#include <charconv>
#include <sstream>

namespace {

// The valid numbers run from first to last in steps of stride, so the fuel row (1, 15, 2) means 1,
// 3, 5 and so on up to 15. addNumbers also takes a stride of 2 as the sign of a mini-game that has
// only some of the sixteen vehicles.
struct ActivityInfo {
    PlanActivity activity;
    const char* name;
    int first, last, stride;
};

// Views per category (16, 8, 12); the truck wash takes the even vehicles, the fuel station
// the odd ones.
constexpr std::array<ActivityInfo, 6> kActivities = {{
    {PlanActivity::House, "house", 1, 16, 1},
    {PlanActivity::Playground, "playground", 1, 8, 1},
    {PlanActivity::Bridge, "bridge", 1, 12, 1},
    {PlanActivity::Jigsaw, "jigsaw", 1, 16, 1},
    {PlanActivity::Wash, "wash", 2, 16, 2},
    {PlanActivity::Fuel, "fuel", 1, 15, 2},
}};

const ActivityInfo* findActivity(const std::string& name) {
    for (const ActivityInfo& info : kActivities)
        if (name == info.name)
            return &info;
    return nullptr;
}

const ActivityInfo& infoOf(PlanActivity activity) {
    for (const ActivityInfo& info : kActivities)
        if (info.activity == activity)
            return info;
    // No enumerator gets this far, as each has a row; a new activity needs its own row or it would
    // pass for a house.
    return kActivities[0];
}

bool has(const ActivityInfo& info, int n) {
    // For the wash, 6 passes because (6 - 2) % 2 is 0, while 7 leaves 1 and fails.
    return n >= info.first && n <= info.last && (n - info.first) % info.stride == 0;
}

void addAll(const ActivityInfo& info, std::vector<PlanItem>& items) {
    for (int n = info.first; n <= info.last; n += info.stride)
        items.push_back({info.activity, n});
}

bool readNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "3x" is refused, as are an empty text and a number too
    // large for int.
    return error == std::errc() && rest == end;
}

// "7", "1-4" or "all" for one activity.
bool addNumbers(const ActivityInfo& info, const std::string& numbers, std::vector<PlanItem>& items,
                std::string& error) {
    if (numbers == "all") {
        addAll(info, items);
        return true;
    }
    int from = 0, to = 0;
    // A single number becomes a range of one through the comma expression. "-3" splits into an
    // empty text and "3" and so fails, and "4-1" is refused because it runs backwards.
    const size_t dash = numbers.find('-');
    const bool ok = dash == std::string::npos ? readNumber(numbers, from) && (to = from, true)
                                              : readNumber(numbers.substr(0, dash), from) &&
                                                    readNumber(numbers.substr(dash + 1), to);
    if (!ok || from > to) {
        error = "\"" + numbers + "\" is not a number, a range or all";
        return false;
    }
    for (int n = from; n <= to; ++n) {
        // A range of vehicles may take in those the mini-game lacks (wash:1-16 is the even
        // ones), but not numbers beyond the sixteen vehicles or the category's views.
        if (has(info, n)) {
            // Items go in as the range is walked, so house:15-18 has already added 15 and 16 when
            // 17 fails. A huge upper bound does no harm to the loop, which stops at the first
            // number past the limit.
            items.push_back({info.activity, n});
        } else if (from == to || n < 1 || n > (info.stride == 2 ? 16 : info.last)) {
            error = std::string(info.name) + " has no " + std::to_string(n);
            return false;
        }
    }
    return true;
}

} // namespace

bool parsePlan(const std::string& text, std::vector<PlanItem>& items, std::string& error) {
    items.clear();
    std::stringstream tokens(text);
    std::string token;
    const ActivityInfo* current = nullptr;
    while (std::getline(tokens, token, ',')) {
        if (token == "all") {
            for (const ActivityInfo& info : kActivities)
                addAll(info, items);
            // After "all" there is no single activity to continue, so "all,3" is an error.
            current = nullptr;
            continue;
        }
        // In "fuel:3,9" the second token is "9", which goes to the fuel row still held in current.
        // Ranges such as "9-13" may continue a list too. Repeated numbers are kept and played
        // again.
        if (!token.empty() && token[0] >= '0' && token[0] <= '9') {
            if (!current) {
                error = "\"" + token + "\" follows no activity";
                return false;
            }
            if (!addNumbers(*current, token, items, error))
                return false;
            continue;
        }
        const size_t colon = token.find(':');
        current = findActivity(token.substr(0, colon));
        if (!current) {
            error = "unknown activity \"" + token.substr(0, colon) + "\"";
            return false;
        }
        if (colon == std::string::npos)
            addAll(*current, items);
        else if (!addNumbers(*current, token.substr(colon + 1), items, error))
            return false;
    }
    // An empty text yields no tokens, so it is caught here and not in the loop.
    if (items.empty()) {
        error = "the plan names nothing to play";
        return false;
    }
    return true;
}

const char* activityName(PlanActivity activity) {
    return infoOf(activity).name;
}

std::string itemName(const PlanItem& item) {
    return std::string(activityName(item.activity)) + " " + std::to_string(item.number);
}

// These must be the same activities that categoryNumber gives a non-zero number.
bool isCategory(PlanActivity activity) {
    return activity == PlanActivity::House || activity == PlanActivity::Playground ||
           activity == PlanActivity::Bridge;
}

int categoryNumber(PlanActivity activity) {
    switch (activity) {
    case PlanActivity::House:
        return 1;
    case PlanActivity::Playground:
        return 2;
    case PlanActivity::Bridge:
        return 3;
    default:
        return 0;
    }
}
