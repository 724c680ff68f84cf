/*
 * Presents a folder's archive and its loose bitmaps as one set of frames looked up by upper-cased
 * name. The constructor only indexes what is there; pixels are decoded anew on each Load, which
 * tries the archive first and then the loose files.
 */
#include "frame_folder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

FrameFolder::FrameFolder(const std::filesystem::path& path) : folder(path) {
    if (!std::filesystem::is_directory(path)) throw std::runtime_error("no such folder " + path.string());
    for (const auto& item : std::filesystem::directory_iterator(path)) {
        if (!item.is_regular_file()) continue;
        const std::string name = UpperCase(item.path().filename().string());
        if (name == "DIR.FF") archive = FfArchive::Open(item.path());
        else if (item.path().extension() == ".bmp" || item.path().extension() == ".BMP") looseFiles.push_back(item.path());
    }
    // Directory iteration order is unspecified, so sorting fixes which file Load meets first when
    // two names differ only in case.
    std::sort(looseFiles.begin(), looseFiles.end());
}

std::vector<std::string> FrameFolder::Names() const {
    std::vector<std::string> names;
    if (archive)
        for (const auto& entry : archive->Entries()) names.push_back(UpperCase(entry.name));
    for (const auto& file : looseFiles) names.push_back(UpperCase(file.filename().string()));
    // unique removes only neighbouring duplicates, so the sort must come first. A frame present
    // both in the archive and as a loose file is listed once, and Load returns the archive's copy.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

Image FrameFolder::Load(const std::string& name) const {
    const std::string wanted = UpperCase(name);
    if (archive)
        if (const FfEntry* entry = archive->Find(wanted)) return DecodeKeyedBmp(archive->Read(*entry), wanted);
    for (const auto& file : looseFiles) {
        if (UpperCase(file.filename().string()) != wanted) continue;
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The full path is passed here so that a decoding error names the file; an archived frame
        // is reported by its name alone.
        return DecodeKeyedBmp(bytes, file.string());
    }
    throw std::runtime_error("frame " + name + " not found in " + folder.string());
}
