/*
 * Builds a sheet clip by clip: loads the images, unites their visible bounds, picks one anchor for
 * the whole clip, then crops each image and expresses that anchor as a fraction of the crop. Clips
 * hold indices into the sheet's shared frame list, so a frame already stored with the same anchor
 * is reused. Each clip must name at least one frame, since the first is read without a check.
 */
#include "sheet_builder.h"

#include "frame_folder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Ordered so that an anchor can be part of the key in BuildSheet's map of known frames.
struct Anchor {
    double x = 0, y = 0;
    bool operator<(const Anchor& other) const { return std::tie(x, y) < std::tie(other.x, other.y); }
};

Rect _Union(const Rect& a, const Rect& b) {
    // Zero width means an empty rectangle, which must not stretch the other one.
    if (a.w == 0) return b;
    if (b.w == 0) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// "F1-W3-01.BMP" becomes "F1-W3-": only trailing digits are dropped, and the dash protects the 3.
std::string _Prefix(const std::string& frameName) {
    std::string stem = frameName.substr(0, frameName.find('.'));
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    return stem;
}

// Where the clip's figure meets the ground: the lowest row of its solid (non-shadow) pixels
// and the mean column of the solid pixels just above it. The source draws shadows as
// dithered near-black, which would otherwise pull the point below the feet.
Anchor _FeetOf(const std::vector<Image>& images, const Rect& bounds) {
    auto solid = [](const std::uint8_t* px) { return px[3] != 0 && px[0] + px[1] + px[2] > 60; };
    int bottom = -1;
    for (const auto& image : images)
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (solid(image.At(x, y))) bottom = std::max(bottom, y);
    if (bottom < 0) return {bounds.x + bounds.w / 2.0, double(bounds.y + bounds.h)};
    constexpr int kFootRows = 6;
    double sumX = 0;
    long count = 0;
    // With bottom at 50, rows 44 to 50 are averaged. The bottom row holds at least one solid
    // pixel, so count is not zero at the division.
    for (const auto& image : images)
        for (int y = std::max(0, bottom - kFootRows); y <= bottom && y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (solid(image.At(x, y))) {
                    sumX += x;
                    ++count;
                }
    // One past the last solid row, so the ground line is that row's lower edge.
    return {std::round(sumX / double(count)), double(bottom + 1)};
}

// The source's ground point only when it lies on or near the clip's pixels; a few of its
// entries belong to differently framed art and would float the sprite off its feet.
Anchor _ClipAnchor(const ClipSpec& clip, const std::vector<Image>& images, const Rect& bounds,
                   const SequenceAnchors& anchors) {
    if (clip.anchor == AnchorMode::Center) return {bounds.x + bounds.w / 2.0, bounds.y + bounds.h / 2.0};
    if (const auto point = anchors.Find(clip.folder, _Prefix(clip.frames.front()))) {
        constexpr int kSlack = 6;
        const bool insideX = point->x >= bounds.x - kSlack && point->x <= bounds.x + bounds.w + kSlack;
        // Bounds with y 10 and h 40 accept rows 30 to 56.
        const bool lowerHalf = point->y >= bounds.y + bounds.h / 2 && point->y <= bounds.y + bounds.h + kSlack;
        if (insideX && lowerHalf) return {double(point->x), double(point->y)};
    }
    return _FeetOf(images, bounds);
}

}  // namespace

Sheet BuildSheet(const SheetSpec& spec, const std::filesystem::path& graphicsRoot, const SequenceAnchors& anchors) {
    Sheet sheet;
    sheet.name = spec.name;
    std::map<std::string, std::unique_ptr<FrameFolder>> folders;
    std::map<std::tuple<std::string, std::string, Anchor>, int> known;
    for (const auto& clip : spec.clips) {
        auto& folder = folders[clip.folder];
        if (!folder) folder = std::make_unique<FrameFolder>(graphicsRoot / clip.folder);
        std::vector<Image> images;
        Rect bounds;
        for (const auto& name : clip.frames) {
            images.push_back(folder->Load(name));
            bounds = _Union(bounds, images.back().OpaqueBounds());
        }
        if (bounds.w == 0) bounds = {0, 0, images.front().width, images.front().height};
        const Anchor anchor = _ClipAnchor(clip, images, bounds, anchors);
        SheetClip out{clip.name, {}, clip.fps, clip.loop, {}};
        for (std::size_t i = 0; i < images.size(); ++i) {
            // The anchor belongs in the key because the pivot is stored with the frame: the same
            // image under another anchor needs its own entry.
            const auto key = std::make_tuple(clip.folder, UpperCase(clip.frames[i]), anchor);
            if (const auto found = known.find(key); found != known.end()) {
                out.frames.push_back(found->second);
                continue;
            }
            Rect crop = images[i].OpaqueBounds();
            // A fully transparent image keeps one pixel, so the divisions below have a nonzero
            // size.
            if (crop.w == 0) crop = {0, 0, 1, 1};
            SheetFrame frame;
            frame.pixels = images[i].Crop(crop);
            // With the anchor at (50, 75) and a crop of x 40, y 30, w 20, h 50, the pivot is (10 /
            // 20, 5 / 50) = (0.5, 0.1). It is not clamped and may lie outside 0 to 1.
            frame.pivotX = (anchor.x - crop.x) / crop.w;
            frame.pivotY = (crop.y + crop.h - anchor.y) / crop.h;
            known.emplace(key, int(sheet.frames.size()));
            out.frames.push_back(int(sheet.frames.size()));
            sheet.frames.push_back(std::move(frame));
        }
        sheet.clips.push_back(std::move(out));
    }
    return sheet;
}
