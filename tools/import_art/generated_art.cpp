#include "generated_art.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 44, kHeight = 22;

bool _InKey(int x, int y) {
    const double dx = x - 10.5, dy = y - 10.5;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r <= 9.5 && r >= 4.0) return true;                       // bow
    if (x >= 18 && x <= 41 && y >= 9 && y <= 13) return true;    // shaft
    if (y >= 13 && y <= 18 && ((x >= 32 && x <= 35) || (x >= 38 && x <= 41))) return true;  // bit
    return false;
}

void _Set(Image& image, int x, int y, int r, int g, int b) {
    std::uint8_t* px = image.At(x, y);
    px[0] = std::uint8_t(std::clamp(r, 0, 255));
    px[1] = std::uint8_t(std::clamp(g, 0, 255));
    px[2] = std::uint8_t(std::clamp(b, 0, 255));
    px[3] = 255;
}

Image _DrawKey(int glintX) {
    Image image = Image::Blank(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!_InKey(x, y)) continue;
            const bool edge = !_InKey(x - 1, y) || !_InKey(x + 1, y) || !_InKey(x, y - 1) || !_InKey(x, y + 1);
            if (edge) {
                _Set(image, x, y, 96, 62, 12);
                continue;
            }
            // Lit from the top: brighter above the middle, darker below.
            const double light = 1.15 - 0.035 * (y - 6);
            int r = int(220 * light), g = int(176 * light), b = int(56 * light);
            const int distance = std::abs(x - glintX) + std::abs(y - 9);
            if (distance <= 2) r = g = b = 255 - distance * 30;
            _Set(image, x, y, r, g, b);
        }
    return image;
}

}  // namespace

Sheet DrawKeySheet() {
    Sheet sheet;
    sheet.name = "key";
    SheetClip idle{"Idle", {}, 10, true};
    const int glints[] = {-10, -10, 6, 16, 26, 36};
    for (const int glint : glints) {
        idle.frames.push_back(int(sheet.frames.size()));
        sheet.frames.push_back({_DrawKey(glint), 0.5, 0.0});
    }
    sheet.clips.push_back(idle);
    return sheet;
}
