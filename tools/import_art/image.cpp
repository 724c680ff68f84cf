/*
 * Implements the pixel buffer and its exchange with SDL. Every decoder passes through one helper
 * that converts to RGBA bytes and frees the SDL surfaces, after which the work is done on plain
 * vectors. Crop and Blit clip at the borders, while At does not check its coordinates.
 */
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Takes ownership of the surface and frees it, whether or not the conversion succeeds. A null
// surface is accepted and reported as a decoding error, so callers can pass a loader's result
// straight in.
Image _FromSurface(SDL_Surface* loaded, const std::string& what) {
    if (!loaded) throw std::runtime_error("cannot decode " + what + ": " + SDL_GetError());
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) throw std::runtime_error("cannot convert " + what + ": " + SDL_GetError());
    Image image = Image::Blank(converted->w, converted->h);
    SDL_LockSurface(converted);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(image.At(0, y), static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch,
                    std::size_t(converted->w) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return image;
}

}  // namespace

Image Image::Blank(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    return image;
}

Rect Image::OpaqueBounds() const {
    // The limits start inverted so that the first visible pixel sets all four. If maxX is still -1
    // at the end, nothing was visible.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    // Both limits are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The result always has the size of the area; parts of it beyond the source stay transparent.
Image Image::Crop(const Rect& area) const {
    Image out = Blank(area.w, area.h);
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            const int sx = area.x + x, sy = area.y + y;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            std::memcpy(out.At(x, y), At(sx, sy), 4);
        }
    return out;
}

// Copies without blending: a source pixel with any alpha above zero replaces the target's colour
// and alpha, and a fully transparent one leaves it alone.
void Image::Blit(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height; ++sy)
        for (int sx = 0; sx < source.width; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
            const std::uint8_t* px = source.At(sx, sy);
            if (px[3] != 0) std::memcpy(At(dx, dy), px, 4);
        }
}

Image DecodeKeyedBmp(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL close the stream even on failure. The stream reads from bytes without
    // copying, so decoding must finish while that vector is alive.
    Image image = _FromSurface(SDL_LoadBMP_RW(rw, 1), what);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        std::uint8_t* px = &image.rgba[i];
        const bool white = px[0] == 255 && px[1] == 255 && px[2] == 255;
        // Clearing the colour along with the alpha leaves background pixels identical to those of
        // Blank. Only exact white matches, so (254, 255, 255) stays opaque.
        if (white) std::memset(px, 0, 4);
        else px[3] = 255;
    }
    return image;
}

Image LoadOpaqueBmp(const std::filesystem::path& path) {
    Image image = _FromSurface(SDL_LoadBMP(path.string().c_str()), path.string());
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void SavePng(const Image& image, const std::filesystem::path& path) {
    // The surface borrows the image's pixels, so freeing it leaves them intact. The cast is there
    // because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error("cannot wrap pixels for " + path.string() + ": " + SDL_GetError());
    const int status = IMG_SavePNG(surface, path.string().c_str());
    // The status is kept so that the surface is freed before a failed write throws.
    SDL_FreeSurface(surface);
    if (status != 0) throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}
