#pragma once
// Draws every clip of a finished sheet with its frames standing on one baseline at their
// pivots (marked in red), to check that cycles do not jitter and feet touch the ground.
#include <filesystem>

void WritePivotPreview(const std::filesystem::path& sheetJson, const std::filesystem::path& pngPath);
