#pragma once
// One folder of the source pack's graphics: frames come from its dir.ff archive when it has
// one and from loose BMP files beside it otherwise (some folders hold both kinds).
#include "ff_archive.h"
#include "image.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class FrameFolder {
public:
    // Throws std::runtime_error if the folder does not exist or its archive is malformed.
    explicit FrameFolder(const std::filesystem::path& folder);

    // Every frame name, upper-cased, sorted.
    std::vector<std::string> Names() const;
    // Case-insensitive; white keyed to transparent. Throws std::runtime_error if absent.
    Image Load(const std::string& name) const;

private:
    std::filesystem::path folder;
    std::optional<FfArchive> archive;
    std::vector<std::filesystem::path> looseFiles;
};

std::string UpperCase(std::string text);
