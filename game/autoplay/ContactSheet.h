#pragma once

// A contact sheet: many pictures on one page for a person to look over, each scaled down into
// a cell of the grid with its name written under it.

#include <string>
#include <vector>

struct SheetPicture {
    std::string path;  // a PNG file
    std::string label; // written under it
};

// Writes `out` (PNG): the pictures in rows of `columns`, in the order given, each scaled down
// (box-filtered) to `cellWidth` pixels wide, on a light page. Labels use the pack's font
// ("arial.ttf"). False with a message in `error` when a picture cannot be read or the sheet
// cannot be written.
bool writeContactSheet(const std::vector<SheetPicture>& pictures, const std::string& out,
                       std::string& error, int columns = 6, int cellWidth = 256);
