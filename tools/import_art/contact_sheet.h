#pragma once
// Lays every frame of a source folder out on one picture, one row per frame-name prefix, so that
// a person choosing art can see what a folder holds.
#include <filesystem>

void WriteContactSheet(const std::filesystem::path& folderPath, const std::filesystem::path& pngPath);
