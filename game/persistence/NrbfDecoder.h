#pragma once
// Reads the one value of a binary object stream. It accepts what a standard writer of the
// format emits for the game's values (header, libraries, class records with or without member
// types, metadata reuse by id, strings, nulls, typed primitives and member references) and
// rejects everything else with an NrbfDecodeError naming the fault and its byte offset. It is
// safe on hostile input: lengths are checked against the bytes left before anything is
// allocated, nesting, reference chains and the size of the built value are capped, and
// nothing is read past the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "game/persistence/SaveValue.h"

namespace persistence {

class NrbfDecodeError : public std::runtime_error {
 public:
  NrbfDecodeError(const std::string& what, size_t offset);
  size_t offset() const { return _offset; }

 private:
  size_t _offset;
};

// The most a decoded value may take in memory, about the size limit of a record file: a
// stream that would build more (shared strings referenced over and over) is refused.
inline constexpr size_t kMaxDecodedBytes = 16u << 20;

SaveValue DecodeNrbf(std::span<const uint8_t> bytes);

}  // namespace persistence
