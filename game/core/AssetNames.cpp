/*
 * Fills a printf pattern with one or two ints, which its placeholders must match; longer results
 * are cut to 127 characters.
 */
#include "game/core/AssetNames.h"

#include <cstdio>

std::string assetName(const char* pattern, int number) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

std::string assetName(const char* pattern, int first, int second) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, first, second);
    return name;
}
