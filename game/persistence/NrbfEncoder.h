#pragma once
// Writes one SaveValue as a complete binary object stream (header, records, MessageEnd), laid
// out the way the standard .NET binary formatter lays out the same value, so that either side
// can read the other's files.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/persistence/SaveValue.h"

namespace persistence {

// The code library that class records of the game's own types name. The game's assembly
// carries the name "Game"; it is unversioned and unsigned.
inline constexpr const char* kGameLibraryName =
    "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

class NrbfEncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws NrbfEncodeError for a value that has no stream form (a null root, a nesting deeper
// than the decoder accepts).
std::vector<uint8_t> EncodeNrbf(const SaveValue& value,
                                const std::string& libraryName = kGameLibraryName);

}  // namespace persistence
