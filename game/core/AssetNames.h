#pragma once

// Numbered asset names. The game writes every numbered name as one printf pattern
// ("SubLevelScreen_L1_%d.png"), so the asset pack's manifest check can see which files the
// game asks for.

#include <string>

std::string assetName(const char* pattern, int number);
std::string assetName(const char* pattern, int first, int second);
