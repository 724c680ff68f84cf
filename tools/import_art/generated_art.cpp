/*
 * Draws four sprite sheets pixel by pixel from shape tests, distance formulas and small seeded
 * number generators. Each public function draws its frames with a private painter, then adds clips
 * that refer to those frames by their position in the sheet, so the order of pushing frames
 * matters. The seeds are fixed and no clock or outside random source is read, so the order of
 * calls to a generator is part of the picture.
 */
#include "generated_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 44, kHeight = 22;  // the key

// Tests the key's silhouette: a ring, a shaft and two teeth. Coordinates just outside the canvas
// give false, which lets the outline test probe neighbours without bounds checks.
bool _InKey(int x, int y) {
    const double dx = x - 10.5, dy = y - 10.5;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r <= 9.5 && r >= 4.0) return true;                       // bow
    if (x >= 18 && x <= 41 && y >= 9 && y <= 13) return true;    // shaft
    if (y >= 13 && y <= 18 && ((x >= 32 && x <= 35) || (x >= 38 && x <= 41))) return true;  // bit
    return false;
}

// Writes an opaque pixel. The colour is clamped because shading can overshoot, but the position is
// not checked and must lie inside the image.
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
            // A key pixel with at least one of its four neighbours outside the shape becomes the
            // dark outline, so the outline takes its width from the shape instead of growing it.
            const bool edge = !_InKey(x - 1, y) || !_InKey(x + 1, y) || !_InKey(x, y - 1) || !_InKey(x, y + 1);
            if (edge) {
                _Set(image, x, y, 96, 62, 12);
                continue;
            }
            // Lit from the top: brighter above the middle, darker below.
            const double light = 1.15 - 0.035 * (y - 6);
            // Row 3 has light 1.255, which takes red to 276, and _Set cuts that to 255.
            int r = int(220 * light), g = int(176 * light), b = int(56 * light);
            // The glint is a diamond around (glintX, 9) with grey levels 255, 225 and 195 at
            // distances 0, 1 and 2. Outline pixels were already handled above, so the glint never
            // covers them.
            const int distance = std::abs(x - glintX) + std::abs(y - 9);
            if (distance <= 2) r = g = b = 255 - distance * 30;
            _Set(image, x, y, r, g, b);
        }
    return image;
}

constexpr int kPlate = 50;

// A floor plate with a 3x3 grid of holes; spikes of the given height (pixels) stand in them,
// lit from the left.
Image _DrawSpikes(int spikeHeight) {
    Image image = Image::Blank(kPlate, kPlate);
    for (int y = 2; y < kPlate - 2; ++y)
        for (int x = 2; x < kPlate - 2; ++x) {
            const bool rim = x < 4 || y < 4 || x >= kPlate - 4 || y >= kPlate - 4;
            // The remainder adds 0 to 8, giving a repeatable grain between 96 and 104 in place of
            // random noise.
            const int shade = rim ? 70 : 96 + ((x * 7 + y * 13) % 9);
            _Set(image, x, y, shade, shade - 4, shade - 10);
        }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int cx = 10 + col * 15, baseY = 14 + row * 14;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    if (dx * dx * 4 + dy * dy * 16 <= 64) _Set(image, cx + dx, baseY + dy, 28, 24, 22);
            // The hole is painted first so that the spike stands in front of it. At height 0 this
            // loop does not run, which also keeps the division below from seeing a zero.
            for (int h = 0; h < spikeHeight; ++h) {
                // Integer division narrows the spike in steps: at height 12 the half width is 4 at
                // the base, 3 at h = 3 and 0 at the tip.
                const int half = 4 * (spikeHeight - h) / spikeHeight;
                const int y = baseY - h;
                // The top row of holes has its base at y = 14, so only spikes taller than 15
                // pixels would leave the image here.
                if (y < 0) break;
                for (int dx = -half; dx <= half; ++dx) {
                    const int light = dx < 0 ? 215 : (dx == 0 ? 240 : 150);
                    _Set(image, cx + dx, y, light, light, light + 10);
                }
            }
        }
    return image;
}

