/*
 * Reads a whole archive into memory and turns its offset table into named spans of that buffer.
 * Open does the checking and the later lookups and reads rely on it, so they touch no file, and an
 * entry is only meaningful with the archive it came from.
 */
#include "ff_archive.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr std::size_t kEntrySize = 4 + 13;

// Assembles the value byte by byte, so neither host byte order nor alignment matters. The caller
// must have checked that four bytes remain.
std::uint32_t _ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::string _Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

FfArchive FfArchive::Open(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open archive " + path.string());
    FfArchive archive;
    archive.path = path;
    archive.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto& bytes = archive.data;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("bad archive " + path.string() + ": " + why);
    };
    if (bytes.size() < 4) fail("shorter than its header");
    const std::uint32_t count = _ReadU32(bytes, 0);
    // Three entries need 4 + 3 * 17 = 55 bytes. Passing this check is what lets the loop below
    // index the table without further tests.
    if (count == 0 || 4 + std::size_t(count) * kEntrySize > bytes.size()) fail("table runs past the end");
    std::vector<std::pair<std::uint32_t, std::string>> table;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + std::size_t(i) * kEntrySize;
        const std::uint32_t offset = _ReadU32(bytes, at);
        const char* raw = reinterpret_cast<const char*>(&bytes[at + 4]);
        // A name may fill all 13 bytes with no NUL, so its length is capped.
        table.emplace_back(offset, std::string(raw, strnlen(raw, 13)));
    }
    // An entry ends where the next one begins, so the last only supplies an end. Spans are checked
    // before nameless entries are skipped, so offsets may not decrease anywhere in the table.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const auto begin = table[i].first;
        const auto end = table[i + 1].first;
        if (end < begin || end > bytes.size()) fail("entry " + table[i].second + " has a bad span");
        if (table[i].second.empty()) continue;
        archive.entries.push_back({table[i].second, begin, end - begin});
    }
    return archive;
}

// With duplicate names the first in table order wins. The pointer refers into entries and must not
// outlive the archive.
const FfEntry* FfArchive::Find(const std::string& name) const {
    const std::string wanted = _Lower(name);
    for (const auto& entry : entries)
        if (_Lower(entry.name) == wanted) return &entry;
    return nullptr;
}

std::vector<std::uint8_t> FfArchive::Read(const FfEntry& entry) const {
    return {data.begin() + entry.offset, data.begin() + entry.offset + entry.size};
}
