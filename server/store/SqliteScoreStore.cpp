// The SQLite backend: one connection behind a mutex (SQLite writes one at a time anyway), the
// write-ahead log, and synchronous=FULL so that a score is on disk before it is acknowledged.
#include <sqlite3.h>

#include <mutex>

#include "server/store/ScoreStore.h"

namespace scores {

namespace {

// score_counter holds a single row, forced by the CHECK. INSERT OR IGNORE leaves its value alone
// on later starts; a counter set back to 0 would rank new scores ahead of older equal ones.
const char* const kCreate = R"(
CREATE TABLE IF NOT EXISTS scores (
  game TEXT NOT NULL,
  user_id TEXT NOT NULL,
  user_name TEXT NOT NULL,
  picture TEXT NOT NULL,
  score INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY (game, user_id)
);
CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, seq);
CREATE TABLE IF NOT EXISTS score_counter (id INTEGER PRIMARY KEY CHECK (id = 1), value INTEGER NOT NULL);
INSERT OR IGNORE INTO score_counter (id, value) VALUES (1, 0);
)";

// seq orders equal scores by when they were reached: it moves only when the score improves.
const char* const kUpsert = R"(
INSERT INTO scores (game, user_id, user_name, picture, score, seq)
VALUES (?1, ?2, ?3, ?4, ?5, (SELECT value FROM score_counter WHERE id = 1))
ON CONFLICT (game, user_id) DO UPDATE SET
  user_name = excluded.user_name,
  picture = excluded.picture,
  seq = CASE WHEN excluded.score > scores.score THEN excluded.seq ELSE scores.seq END,
  score = MAX(scores.score, excluded.score)
RETURNING user_name, picture, score, seq
)";
// Runs before kUpsert in the same transaction, so the first score stored gets seq 1. A submission
// that does not improve a score uses up a number as well; the gaps do not matter, since only the
// order of seq counts.
const char* const kBump = "UPDATE score_counter SET value = value + 1 WHERE id = 1";
const char* const kFind = "SELECT user_name, picture, score, seq FROM scores WHERE game = ?1 AND user_id = ?2";
// Has to describe the same order as kTop, or the positions from Submit and Find would disagree
// with those of Top.
const char* const kAhead =
    "SELECT COUNT(*) FROM scores WHERE game = ?1 AND (score > ?2 OR (score = ?2 AND seq < ?3))";
const char* const kTop =
    "SELECT user_id, user_name, picture, score FROM scores WHERE game = ?1 ORDER BY score DESC, seq ASC LIMIT ?2";

// Owns one prepared statement from construction to finalize. An instance must be gone before the
// connection closes, because sqlite3_close refuses while statements are open; the methods below
// keep them in local scopes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return _rc == SQLITE_OK; }
  // Parameters are numbered from 1, while the columns of Text and Int start at 0. SQLITE_TRANSIENT
  // has SQLite copy the text, so the string need not live until Step.
  Statement& Bind(int i, const std::string& text) {
    sqlite3_bind_text(_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, std::int64_t value) {
    sqlite3_bind_int64(_stmt, i, value);
    return *this;
  }
  int Step() { return sqlite3_step(_stmt); }
  std::string Text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and the byte
    // count has to be that of the converted text. A NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_ERROR;
};

class SqliteScoreStore : public ScoreStore {
 public:
  explicit SqliteScoreStore(sqlite3* db) : _db(db) {}
  ~SqliteScoreStore() override { sqlite3_close(_db); }

  // Counter, upsert and ranking form one transaction. BEGIN IMMEDIATE takes the write lock at
  // once, so waiting for a writer in another process happens here, before anything has changed.
  std::optional<ScoreRecord> Submit(const std::string& schema, const ScoreRecord& record,
                                    std::string* error) override {
    std::lock_guard lock(_mutex);
    if (!_Exec("BEGIN IMMEDIATE", error)) return std::nullopt;
    ScoreRecord stored = record;
    std::int64_t seq = 0;
    bool ok = _Exec(kBump, error);
    if (ok) {
      Statement upsert(_db, kUpsert);
      ok = upsert.ok() && upsert.Bind(1, schema)
                              .Bind(2, record.userId)
                              .Bind(3, record.userName)
                              .Bind(4, record.pictureUrl)
                              .Bind(5, record.score)
                              .Step() == SQLITE_ROW;
      if (ok) {
        // The row is copied out before the second Step, which ends its validity.
        stored.userName = upsert.Text(0);
        stored.pictureUrl = upsert.Text(1);
        stored.score = upsert.Int(2);
        seq = upsert.Int(3);
      }
      // The statement is finished before the commit, or the commit would wait on it.
      ok = ok && upsert.Step() == SQLITE_DONE;
    }
    // Counted inside the transaction, so the position belongs to the very state that is committed.
    if (ok) ok = _Ahead(schema, stored.score, seq, stored.position);
    // The message is taken before ROLLBACK, which would replace what sqlite3_errmsg reports; the
    // null passed to _Exec keeps it from being overwritten.
    if (!ok) {
      *error = _Error("storing the score");
      _Exec("ROLLBACK", nullptr);
      return std::nullopt;
    }
    // A commit that fails can leave the transaction open, and the next BEGIN would then be
    // refused, as transactions do not nest.
    if (!_Exec("COMMIT", error)) {
      _Exec("ROLLBACK", nullptr);
      return std::nullopt;
    }
    return stored;
  }

