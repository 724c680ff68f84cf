// The PostgreSQL backend: one connection behind a mutex, every statement through
// PQexecParams with its values as parameters. A connection that broke (the database
// restarted) is reset once before a call gives up.
#include <libpq-fe.h>

#include <mutex>
#include <vector>

#include "server/store/ScoreStore.h"

namespace scores {

namespace {

// IF NOT EXISTS lets this run on each start. The primary key is the conflict target kUpsert relies
// on, and the index has the column order kTop sorts by within one game.
const char* const kCreate = R"(
CREATE TABLE IF NOT EXISTS scores (
  game TEXT NOT NULL,
  user_id TEXT NOT NULL,
  user_name TEXT NOT NULL,
  picture TEXT NOT NULL,
  score BIGINT NOT NULL,
  seq BIGINT NOT NULL,
  PRIMARY KEY (game, user_id)
);
CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, seq);
CREATE SEQUENCE IF NOT EXISTS score_seq;
)";

// seq orders equal scores by when they were reached: it moves only when the score improves.
const char* const kUpsert = R"(
INSERT INTO scores (game, user_id, user_name, picture, score, seq)
VALUES ($1, $2, $3, $4, $5::bigint, nextval('score_seq'))
ON CONFLICT (game, user_id) DO UPDATE SET
  user_name = EXCLUDED.user_name,
  picture = EXCLUDED.picture,
  seq = CASE WHEN EXCLUDED.score > scores.score THEN EXCLUDED.seq ELSE scores.seq END,
  score = GREATEST(scores.score, EXCLUDED.score)
RETURNING user_name, picture, score, seq
)";
const char* const kFind = "SELECT user_name, picture, score, seq FROM scores WHERE game = $1 AND user_id = $2";
// Counts the records ranked before a given score and seq, by the same order as kTop. With rows
// (300, seq 4), (200, seq 5) and (200, seq 9), the last one has two ahead and so stands third.
const char* const kAhead =
    "SELECT COUNT(*) FROM scores WHERE game = $1 AND (score > $2::bigint OR (score = $2::bigint AND seq < $3::bigint))";
const char* const kTop =
    "SELECT user_id, user_name, picture, score FROM scores WHERE game = $1 ORDER BY score DESC, seq ASC LIMIT $2::int";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// _Run asks for results in text format, so numbers arrive as digits. stoll throws on empty text,
// which is how libpq shows NULL; the columns read here are NOT NULL or a count.
std::int64_t _Int(const PGresult* r, int row, int column) { return std::stoll(PQgetvalue(r, row, column)); }
std::string _Text(const PGresult* r, int row, int column) {
  return std::string(PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column)));
}

class PostgresScoreStore : public ScoreStore {
 public:
  // Takes over the connection, which the destructor closes.
  explicit PostgresScoreStore(PGconn* db) : _db(db) {}
  ~PostgresScoreStore() override { PQfinish(_db); }

  // The upsert returns one row whether it inserted or updated, so row 0 is read without a count.
  // The mutex stays held through _Ahead, so no other thread of this store can add a score between
  // the write and the ranking.
  std::optional<ScoreRecord> Submit(const std::string& schema, const ScoreRecord& record,
                                    std::string* error) override {
    std::lock_guard lock(_mutex);
    const std::string score = std::to_string(record.score);
    Result r = _Run(kUpsert, {schema, record.userId, record.userName, record.pictureUrl, score}, error);
    if (!r) return std::nullopt;
    ScoreRecord stored = record;
    // The answer is what the table now holds: 150 sent against a stored 200 returns 200, ranked
    // with the seq of that 200. The seq stays text, as it only goes back as a parameter.
    stored.userName = _Text(r.get(), 0, 0);
    stored.pictureUrl = _Text(r.get(), 0, 1);
    stored.score = _Int(r.get(), 0, 2);
    if (!_Ahead(schema, stored.score, _Text(r.get(), 0, 3), stored.position, error)) return std::nullopt;
    return stored;
  }

