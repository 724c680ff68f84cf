/*
 * Sends each log line to stderr, an optional file and the registered sinks, all kept in one
 * process-wide state. LogCapture is such a sink, collecting lines between its construction and
 * destruction so they can be searched.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <vector>

namespace engine {
namespace {
struct LogState {
  FILE* file = nullptr;
  bool toStderr = true;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  auto& s = State();
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  if (s.toStderr) std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
  if (s.file) {
    std::fprintf(s.file, "%s%s\n", prefix, line.c_str());
    // Flushed per line, so that lines already logged survive a crash of the process.
    std::fflush(s.file);
  }
  // Copy: a sink may remove itself.
  auto sinks = s.sinks;
  // Runs in id order; a sink removed by an earlier one still gets this line.
  for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetFile(const std::string& path) {
  auto& s = State();
  if (s.file) std::fclose(s.file);
  // Appends to an existing file; if opening fails, the null pointer just turns file output off.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetStderr(bool on) { State().toStderr = on; }

int Log::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the capture must stay in place until its destructor
  // removes it.
  _id = Log::AddSink([this](LogLevel, const std::string& line) { _lines.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(_id); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
  int n = 0;
  // Counts matching lines, so a fragment found twice in one line adds one.
  for (auto& l : _lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