constexpr int kSplat = 32;

// A blood splat seen from above: a blob with droplets round it, darker at the rim. `seed`
// varies the droplets.
Image _DrawSplat(unsigned seed, double blob) {
    Image image = Image::Blank(kSplat, kSplat);
    struct Drop { double x, y, r; };
    std::vector<Drop> drops{{15.5, 15.5, blob}};
    unsigned state = seed * 2654435761u + 1u;
    // A linear congruential generator returning 0 to 0.999. The low bits of such a generator
    // repeat quickly, so they are shifted away; unsigned arithmetic wraps by definition.
    auto next = [&state] { state = state * 1103515245u + 12345u; return double((state >> 8) % 1000) / 1000.0; };
    for (int i = 0; i < 7; ++i) {
        // Droplet centres lie from blob + 1.5 to just under 14.5 pixels from the middle, whatever
        // the blob size, provided blob stays below 13. A droplet may cross the border, since only
        // pixels inside the image are visited below.
        const double a = next() * 6.2832, d = blob + 1.5 + next() * (13.0 - blob);
        drops.push_back({15.5 + std::cos(a) * d, 15.5 + std::sin(a) * d, 0.8 + next() * 1.8});
    }
    for (int y = 0; y < kSplat; ++y)
        for (int x = 0; x < kSplat; ++x) {
            double inside = 0;
            // Each drop scores 1 at its centre and 0 at its rim. Taking the largest score merges
            // overlapping drops into one shape without inner outlines.
            for (const Drop& d : drops) inside = std::max(inside, 1.0 - std::hypot(x - d.x, y - d.y) / d.r);
            if (inside <= 0) continue;
            // Colour reaches full strength a third of the way in from the rim, so red runs from 90
            // to 170.
            const double depth = std::min(1.0, inside * 3);
            _Set(image, x, y, int(90 + 80 * depth), int(4 + 6 * depth), int(8 + 8 * depth));
        }
    return image;
}

constexpr int kBoltWidth = 36, kBoltHeight = 150;

// Straight alpha, so a pixel keeps the strongest of the strokes laid over it.
void _Glow(Image& image, int x, int y, int r, int g, int b, int a) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* px = image.At(x, y);
    // Equal alpha keeps the earlier stroke, and an alpha of zero or less changes nothing.
    if (a <= px[3]) return;
    px[0] = std::uint8_t(r);
    px[1] = std::uint8_t(g);
    px[2] = std::uint8_t(b);
    px[3] = std::uint8_t(std::clamp(a, 0, 255));
}

// A bolt from the top of the frame to the ground point at its bottom centre: a zigzag white
// core in a blue glow, with a flash where it lands. `seed` varies the zigzag, `strength`
// (0..1) dims the whole stroke for the flicker before and after the strike.
Image _DrawBolt(unsigned seed, double strength) {
    Image image = Image::Blank(kBoltWidth, kBoltHeight);
    unsigned state = seed * 2246822519u + 7u;
    auto next = [&state] { state = state * 1103515245u + 12345u; return double((state >> 8) % 1000) / 1000.0; };
    std::vector<std::pair<double, double>> points{{kBoltWidth / 2.0 + (next() - 0.5) * 10, 0}};
    // Bends fall every 14 rows from 14 to 140 and swing up to 10 pixels either side of the middle;
    // the last point is fixed at the centre so that the bolt always lands there.
    for (int y = 14; y < kBoltHeight - 8; y += 14) points.push_back({kBoltWidth / 2.0 + (next() - 0.5) * 20, double(y)});
    points.push_back({kBoltWidth / 2.0, double(kBoltHeight - 4)});
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [x0, y0] = points[i - 1];
        const auto [x1, y1] = points[i];
        // The longest segment is about 24 pixels, so steps of 0.02 are under half a pixel apart
        // and the stamped discs leave no gaps.
        for (double t = 0; t <= 1; t += 0.02) {
            const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const double d = std::hypot(dx, dy);
                    const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
                    if (d <= 1.2) _Glow(image, px, py, 240, 246, 255, int(255 * strength));
                    else if (d <= 4.2) _Glow(image, px, py, 110, 160, 255, int((200 - 40 * d) * strength));
                }
        }
    }
    for (int y = kBoltHeight - 12; y < kBoltHeight; ++y)
        for (int x = 0; x < kBoltWidth; ++x) {
            const double dx = (x - kBoltWidth / 2.0) / 17.0, dy = (y - (kBoltHeight - 5.0)) / 6.0;
            const double d = dx * dx + dy * dy;
            // The flash fades from alpha 230 at its centre to 60 at its rim. It replaces weaker
            // glow but not the core, whose alpha is higher at the same strength.
            if (d <= 1) _Glow(image, x, y, 200, 220, 255, int((230 - 170 * d) * strength));
        }
    return image;
}

}  // namespace

