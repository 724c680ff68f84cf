/*
 * Renders a contact sheet from a sheet's JSON and atlas: one row per clip, at most eight frames
 * per row, each cut from the atlas and placed so that its pivot falls on a fixed point of its
 * cell. A first pass over the clips sizes the picture and a second one draws it; both apply the
 * same limit of eight, so the cells fit the canvas. The pivot fractions are turned back into
 * pixels, the reverse of what BuildSheet computes.
 */
#include "pivot_preview.h"

#include "image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

Image _LoadPng(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) throw std::runtime_error("cannot read " + path.string() + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error("cannot convert " + path.string());
    Image image = Image::Blank(rgba->w, rgba->h);
    // Rows are copied one at a time because an SDL surface may pad them: pitch can exceed w * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, std::size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

void _Paint(Image& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* px = image.At(x, y);
    px[0] = r;
    px[1] = g;
    px[2] = b;
    px[3] = 255;
}

}  // namespace

void WritePivotPreview(const std::filesystem::path& sheetJson, const std::filesystem::path& pngPath) {
    std::ifstream in(sheetJson);
    const auto sheet = nlohmann::json::parse(in);
    const Image atlas = _LoadPng(sheetJson.parent_path() / sheet.at("image").get<std::string>());
    const auto& frames = sheet.at("frames");
    constexpr int kCell = 150, kBaseline = 120;
    int rows = 0, columns = 0;
    for (const auto& [name, clip] : sheet.at("clips").items()) {
        ++rows;
        columns = std::max(columns, std::min(int(clip.at("frames").size()), 8));
    }
    Image out = Image::Blank(columns * kCell, rows * kCell);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 96, out.rgba[i + 3] = 255;
    int row = 0;
    for (const auto& [name, clip] : sheet.at("clips").items()) {
        int column = 0;
        for (const auto& index : clip.at("frames")) {
            if (column == 8) break;
            const auto& f = frames.at(index.get<std::size_t>());
            const Image frame = atlas.Crop({f["x"], f["y"], f["w"], f["h"]});
            const int pivotX = int(std::lround(f["pivotX"].get<double>() * frame.width));
            // pivotY counts up from the bottom edge while picture rows count down, so it is
            // flipped: height 40 and pivotY 0.1 give 40 - 4 = 36, and in row 0 the frame's top
            // goes to 120 - 36 = 84.
            const int pivotFromTop = frame.height - int(std::lround(f["pivotY"].get<double>() * frame.height));
            const int originX = column * kCell + kCell / 2, originY = row * kCell + kBaseline;
            out.Blit(frame, originX - pivotX, originY - pivotFromTop);
            for (int d = -6; d <= 6; ++d) {
                _Paint(out, originX + d, originY, 255, 0, 0);
                _Paint(out, originX, originY + d, 255, 0, 0);
            }
            ++column;
        }
        ++row;
    }
    SavePng(out, pngPath);
}