  std::optional<std::vector<ScoreRecord>> Top(const std::string& schema, int count, std::string* error) override {
    std::lock_guard lock(_mutex);
    Statement top(_db, kTop);
    // The comma operator stores the message first and then yields the nullopt that is returned.
    if (!top.ok()) return *error = _Error("reading the top list"), std::nullopt;
    top.Bind(1, schema).Bind(2, std::int64_t(count));
    std::vector<ScoreRecord> out;
    int rc;
    // The size is read before the push, so the first row gets position 0 + 1 = 1. A loop that ends
    // on anything but SQLITE_DONE was cut short, and the partial list is dropped.
    while ((rc = top.Step()) == SQLITE_ROW)
      out.push_back({top.Text(0), top.Text(1), top.Text(2), top.Int(3), std::int64_t(out.size()) + 1});
    if (rc != SQLITE_DONE) return *error = _Error("reading the top list"), std::nullopt;
    return out;
  }

  std::optional<ScoreRecord> Find(const std::string& schema, const std::string& userId, std::string* error) override {
    std::lock_guard lock(_mutex);
    Statement find(_db, kFind);
    if (!find.ok()) return *error = _Error("reading a record"), std::nullopt;
    find.Bind(1, schema).Bind(2, userId);
    const int rc = find.Step();
    // Done on the first step means there is no such user: nothing is returned and *error stays
    // untouched.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) return *error = _Error("reading a record"), std::nullopt;
    ScoreRecord out{userId, find.Text(0), find.Text(1), find.Int(2), 0};
    if (!_Ahead(schema, out.score, find.Int(3), out.position)) return *error = _Error("reading a record"), std::nullopt;
    return out;
  }

 private:
  // The caller holds _mutex and, on false, writes the message itself.
  bool _Ahead(const std::string& schema, std::int64_t score, std::int64_t seq, std::int64_t& position) {
    Statement ahead(_db, kAhead);
    if (!ahead.ok() || ahead.Bind(1, schema).Bind(2, score).Bind(3, seq).Step() != SQLITE_ROW) return false;
    position = ahead.Int(0) + 1;
    return true;
  }

  // error may be null, for a rollback whose own outcome should not be reported.
  bool _Exec(const char* sql, std::string* error) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (error) *error = _Error(sql);
    return false;
  }

  std::string _Error(const std::string& what) const { return "SQLite, " + what + ": " + sqlite3_errmsg(_db); }

  std::mutex _mutex;
  sqlite3* _db;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteScoreStore(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  // A failed open usually still yields a handle, which carries the message and must be closed. It
  // is null only when memory ran out, hence the fallback to sqlite3_errstr; closing null does
  // nothing.
  if (rc != SQLITE_OK) {
    *error = "cannot open the score database " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  // Set before the first statement, so that those below also wait up to 5000 ms for a lock held
  // elsewhere.
  sqlite3_busy_timeout(db, 5000);
  // journal_mode answers with the mode it set: a file that cannot take the log says so here.
  std::string mode;
  // A lambda without captures converts to the C callback, so mode travels through the void
  // pointer. An in-memory database answers "memory" and is refused below.
  sqlite3_exec(
      db, "PRAGMA journal_mode=WAL",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &mode, nullptr);
  char* message = nullptr;
  // The || chain stops at the first failure, so message belongs to the step that failed. It is
  // allocated by SQLite and goes back through sqlite3_free, which accepts null.
  if (mode != "wal" ||
      sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr, nullptr, &message) != SQLITE_OK ||
      sqlite3_exec(db, kCreate, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = "cannot prepare the score database " + path + ": " +
             (message ? std::string(message) : mode != "wal" ? "no write-ahead log (journal mode '" + mode + "')"
                                                             : std::string(sqlite3_errmsg(db)));
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteScoreStore>(db);
}

}  // namespace scores