  std::optional<std::vector<ScoreRecord>> Top(const std::string& schema, int count, std::string* error) override {
    std::lock_guard lock(_mutex);
    Result r = _Run(kTop, {schema, std::to_string(count)}, error);
    if (!r) return std::nullopt;
    std::vector<ScoreRecord> out;
    for (int row = 0; row < PQntuples(r.get()); ++row)
      out.push_back({_Text(r.get(), row, 0), _Text(r.get(), row, 1), _Text(r.get(), row, 2), _Int(r.get(), row, 3),
                     row + 1});
    return out;
  }

  std::optional<ScoreRecord> Find(const std::string& schema, const std::string& userId, std::string* error) override {
    std::lock_guard lock(_mutex);
    Result r = _Run(kFind, {schema, userId}, error);
    // Both cases return nothing, but only a failed statement has written *error.
    if (!r || PQntuples(r.get()) == 0) return std::nullopt;
    ScoreRecord out{userId, _Text(r.get(), 0, 0), _Text(r.get(), 0, 1), _Int(r.get(), 0, 2), 0};
    if (!_Ahead(schema, out.score, _Text(r.get(), 0, 3), out.position, error)) return std::nullopt;
    return out;
  }

  // Runs the schema statements; false with *error when the database refuses them.
  bool Prepare(std::string* error) {
    // PQexec takes several statements in one string, which PQexecParams does not.
    Result r(PQexec(_db, kCreate), &PQclear);
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) return true;
    *error = std::string("PostgreSQL, creating the tables: ") + PQerrorMessage(_db);
    return false;
  }

 private:
  // The caller holds _mutex. With nobody ahead the count is 0, which gives position 1.
  bool _Ahead(const std::string& schema, std::int64_t score, const std::string& seq, std::int64_t& position,
              std::string* error) {
    Result r = _Run(kAhead, {schema, std::to_string(score), seq}, error);
    if (!r) return false;
    position = _Int(r.get(), 0, 0) + 1;
    return true;
  }

  // The result of a statement that returns rows, or nothing with *error.
  Result _Run(const char* sql, const std::vector<std::string>& values, std::string* error) {
    // These pointers refer to the strings in values, which outlive the call below.
    std::vector<const char*> params;
    for (const std::string& v : values) params.push_back(v.c_str());
    // A statement refused on a working connection ends the loop at once, since a second try would
    // meet the same refusal. After a broken connection it runs again; an upsert that had already
    // been committed does no harm then, because an equal score leaves score and seq as they were.
    for (int attempt = 0; attempt < 2; ++attempt) {
      Result r(PQexecParams(_db, sql, static_cast<int>(params.size()), nullptr, params.data(), nullptr, nullptr, 0),
               &PQclear);
      if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) return r;
      if (PQstatus(_db) == CONNECTION_OK || attempt == 1) break;
      PQreset(_db);
    }
    *error = std::string("PostgreSQL: ") + PQerrorMessage(_db);
    return Result(nullptr, &PQclear);
  }

  // Taken by Submit, Top and Find; _Ahead and _Run expect it held, as one connection cannot serve
  // two threads at once. It is not recursive, so those three must not call one another.
  std::mutex _mutex;
  PGconn* _db;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresScoreStore(const std::string& connection, std::string* error) {
  PGconn* db = PQconnectdb(connection.c_str());
  // libpq hands back a connection object even when connecting failed; it holds the message and
  // still has to be freed, in that order.
  if (PQstatus(db) != CONNECTION_OK) {
    *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(db);
    PQfinish(db);
    return nullptr;
  }
  auto store = std::make_unique<PostgresScoreStore>(db);
  // On failure the store's destructor closes the connection.
  if (!store->Prepare(error)) return nullptr;
  return store;
}

}  // namespace scores
