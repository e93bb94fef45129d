// The preferences store on SQLite. WAL with synchronous=NORMAL keeps a write at a few µs and
// survives an app crash (only a power cut can lose the last writes). A damaged file is moved
// aside rather than fixed, so the park always starts; the player loses settings, not the game.
#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
using Cache = std::map<std::string, Preferences::Value, std::less<>>;

// Why an open failed: the SQLite code decides whether the file is to blame.
struct OpenFailure {
  int code;
  std::string message;
};

// Failures that say nothing about the file's contents: moving the file aside would lose good
// settings (another instance holding the lock, a full disk, a read-only folder).
bool IsEnvironmentFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

OpenFailure FailureOf(sqlite3* db, int code) {
  return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

struct OpenedDb {
  Db db;
  Stmt upsert;
  Stmt erase;
  Stmt eraseAll;
  Cache cache;
};

std::optional<OpenFailure> Prepare(sqlite3* db, const char* sql, Stmt& out) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  out.reset(stmt);
  if (rc != SQLITE_OK) {
    return FailureOf(db, rc);
  }
  return std::nullopt;
}

// Runs one statement and returns the first column of its first row ("" if none).
std::optional<OpenFailure> QueryText(sqlite3* db, const char* sql, std::string& firstValue) {
  Stmt stmt;
  if (auto failure = Prepare(db, sql, stmt)) {
    return failure;
  }
  firstValue.clear();
  int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(stmt.get(), 0)) {
      firstValue = reinterpret_cast<const char*>(text);
    }
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
  }
  if (rc != SQLITE_DONE) {
    return FailureOf(db, rc);
  }
  return std::nullopt;
}

std::optional<OpenFailure> LoadRows(sqlite3* db, Cache& cache) {
  Stmt select;
  if (auto failure = Prepare(db, "SELECT key, type, value FROM prefs", select)) {
    return failure;
  }
  sqlite3_stmt* s = select.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (keyText == nullptr) {
      continue;
    }
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    switch (sqlite3_column_int(s, 1)) {
      case static_cast<int>(Preferences::Type::Int):
        cache[std::move(key)] = static_cast<int>(sqlite3_column_int64(s, 2));
        break;
      case static_cast<int>(Preferences::Type::Float):
        cache[std::move(key)] = static_cast<float>(sqlite3_column_double(s, 2));
        break;
      case static_cast<int>(Preferences::Type::String): {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        cache[std::move(key)] = std::string(text != nullptr ? text : "",
                                            static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
        break;
      }
      default:
        // A newer build's type: skip the row rather than misread it.
        Log::Warning("preferences: skipping key '" + key + "' of unknown type");
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    return FailureOf(db, rc);
  }
  return std::nullopt;
}

std::optional<OpenFailure> OpenDb(const std::filesystem::path& file, OpenedDb& out) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  out.db.reset(raw);  // Set even on failure: the handle carries the message and must be closed.
  if (rc != SQLITE_OK) {
    return FailureOf(raw, rc);
  }
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);

  // One game owns its preferences: an exclusive lock drops the six lock calls per write
  // (≈30 % of its cost) and makes a second instance on the same folder fail to open, logged,
  // instead of both writing. Set before the first read so WAL keeps its index in memory.
  std::string answer;
  if (auto failure = QueryText(db, "PRAGMA locking_mode=EXCLUSIVE", answer)) {
    return failure;
  }
  // quick_check first: it reads every page, so a damaged file fails here rather than later.
  if (auto failure = QueryText(db, "PRAGMA quick_check", answer)) {
    return failure;
  }
  if (answer != "ok") {
    return OpenFailure{SQLITE_CORRUPT, "integrity check failed: " + answer};
  }
  // Read before anything writes (the WAL switch rewrites the header), so a file that turns
  // out damaged is moved aside exactly as it was found.
  if (auto failure = QueryText(db,
                               "SELECT count(*) FROM sqlite_schema "
                               "WHERE type = 'table' AND name = 'prefs'",
                               answer)) {
    return failure;
  }
  if (answer != "0") {
    if (auto failure = LoadRows(db, out.cache)) {
      return failure;
    }
  }
  if (auto failure = QueryText(db, "PRAGMA journal_mode=WAL", answer)) {
    return failure;
  }
  if (answer != "wal") {
    Log::Warning("preferences: " + file.string() + " runs in " + answer +
                 " journal mode, not WAL; writes will be slower");
  }
  if (auto failure = QueryText(db, "PRAGMA synchronous=NORMAL", answer)) {
    return failure;
  }
  if (auto failure = QueryText(db,
                               "CREATE TABLE IF NOT EXISTS prefs("
                               "key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                               answer)) {
    return failure;
  }
  if (auto failure = Prepare(db,
                             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                             "value = excluded.value",
                             out.upsert)) {
    return failure;
  }
  if (auto failure = Prepare(db, "DELETE FROM prefs WHERE key = ?1", out.erase)) {
    return failure;
  }
  return Prepare(db, "DELETE FROM prefs", out.eraseAll);
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Renames the file and its WAL side files to "<name>.damaged-<stamp>[-n]", keeping them
// together so the set can still be opened for a bug report. Returns the new name, or nullopt.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  target += ".damaged-" + UtcStamp();
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n) {
    target = file;
    target += ".damaged-" + UtcStamp() + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error("preferences: cannot move damaged " + file.string() + " aside: " + ec.message());
    return std::nullopt;
  }
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = file;
    from += side;
    if (std::filesystem::exists(from, ec)) {
      std::filesystem::path to = target;
      to += side;
      std::filesystem::rename(from, to, ec);
      if (ec) {
        // A stale WAL would be replayed into the fresh file: better to lose it.
        std::filesystem::remove(from, ec);
      }
    }
  }
  return target;
}

}  // namespace

