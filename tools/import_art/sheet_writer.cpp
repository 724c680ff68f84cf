/*
 * Packs the frames into one atlas and describes it in JSON that WritePivotPreview can read back.
 * Frame records keep the order of sheet.frames because clips refer to them by index; the packer
 * returns its places in that same order, however it sorted them. The picture is saved before the
 * JSON that names it.
 */
#include "sheet_writer.h"

#include "sheet_packer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

// 1/3 is written as 0.3333, so a pivot is off by at most about 0.00005 of the frame.
double _Round4(double value) { return std::round(value * 10000.0) / 10000.0; }

}  // namespace

void WriteSheet(const Sheet& sheet, const std::filesystem::path& folder) {
    std::vector<Rect> sizes;
    for (const auto& frame : sheet.frames) sizes.push_back({0, 0, frame.pixels.width, frame.pixels.height});
    // Neighbouring frames are kept two pixels apart.
    const PackResult pack = PackShelves(sizes, 2);
    Image atlas = Image::Blank(pack.width, pack.height);
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const Rect& place = pack.places[i];
        atlas.Blit(sheet.frames[i].pixels, place.x, place.y);
        frames.push_back({{"x", place.x}, {"y", place.y}, {"w", place.w}, {"h", place.h},
                          {"pivotX", _Round4(sheet.frames[i].pivotX)}, {"pivotY", _Round4(sheet.frames[i].pivotY)}});
    }
    nlohmann::ordered_json clips = nlohmann::ordered_json::object();
    for (const auto& clip : sheet.clips) {
        // Assigning by name means a repeated clip name replaces the earlier entry.
        clips[clip.name] = {{"frames", clip.frames}, {"fps", clip.fps}, {"loop", clip.loop}};
        // A clip without events gets no "events" key at all, so a reader must treat the key as
        // optional.
        if (clip.events.empty()) continue;
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const auto& event : clip.events) events.push_back({{"frame", event.frame}, {"function", event.function}});
        clips[clip.name]["events"] = events;
    }
    const nlohmann::ordered_json document = {{"image", sheet.name + ".png"},
                                             {"pixelsPerUnit", kPixelsPerUnit},
                                             {"frames", frames},
                                             {"clips", clips}};
    SavePng(atlas, folder / (sheet.name + ".png"));
    std::ofstream out(folder / (sheet.name + ".json"), std::ios::binary);
    out << document.dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write " + (folder / (sheet.name + ".json")).string());
}
