#pragma once
// Record files: one encoded value per file. A write goes to a temporary file of its own in
// the same folder, is flushed to disk and then renamed over the old file, so that a reader
// (or the game after a crash or power loss) always finds either the old record or the new
// one, never a torn one. The final file holds exactly the cipher output of the value's stream.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/persistence/SaveValue.h"
#include "game/persistence/XORCryptoTransform.h"

namespace persistence {

class SaveIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RecordCodec {
  bool encrypted = true;  // false for the plain whole-game file
  uint32_t fileKey = kDefaultFileKey;
};

// A record longer than this is not one the game wrote; reading stops there.
inline constexpr size_t kMaxRecordFileSize = 16u << 20;

// A fresh temporary name for one write of `path`, beside it: ".<name>.<pid>-<n>.tmp".
// Listings skip such names.
std::string TemporaryRecordPath(const std::string& path);
bool IsTemporaryRecordName(const std::string& fileName);
// The process that made a temporary name; nothing for another name (or an older scheme's).
std::optional<pid_t> TemporaryRecordWriter(const std::string& fileName);
// Deletes the temporary files in `folder` that no running writer owns (left by a writer that
// was killed or lost power). Returns how many went. Every successful write calls it.
int RemoveStaleTemporaryRecords(const std::string& folder);

// Replaces the file at `path` with `bytes` atomically. Throws SaveIoError.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Encodes `value` (through the cipher unless the codec is plain) and writes it atomically.
// Throws SaveIoError or NrbfEncodeError.
void WriteRecordFile(const std::string& path, const SaveValue& value, const RecordCodec& codec = {});

// The file's bytes after the cipher (unchanged for a plain codec), read block by block;
// nothing when the file does not exist. Throws SaveIoError.
std::optional<std::vector<uint8_t>> ReadRecordStream(const std::string& path, const RecordCodec& codec = {});

// The decoded value; nothing when the file does not exist. Throws NrbfDecodeError for a
// record that does not decode, SaveIoError when the file cannot be read.
std::optional<SaveValue> ReadRecordFile(const std::string& path, const RecordCodec& codec = {});

}  // namespace persistence
