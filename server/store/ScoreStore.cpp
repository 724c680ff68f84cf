#include "server/store/ScoreStore.h"

namespace scores {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& database, std::string* error) {
  if (database.empty()) {
    *error = "no database given";
    return nullptr;
  }
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
    return OpenPostgresScoreStore(database, error);
  return OpenSqliteScoreStore(database, error);
}

}  // namespace scores
