// recordwriter: writes save records through the game's save store until it is killed, and
// checks afterwards that every record is one that some writer wrote completely.
//   recordwriter init DIR            writes the first version of every record, then exits
//   recordwriter write DIR WRITER    rewrites the records in turn for ever (WRITER: 1..9)
//   recordwriter check DIR           prints "<corrupt> <temporaries>" and exits 0
// A record holds its writer, its sequence number and a padding whose length and letter follow
// from both, so a torn, mixed or empty record cannot pass for a whole one. The padding makes
// each write long enough for a kill to land inside it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "game/persistence/SaveStore.h"

namespace {

using persistence::SaveClass;
using persistence::SaveSlot;
using persistence::SaveStore;
using persistence::SaveValue;

constexpr int kRecords = 3;

std::string RecordId(int record) { return "kill" + std::to_string(record); }

SaveValue Record(int32_t writer, int32_t sequence) {
  const size_t pad = 1 + static_cast<size_t>(sequence * 7919 + writer * 104729) % (256 * 1024);
  return SaveClass{"Kill.Record",
                   {{"writer", writer}, {"sequence", sequence}, {"pad", std::string(pad, static_cast<char>('a' + (sequence + writer) % 26))}}};
}

bool Whole(const SaveValue& v, int record) {
  const SaveClass* c = v.TryAs<SaveClass>();
  if (!c || c->members.size() != 3) return false;
  const int32_t* writer = c->members[0].value.TryAs<int32_t>();
  const int32_t* sequence = c->members[1].value.TryAs<int32_t>();
  if (!writer || !sequence || *sequence % kRecords != record) return false;
  return v == Record(*writer, *sequence);
}

int Usage() {
  std::fprintf(stderr, "usage: recordwriter init DIR | write DIR WRITER | check DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  SaveStore store(argv[2]);
  try {
    if (command == "init" && argc == 3) {
      for (int r = 0; r < kRecords; ++r) store.SaveGameObjectState(SaveSlot::Slot0, RecordId(r), Record(0, r));
      return 0;
    }
    if (command == "write" && argc == 4) {
      const int writer = std::atoi(argv[3]);
      if (writer < 1 || writer > 9) return Usage();
      for (int32_t sequence = kRecords;; ++sequence) {
        store.SaveGameObjectState(SaveSlot::Slot0, RecordId(sequence % kRecords), Record(writer, sequence));
      }
    }
    if (command == "check" && argc == 3) {
      int corrupt = 0;
      for (int r = 0; r < kRecords; ++r) {
        try {
          const std::optional<SaveValue> v = store.LoadGameObjectState(SaveSlot::Slot0, RecordId(r));
          if (!v || !Whole(*v, r)) ++corrupt;
        } catch (const std::exception& e) {
          std::fprintf(stderr, "recordwriter: %s: %s\n", RecordId(r).c_str(), e.what());
          ++corrupt;
        }
      }
      int temporaries = 0;
      for (const auto& e : std::filesystem::directory_iterator(store.SlotFolder(SaveSlot::Slot0))) {
        if (persistence::IsTemporaryRecordName(e.path().filename().string())) ++temporaries;
      }
      std::printf("%d %d\n", corrupt, temporaries);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "recordwriter: %s\n", e.what());
    return 1;
  }
  return Usage();
}
