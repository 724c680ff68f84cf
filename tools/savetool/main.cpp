// savetool: reads and writes the game's save records from the command line.
//   savetool [--plain] [--key HEX] decode FILE       one JSON line {"type": T, "value": V}
//   savetool [--plain] [--key HEX] encode FILE JSON  writes JSON as a record the game reads
//   savetool [--plain] [--key HEX] dump DIR          every record of a folder, one line each
// --plain skips the cipher (the whole-game "game.data" file); --key overrides the file key.
// A record that does not decode is a one-line error and exit status 1; bad usage exits 2.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/persistence/RecordFile.h"
#include "tools/savetool/SaveJson.h"

namespace {

namespace fs = std::filesystem;
using persistence::RecordCodec;

constexpr const char* kUsage =
    "usage: savetool [--plain] [--key HEX] decode FILE | encode FILE JSON | dump DIR";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string _Dump(const savetool::Json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

uint32_t _ParseKey(std::string text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text = text.substr(2);
  if (text.empty() || text.size() > 8 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
    throw UsageError("--key needs 1 to 8 hexadecimal digits");
  }
  return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

std::string _DecodeLine(const std::string& path, const RecordCodec& codec) {
  std::optional<persistence::SaveValue> value = persistence::ReadRecordFile(path, codec);
  if (!value) throw std::runtime_error("no such file");
  return _Dump(savetool::ToJson(*value));
}

int _Decode(const std::string& path, const RecordCodec& codec) {
  try {
    std::cout << _DecodeLine(path, codec) << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "savetool: " << path << ": " << e.what() << "\n";
    return 1;
  }
}

int _Encode(const std::string& path, const std::string& text, const RecordCodec& codec) {
  try {
    const savetool::Json j = savetool::Json::parse(text);
    persistence::WriteRecordFile(path, savetool::FromJson(j), codec);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "savetool: " << path << ": " << e.what() << "\n";
    return 1;
  }
}

int _DumpFolder(const std::string& dir, const RecordCodec& codec) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    std::error_code typeError;
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(typeError) && !persistence::IsTemporaryRecordName(name)) names.push_back(name);
  }
  if (ec) {
    std::cerr << "savetool: " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(names.begin(), names.end());
  int status = 0;
  for (const std::string& name : names) {
    try {
      const std::string line = _DecodeLine((fs::path(dir) / name).string(), codec);
      std::cout << name << " " << line << "\n";
    } catch (const std::exception& e) {
      std::cout << name << " error: " << e.what() << "\n";
      status = 1;
    }
  }
  return status;
}

int _Run(int argc, char** argv) {
  RecordCodec codec;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--plain") {
      codec.encrypted = false;
    } else if (a == "--key") {
      if (i + 1 >= argc) throw UsageError("--key needs a value");
      codec.fileKey = _ParseKey(argv[++i]);
    } else if (a.starts_with("--")) {
      throw UsageError("unknown option " + a);
    } else {
      args.push_back(a);
    }
  }
  if (args.size() == 2 && args[0] == "decode") return _Decode(args[1], codec);
  if (args.size() == 3 && args[0] == "encode") return _Encode(args[1], args[2], codec);
  if (args.size() == 2 && args[0] == "dump") return _DumpFolder(args[1], codec);
  throw UsageError("expected a command");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return _Run(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "savetool: " << e.what() << "\n" << kUsage << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "savetool: " << e.what() << "\n";
    return 1;
  }
}
