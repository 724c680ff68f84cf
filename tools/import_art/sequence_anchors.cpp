/*
 * Reads ground points from the sequence lines into a map and looks them up by folder and frame
 * prefix. Load and Find pass their paths through the same _Key, so backslashes and letter case do
 * not matter. Lines with other commands, or with an unexpected count of numbers, add nothing.
 */
#include "sequence_anchors.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string _Key(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return path;
}

// Guards std::stoi, which throws on a word without digits; a lone "-" is refused too.
bool _IsInteger(const std::string& word) {
    if (word.empty()) return false;
    const std::size_t start = word[0] == '-' ? 1 : 0;
    return start < word.size() &&
           std::all_of(word.begin() + long(start), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

SequenceAnchors SequenceAnchors::Load(const std::filesystem::path& iniPath) {
    SequenceAnchors table;
    std::ifstream in(iniPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command, path;
        words >> command >> path;
        std::transform(command.begin(), command.end(), command.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (command != "load_sequence" && command != "load_sequence_now") continue;
        std::vector<int> numbers;
        std::string word;
        while (words >> word && _IsInteger(word)) numbers.push_back(std::stoi(word));
        // "seq delay x y l t r b" or, without a delay, "seq x y l t r b".
        std::optional<AnchorPoint> point;
        // In "31 75 40 60 20 50 60 66" the point is (40, 60); without the delay 75 it moves one
        // place forward.
        if (numbers.size() == 8) point = AnchorPoint{numbers[2], numbers[3]};
        else if (numbers.size() == 7) point = AnchorPoint{numbers[1], numbers[2]};
        // emplace leaves an existing key alone, so the first line with a point wins for a repeated
        // prefix.
        if (point) table.anchors.emplace(_Key(path), *point);
    }
    return table;
}

std::optional<AnchorPoint> SequenceAnchors::Find(const std::string& folder, const std::string& prefix) const {
    const auto found = anchors.find(_Key("graphics/" + folder + "/" + prefix));
    if (found == anchors.end()) return std::nullopt;
    return found->second;
}
