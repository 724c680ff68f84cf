/*
 * Sorts the sizes tallest first and lays them left to right, starting a new shelf when the next
 * one would pass the width limit. Places are written back by original index, so callers can match
 * them to their input.
 */
#include "sheet_packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

PackResult PackShelves(const std::vector<Rect>& sizes, int padding) {
    PackResult result;
    result.places.resize(sizes.size());
    if (sizes.empty()) return result;
    long long area = 0;
    int widest = 0;
    for (const auto& size : sizes) {
        area += (long long)(size.w + padding) * (size.h + padding);
        widest = std::max(widest, size.w + padding);
    }
    // Two 10 by 10 sizes with padding 2 give area 288 and a limit of ceil(18.2) = 19; the second
    // does not fit at x 12 and goes to y 12.
    const int width = std::max(widest, int(std::ceil(std::sqrt(double(area) * 1.15))));
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].h > sizes[b].h; });
    int x = 0, y = 0, shelfHeight = 0;
    for (const std::size_t index : order) {
        const Rect& size = sizes[index];
        if (x + size.w > width) {
            x = 0;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        result.places[index] = {x, y, size.w, size.h};
        x += size.w + padding;
        shelfHeight = std::max(shelfHeight, size.h);
        result.width = std::max(result.width, x - padding);
    }
    result.height = y + shelfHeight;
    return result;
}