struct Preferences::Impl {
  OpenedDb store;
  std::filesystem::path file;
  bool writeFailing = false;

  void Store(std::string_view key, Value value);
  // Steps a bound write; `what` and `key` only name it in the log if it fails.
  void Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key = {});
};

void Preferences::Impl::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE) {
    if (writeFailing) {
      writeFailing = false;
      Log::Info("preferences: writing to " + file.string() + " works again");
    }
    return;
  }
  // Logged once per run of failures: a full disk would otherwise log every frame.
  if (!writeFailing) {
    writeFailing = true;
    std::string message = "preferences: cannot save ";
    message += what;
    if (!key.empty()) {
      message += " '";
      message += key;
      message += "'";
    }
    message += " to " + file.string() + ": " + sqlite3_errmsg(store.db.get()) +
               " (the change is kept for this session only)";
    Log::Error(message);
  }
}

void Preferences::Impl::Store(std::string_view key, Value value) {
  auto it = store.cache.find(key);
  if (it == store.cache.end()) {
    it = store.cache.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  sqlite3_stmt* s = store.upsert.get();
  if (s == nullptr) {
    return;
  }
  // Bound from the cached strings, which outlive the step; the key is never a null pointer.
  const std::string& cachedKey = it->first;
  sqlite3_bind_text(s, 1, cachedKey.c_str(), static_cast<int>(cachedKey.size()), SQLITE_STATIC);
  sqlite3_bind_int(s, 2, static_cast<int>(it->second.index()));
  if (const int* i = std::get_if<int>(&it->second)) {
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&it->second)) {
    sqlite3_bind_double(s, 3, *f);
  } else {
    const std::string& text = std::get<std::string>(it->second);
    sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  Run(s, "key", cachedKey);
}

Preferences::Preferences() : impl_(std::make_unique<Impl>()) {}

Preferences::~Preferences() = default;

bool Preferences::Open(const std::filesystem::path& dbFile) {
  Close();
  impl_->file = dbFile;

  OpenedDb opened;
  std::optional<OpenFailure> failure = OpenDb(dbFile, opened);
  if (failure) {
    opened = OpenedDb{};  // Releases the handle so the file can be renamed.
    std::error_code ec;
    const bool fileExists = std::filesystem::exists(dbFile, ec);
    if (fileExists && !IsEnvironmentFailure(failure->code)) {
      const std::optional<std::filesystem::path> movedTo = MoveAside(dbFile);
      if (movedTo) {
        Log::Error("preferences: " + dbFile.string() + " is damaged (" + failure->message +
                   "); moved it aside to " + movedTo->string() + " and started fresh settings");
        failure = OpenDb(dbFile, opened);
      }
    }
  }
  if (failure) {
    opened = OpenedDb{};
    Log::Error("preferences: cannot open " + dbFile.string() + " (" + failure->message +
               "); settings are kept in memory only this session");
    return false;
  }
  impl_->store = std::move(opened);
  return true;
}

void Preferences::Close() {
  impl_->store = OpenedDb{};
  impl_->writeFailing = false;
}

bool Preferences::IsOpen() const { return impl_->store.db != nullptr; }

void Preferences::SetInt(std::string_view key, int value) { impl_->Store(key, value); }

void Preferences::SetFloat(std::string_view key, float value) { impl_->Store(key, value); }

void Preferences::SetString(std::string_view key, std::string value) {
  impl_->Store(key, std::move(value));
}

namespace {

template <typename T>
const T* Find(const Cache& cache, std::string_view key) {
  const auto it = cache.find(key);
  return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int Preferences::GetInt(std::string_view key, int def) const {
  const int* value = Find<int>(impl_->store.cache, key);
  return value != nullptr ? *value : def;
}

float Preferences::GetFloat(std::string_view key, float def) const {
  const float* value = Find<float>(impl_->store.cache, key);
  return value != nullptr ? *value : def;
}

std::string Preferences::GetString(std::string_view key, std::string def) const {
  const std::string* value = Find<std::string>(impl_->store.cache, key);
  return value != nullptr ? *value : def;
}

bool Preferences::HasKey(std::string_view key) const {
  return impl_->store.cache.find(key) != impl_->store.cache.end();
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = impl_->store.cache.find(key);
  if (it == impl_->store.cache.end()) {
    return;
  }
  if (sqlite3_stmt* s = impl_->store.erase.get()) {
    sqlite3_bind_text(s, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_STATIC);
    impl_->Run(s, "the removal of key", it->first);
  }
  impl_->store.cache.erase(it);
}

void Preferences::DeleteAll() {
  impl_->store.cache.clear();
  if (sqlite3_stmt* s = impl_->store.eraseAll.get()) {
    impl_->Run(s, "the removal of all keys");
  }
}

std::vector<Preferences::Entry> Preferences::All() const {
  std::vector<Entry> entries;
  entries.reserve(impl_->store.cache.size());
  for (const auto& [key, value] : impl_->store.cache) {
    entries.push_back({key, static_cast<Type>(value.index()), value});
  }
  return entries;
}

}  // namespace engine
