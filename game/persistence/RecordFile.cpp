#include "game/persistence/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "game/persistence/CipherStream.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"

namespace persistence {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";

[[noreturn]] void _Fail(const std::string& what, const std::string& path, int err) {
  throw SaveIoError(what + " " + path + ": " + std::strerror(err));
}

// Closes a descriptor on every path out of a scope.
class Fd {
 public:
  explicit Fd(int fd) : _fd(fd) {}
  ~Fd() {
    if (_fd >= 0) ::close(_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return _fd; }
  int Release() { return std::exchange(_fd, -1); }

 private:
  int _fd;
};

void _WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      _Fail("cannot write", path, errno);
    }
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
}

void _SyncFolder(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is already visible; a folder that cannot be synced only weakens durability.
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::string TemporaryRecordPath(const std::string& path) {
  const std::filesystem::path p(path);
  return (p.parent_path() / ("." + p.filename().string() + kTemporarySuffix)).string();
}

bool IsTemporaryRecordName(const std::string& fileName) {
  return fileName.starts_with(".") && fileName.ends_with(kTemporarySuffix);
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string temp = TemporaryRecordPath(path);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) _Fail("cannot create", temp, errno);
  try {
    _WriteAll(fd.get(), bytes, temp);
    if (::fsync(fd.get()) != 0) _Fail("cannot flush", temp, errno);
    if (::close(fd.Release()) != 0) _Fail("cannot close", temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) _Fail("cannot replace", path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  _SyncFolder(path);
}

void WriteRecordFile(const std::string& path, const SaveValue& value, const RecordCodec& codec) {
  const std::vector<uint8_t> plain = EncodeNrbf(value);
  if (!codec.encrypted) {
    WriteFileAtomically(path, plain);
    return;
  }
  std::vector<uint8_t> file;
  file.reserve(plain.size());
  CipherStream stream(XORCryptoTransform(true, codec.fileKey),
                      [&](std::span<const uint8_t> b) { file.insert(file.end(), b.begin(), b.end()); });
  stream.Write(plain);
  stream.Close();
  WriteFileAtomically(path, file);
}

std::optional<std::vector<uint8_t>> ReadRecordStream(const std::string& path, const RecordCodec& codec) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    _Fail("cannot open", path, errno);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) _Fail("cannot read", path, errno);
  if (!S_ISREG(st.st_mode)) throw SaveIoError("not a regular file: " + path);

  std::vector<uint8_t> plain;
  auto append = [&](std::span<const uint8_t> b) { plain.insert(plain.end(), b.begin(), b.end()); };
  CipherStream stream(XORCryptoTransform(false, codec.fileKey), append);
  uint8_t chunk[4096];
  size_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      _Fail("cannot read", path, errno);
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
    if (total > kMaxRecordFileSize) {
      throw SaveIoError("record file is larger than " + std::to_string(kMaxRecordFileSize) + " bytes: " + path);
    }
    const std::span<const uint8_t> got(chunk, static_cast<size_t>(n));
    if (codec.encrypted) {
      stream.Write(got);
    } else {
      append(got);
    }
  }
  stream.Close();
  return plain;
}

std::optional<SaveValue> ReadRecordFile(const std::string& path, const RecordCodec& codec) {
  std::optional<std::vector<uint8_t>> plain = ReadRecordStream(path, codec);
  if (!plain) return std::nullopt;
  return DecodeNrbf(*plain);
}

}  // namespace persistence
