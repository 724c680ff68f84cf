#pragma once
// Reader for the source pack's "dir.ff" sprite archives. Layout (little endian):
//   u32 count                      number of table entries, the last one a sentinel
//   count x { u32 offset; char name[13]; }   name NUL-padded, offset from file start
//   file data, entry i spanning [offset_i, offset_{i+1})
// The sentinel carries an empty name and the file size as its offset.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FfEntry {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

class FfArchive {
public:
    // Throws std::runtime_error with the path on any malformed table.
    static FfArchive Open(const std::filesystem::path& path);

    const std::vector<FfEntry>& Entries() const { return entries; }
    // Case-insensitive lookup; nullptr if absent.
    const FfEntry* Find(const std::string& name) const;
    std::vector<std::uint8_t> Read(const FfEntry& entry) const;

private:
    std::filesystem::path path;
    std::vector<std::uint8_t> data;
    std::vector<FfEntry> entries;
};
