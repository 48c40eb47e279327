#pragma once

// The child's progress: the only data that outlives the process. The key-value store holds
// "isFirst" (true once the first launch wrote the defaults) and "BuildGameView1" to
// "BuildGameView3", the highest playable view of each category (views 1 to the value are
// unlocked; one more than the view count once the category's last view is done).

// Number of views of a category (16, 8, 12), or 0 for a number outside 1-3.
int viewCount(int category);

// The highest playable view of a category, as stored (0 before the first launch's defaults).
int highestPlayableView(int category);

// The view variable of a category (HSV_WhichView, PlayGroundVar, BridgeSubView); category must
// be 1 to 3.
int& categoryView(int category);

// Run once per launch before the first screen: on the very first launch, raises every
// category's counter to at least 1 and then marks the store as initialised.
void applyFirstRunDefaults();

// Called when a view is complete: makes the view after it playable. Progress never goes down.
void UnlockLevel(int category, int view);

// Leaves the finished view for the next view of the current category, or for the sub-level
// screen after the category's last view, through a 1-second fade. Any scenes the running one
// covers are released too.
void RedirectToScreen();
