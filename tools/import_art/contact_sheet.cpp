/*
 * Loads every frame of a source folder, groups the frames by name and paints them onto one PNG. It
 * walks the same sorted map twice, first to measure and then to paint, so both passes must advance
 * by the same frame sizes and gap or frames would be clipped at the sheet's edge.
 */
#include "contact_sheet.h"

#include "frame_folder.h"
#include "image.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

// Cuts the name at its first dot and drops trailing digits, so WALK-01.BMP and WALK-12.BMP both
// give WALK- and share a row. Names made only of digits share the empty prefix.
std::string _Prefix(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    return stem;
}

}  // namespace

void WriteContactSheet(const std::filesystem::path& folderPath, const std::filesystem::path& pngPath) {
    const FrameFolder folder(folderPath);
    std::map<std::string, std::vector<Image>> rows;
    for (const auto& name : folder.Names()) rows[_Prefix(name)].push_back(folder.Load(name));
    constexpr int kGap = 4;
    int width = 0, height = 0;
    for (const auto& [prefix, frames] : rows) {
        int rowWidth = 0, rowHeight = 0;
        for (const auto& frame : frames) {
            rowWidth += frame.width + kGap;
            rowHeight = std::max(rowHeight, frame.height);
        }
        width = std::max(width, rowWidth);
        height += rowHeight + kGap;
    }
    Image sheet = Image::Blank(width, height);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = sheet.rgba[i + 1] = 40;
        sheet.rgba[i + 2] = 60;
        sheet.rgba[i + 3] = 255;
    }
    int y = 0;
    for (const auto& [prefix, frames] : rows) {
        int x = 0, rowHeight = 0;
        for (const auto& frame : frames) {
            // Blit skips transparent pixels, so this grey box shows through them and makes the
            // full extent of each frame visible.
            Image backdrop = Image::Blank(frame.width, frame.height);
            for (std::size_t i = 0; i < backdrop.rgba.size(); i += 4) {
                backdrop.rgba[i] = backdrop.rgba[i + 1] = backdrop.rgba[i + 2] = 90;
                backdrop.rgba[i + 3] = 255;
            }
            sheet.Blit(backdrop, x, y);
            sheet.Blit(frame, x, y);
            x += frame.width + kGap;
            rowHeight = std::max(rowHeight, frame.height);
        }
        y += rowHeight + kGap;
    }
    SavePng(sheet, pngPath);
}
