#pragma once
// Where the score service keeps its records: each user's best score per schema (a game's
// name at the service), with the name and picture the user last sent. The ranking is by score,
// highest first; of equal scores the one reached first ranks higher, so positions never tie
// and the top list is the same whoever asks.
//
// Two backends, chosen by OpenScoreStore: SQLite (one file, write-ahead log, every commit on
// disk before it is acknowledged) and PostgreSQL. Every method is safe to call from several
// threads at once; every value reaches the database as a bound parameter.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scores {

struct ScoreRecord {
  std::string userId;
  std::string userName;
  std::string pictureUrl;
  std::int64_t score = 0;
  std::int64_t position = 0;  // 1 for the best; 0 when not known
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Keeps the higher of the stored and the given score; the name and picture become the given
  // ones either way. Returns the user's record as stored, with its position.
  virtual std::optional<ScoreRecord> Submit(const std::string& schema, const ScoreRecord& record,
                                            std::string* error) = 0;
  // The best `count` records of the schema, in ranking order, positions filled in.
  virtual std::optional<std::vector<ScoreRecord>> Top(const std::string& schema, int count, std::string* error) = 0;
  // The user's record with its position; nothing, with *error left empty, when there is none.
  virtual std::optional<ScoreRecord> Find(const std::string& schema, const std::string& userId,
                                          std::string* error) = 0;
};

// "postgresql://..." (or "postgres://...") connects to PostgreSQL; anything else is the path
// of a SQLite file, created when missing. Nothing, with *error, when it cannot be opened.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& database, std::string* error);

std::unique_ptr<ScoreStore> OpenSqliteScoreStore(const std::string& path, std::string* error);
std::unique_ptr<ScoreStore> OpenPostgresScoreStore(const std::string& connection, std::string* error);

}  // namespace scores
