/*
 * Stores save values as record files and reads them back. A write encodes the value, enciphers it
 * if the codec asks, and fills a temporary file that is then renamed over the record; a read
 * checks the file type, gathers the bytes up to a size cap, deciphers if needed and decodes. A
 * missing record is an empty result, while other file errors throw SaveIoError. Temporary names
 * carry the writer's process id, which lets each finished write clear away what dead processes
 * left in the folder.
 */
#include "game/persistence/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "engine/platform/Platform.h"
#endif
#include "game/persistence/CipherStream.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"

namespace persistence {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";

// The error number is passed in, so a change to errno while the message is built cannot alter the
// report.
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
  // A copy would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return _fd; }
  // Hands over the descriptor and leaves -1, which the destructor skips.
  int Release() { return std::exchange(_fd, -1); }

 private:
  int _fd;
};

// One call may take only part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the remaining 5904. An interrupted call is repeated with the same span.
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

// Makes the rename itself durable, since syncing a file does not cover its folder entry. A bare
// file name has an empty parent, which stands for the current folder.
void _SyncFolder(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is already visible; a folder that cannot be synced only weakens durability.
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::string TemporaryRecordPath(const std::string& path) {
  // Each write has a name of its own (process and sequence number), so two writers of one
  // record never share a temporary file, and one killed mid-write never empties another's.
  static std::atomic<uint64_t> sequence{0};
  const std::filesystem::path p(path);
  // For "/s/a" in process 41 the first name is "/s/.a.41-0.tmp". Staying in the record's folder
  // keeps both names on one file system, which rename requires.
  return (p.parent_path() / ("." + p.filename().string() + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(sequence.fetch_add(1)) + kTemporarySuffix))
      .string();
}

bool IsTemporaryRecordName(const std::string& fileName) {
  // The length test demands at least one character between the leading dot and the suffix, so
  // ".tmp" alone is not a match.
  return fileName.size() > 1 + std::strlen(kTemporarySuffix) && fileName.starts_with(".") &&
         fileName.ends_with(kTemporarySuffix);
}

// Parses from the right, because the record name may itself contain dots and dashes. ".a.41-0.tmp"
// loses its suffix, the last dash splits off "0", and the last dot before it leaves "41" as the
// process id.
std::optional<pid_t> TemporaryRecordWriter(const std::string& fileName) {
  if (!IsTemporaryRecordName(fileName)) return std::nullopt;
  const std::string_view stem(fileName.data(), fileName.size() - std::strlen(kTemporarySuffix));
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const size_t dash = stem.rfind('-');
  if (dash == std::string_view::npos || !digits(stem.substr(dash + 1))) return std::nullopt;
  const size_t dot = stem.rfind('.', dash);
  // A dot at position 0 is the leading one, so no record name precedes the process id.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view pidText = stem.substr(dot + 1, dash - dot - 1);
  long long pid = 0;
  // Requiring digits rules out a sign, and from_chars reports overflow. Zero must not pass,
  // because kill would take it as the caller's whole process group.
  if (!digits(pidText) || std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid).ec != std::errc() ||
      pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
    return std::nullopt;
  }
  return static_cast<pid_t>(pid);
}

int RemoveStaleTemporaryRecords(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int removed = 0;
  // An error while opening or stepping through the folder ends the sweep quietly with the count so
  // far.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryRecordName(name)) continue;
    const std::optional<pid_t> writer = TemporaryRecordWriter(name);
    // A name without a writer is left over from the single shared name used before.
    if (writer && (*writer == ::getpid() || ::kill(*writer, 0) == 0 || errno != ESRCH)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

// Until the rename succeeds the old record is untouched, and a failure removes the temporary file
// before the exception goes on.
void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string temp = TemporaryRecordPath(path);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) _Fail("cannot create", temp, errno);
  try {
    _WriteAll(fd.get(), bytes, temp);
    // Must come before the rename, or a crash could leave the record's name on incomplete data.
    if (::fsync(fd.get()) != 0) _Fail("cannot flush", temp, errno);
    // Closed by hand to see its error; releasing first stops the destructor from closing the
    // number again.
    if (::close(fd.Release()) != 0) _Fail("cannot close", temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) _Fail("cannot replace", path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  _SyncFolder(path);
  RemoveStaleTemporaryRecords(std::filesystem::path(path).parent_path().string());
#ifdef __EMSCRIPTEN__
  // The browser's data folder reaches its lasting storage only when flushed. The save tools
  // compile this file without the engine, and a desktop has nothing to flush.
  engine::Platform::FlushPersistentData();
#endif
}

void WriteRecordFile(const std::string& path, const SaveValue& value, const RecordCodec& codec) {
  // Encoding comes before any file is touched, so a value that cannot be encoded leaves the old
  // record in place.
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
  // Closed before the buffer is used, so whatever the stream emits on closing is included.
  stream.Close();
  WriteFileAtomically(path, file);
}

std::optional<std::vector<uint8_t>> ReadRecordStream(const std::string& path, const RecordCodec& codec) {
  // Opening a FIFO or a device for reading can block for ever, so the type is checked before
  // the open, and again on the open file in case the name was swapped in between.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    _Fail("cannot open", path, errno);
  }
  if (!S_ISREG(st.st_mode)) throw SaveIoError("not a regular file: " + path);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    // The file can vanish between the check and the open; that also counts as missing.
    if (errno == ENOENT) return std::nullopt;
    _Fail("cannot open", path, errno);
  }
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
    // Checked before the chunk is added, and counted in file bytes; a file of exactly the limit
    // passes.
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

// Stream faults surface as the decoder's NrbfDecodeError, distinct from the SaveIoError of a
// failed read.
std::optional<SaveValue> ReadRecordFile(const std::string& path, const RecordCodec& codec) {
  std::optional<std::vector<uint8_t>> plain = ReadRecordStream(path, codec);
  if (!plain) return std::nullopt;
  return DecodeNrbf(*plain);
}

}  // namespace persistence
