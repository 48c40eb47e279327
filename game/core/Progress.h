#pragma once

// The child's progress: the only data that outlives the process. The key-value store holds
// "isFirst" (true once the first launch wrote the defaults) and "BuildGameView1" to
// "BuildGameView3", the highest playable view of each category (views 1 to the value are
// unlocked; one more than the view count once the category's last view is done).

// Number of views of a category (16, 8, 12), or 0 for a number outside 1-3.
int viewCount(int category);

// The highest playable view of a category (1 to one past its last view), 0 for a number
// outside 1-3. A stored value that is not an integer in that range is repaired to the nearest
// sound value (a value past the last view to "all done"), logged and written back. While the
// store cannot be read it is the last value this run knew, and nothing is written.
int highestPlayableView(int category);

// The view variable of a category (HSV_WhichView, PlayGroundVar, BridgeSubView); category must
// be 1 to 3.
int& categoryView(int category);

// Run once per launch before the first screen: repairs every category's counter that is not
// sound (on the very first launch: sets them to 1), then marks the store as initialised.
// Writes nothing when the store cannot be read.
void applyFirstRunDefaults();

// Called when a view is complete: makes the view after it playable. Progress never goes down,
// not even when another process wrote a larger value since this run last read it.
void UnlockLevel(int category, int view);

// Leaves the finished view for the next view of the current category, or for the sub-level
// screen after the category's last view (or when the next view is not in this build), through
// a 1-second fade. The sub-level screen then shows the page with the finished view's card. Any
// scenes the running one covers are released too.
void RedirectToScreen();
