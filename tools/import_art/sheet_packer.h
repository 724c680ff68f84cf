#pragma once
// Places rectangles on one picture: rows of frames sorted tallest first, a fixed width
// chosen from the total area, so that the same frames always give the same layout.
#include "image.h"

#include <vector>

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<Rect> places;  // same order as the input sizes
};

PackResult PackShelves(const std::vector<Rect>& sizes, int padding);
