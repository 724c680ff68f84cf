#pragma once
// A plain RGBA8 pixel buffer: what the importer crops, packs and writes, kept free of SDL
// so that packing stays simple value code.
#include <cstdint>
#include <filesystem>
#include <vector>

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, 4 bytes per pixel, straight alpha

    static Image Blank(int width, int height);
    std::uint8_t* At(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }

    // Smallest rectangle holding every pixel with alpha > 0; empty (w == 0) if none.
    Rect OpaqueBounds() const;
    Image Crop(const Rect& area) const;
    void Blit(const Image& source, int x, int y);
};

// Decodes a BMP held in memory; pure white (255,255,255) becomes fully transparent,
// which is how the source art marks its background. Throws std::runtime_error.
Image DecodeKeyedBmp(const std::vector<std::uint8_t>& bytes, const std::string& what);
// Decodes a BMP file as opaque pixels (tiles have no transparency).
Image LoadOpaqueBmp(const std::filesystem::path& path);
// Throws std::runtime_error on failure.
void SavePng(const Image& image, const std::filesystem::path& path);
