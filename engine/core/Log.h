#pragma once
// The development log: plain text lines to stderr and to a log file in the data folder.
// Sinks let tests and tools read what was logged.
#include <functional>
#include <sstream>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Write(LogLevel level, const std::string& line);
  template <class... A>
  static void Info(const A&... parts) { Write(LogLevel::Info, _Join(parts...)); }
  template <class... A>
  static void Warning(const A&... parts) { Write(LogLevel::Warning, _Join(parts...)); }
  template <class... A>
  static void Error(const A&... parts) { Write(LogLevel::Error, _Join(parts...)); }

  // Opens (appends to) a log file; empty path closes it.
  static void SetFile(const std::string& path);
  static void SetStderr(bool on);
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

 private:
  template <class... A>
  static std::string _Join(const A&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
  }
};

// Collects every line logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return _lines; }
  bool Contains(const std::string& fragment) const;
  int Count(const std::string& fragment) const;
  void Clear() { _lines.clear(); }

 private:
  int _id;
  std::vector<std::string> _lines;
};

}  // namespace engine
