#pragma once

// What an autoplay run plays: a comma-separated list of building categories with their views
// and mini-games with their vehicles.
//
//   house, playground, bridge      every view of the category; with ":VIEWS" some of them:
//                                  "house:1-4", "bridge:7", "playground:all"
//   jigsaw, wash, fuel             every vehicle the mini-game has (the jigsaw 1-16, the
//                                  truck wash the even ones, the fuel station the odd ones);
//                                  with ":VEHICLES" some: "wash:all", "fuel:3,9"
//   all                            all of the above, categories first
//
// A number after a comma continues the list of the item before it ("fuel:3,9"). Items are
// played in the order given.

#include <string>
#include <vector>

enum class PlanActivity { House, Playground, Bridge, Jigsaw, Wash, Fuel };

struct PlanItem {
    PlanActivity activity;
    int number; // the view of a category, the vehicle of a mini-game
    bool operator==(const PlanItem&) const = default;
};

// Reads a plan; false with a message in `error` for an unknown name or a number the activity
// does not have.
bool parsePlan(const std::string& text, std::vector<PlanItem>& items, std::string& error);

// "house", "wash": how plans and reports name an activity.
const char* activityName(PlanActivity activity);
// "house 3", "wash 12": how reports name an item.
std::string itemName(const PlanItem& item);

bool isCategory(PlanActivity activity);
// The game's number of a building category (1 house, 2 playground, 3 bridge), 0 for a
// mini-game.
int categoryNumber(PlanActivity activity);