Sheet DrawLightningSheet() {
    Sheet sheet;
    sheet.name = "lightning";
    sheet.frames.push_back({Image::Blank(kBoltWidth, kBoltHeight), 0.5, 0.0});
    // Frames made with the same seed share one zigzag and differ only in strength, so 1 and 2 are
    // one bolt brightening, and 3 and 4 another one fading.
    sheet.frames.push_back({_DrawBolt(1, 0.35), 0.5, 0.0});
    sheet.frames.push_back({_DrawBolt(1, 1.0), 0.5, 0.0});
    sheet.frames.push_back({_DrawBolt(2, 1.0), 0.5, 0.0});
    sheet.frames.push_back({_DrawBolt(2, 0.45), 0.5, 0.0});
    sheet.clips.push_back({"Idle", {0}, 1, true, {}});
    // A strike every two seconds: a flicker, then the bolt lands and lights the fires.
    SheetClip attack{"Attack", std::vector<int>(15, 0), 10, true, {}};
    for (const int frame : {1, 2, 3, 2, 4}) attack.frames.push_back(frame);
    // Counting from zero, position 16 in the clip holds frame 2, the first full-strength bolt: 15
    // blank frames, then the dim frame 1 at position 15. Changing the lead-in means moving this
    // number too.
    attack.events.push_back({16, "OnAnimationAttack"});
    sheet.clips.push_back(attack);
    return sheet;
}

Sheet DrawBloodSplatSheet() {
    Sheet sheet;
    sheet.name = "blood_splat";
    SheetClip idle{"Idle", {}, 1, true, {}};
    const double blobs[] = {6.5, 5.0, 7.5, 4.0};
    for (unsigned i = 0; i < 4; ++i) {
        idle.frames.push_back(int(i));
        sheet.frames.push_back({_DrawSplat(i + 1, blobs[i]), 0.5, 0.5});
    }
    sheet.clips.push_back(idle);
    return sheet;
}

Sheet DrawSpikesSheet() {
    Sheet sheet;
    sheet.name = "spikes";
    // Frames are stored in order of height, so the show clip counts up through them and the hide
    // clip counts down. Idle uses frame 0, the plate with empty holes.
    const int heights[] = {0, 4, 8, 12};
    for (const int h : heights) sheet.frames.push_back({_DrawSpikes(h), 0.5, 0.5});
    sheet.clips.push_back({"Idle", {0}, 1, true, {}});
    sheet.clips.push_back({"ShowSpikes", {0, 1, 2, 3}, 20, false, {}});
    sheet.clips.push_back({"HideSpikes", {3, 2, 1, 0}, 20, false, {}});
    return sheet;
}

Sheet DrawKeySheet() {
    Sheet sheet;
    sheet.name = "key";
    SheetClip idle{"Idle", {}, 10, true, {}};
    // A glint at -10 lies too far left to touch the key, so the first two frames are plain; the
    // rest sweep it rightwards in steps of 10 pixels.
    const int glints[] = {-10, -10, 6, 16, 26, 36};
    for (const int glint : glints) {
        idle.frames.push_back(int(sheet.frames.size()));
        sheet.frames.push_back({_DrawKey(glint), 0.5, 0.0});
    }
    sheet.clips.push_back(idle);
    return sheet;
}
