// The preferences store on SQLite. WAL with synchronous=NORMAL keeps a write at a few µs and
// survives an app crash (only a power cut can lose the last writes). Only a damaged file is
// moved aside; a file that merely cannot be used right now is left alone and the store runs in
// memory, so a locked, read-only or unreachable file never costs the player a park.
#include "engine/storage/Preferences.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/SaveStatus.h"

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

// Why an open failed, and whether the file's contents are to blame.
struct OpenFailure {
  int code;
  std::string message;
  // Set where the contents were read and found wanting (integrity check, table shape).
  bool contentsAtFault = false;
};

// Only contents SQLite itself calls damaged may move a file aside. Everything else (no
// permission, a read-only file or folder, another instance's lock, no descriptors left, a full
// disk) says nothing about the file: moving it would throw a good park away.
bool IsDamage(const OpenFailure& failure) {
  const int primary = failure.code & 0xff;
  return failure.contentsAtFault || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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
  bool hadTable = false;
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
    // A "prefs" table without our columns: not a store this game wrote.
    failure->contentsAtFault = (failure->code & 0xff) == SQLITE_ERROR;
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
  // A new store is made of 1 KB pages: every write puts one page into the write-ahead log, and
  // a settings row is a few dozen bytes. The log (1000 pages between checkpoints) then stays at
  // about 1 MB instead of 4, and a write costs about half as much to get onto the disk. A file
  // that already holds pages keeps its size (SQLite ignores the setting there), so a store from
  // an older build opens as it is.
  if (auto failure = QueryText(db, "PRAGMA page_size=1024", answer)) {
    return failure;
  }
  // quick_check first: it reads every page, so a damaged file fails here rather than later.
  if (auto failure = QueryText(db, "PRAGMA quick_check", answer)) {
    return failure;
  }
  if (answer != "ok") {
    return OpenFailure{SQLITE_CORRUPT, "integrity check failed: " + answer, true};
  }
  // Read before anything writes (the WAL switch rewrites the header), so a file that turns
  // out damaged is moved aside exactly as it was found.
  if (auto failure = QueryText(db,
                               "SELECT count(*) FROM sqlite_schema "
                               "WHERE type = 'table' AND name = 'prefs'",
                               answer)) {
    return failure;
  }
  out.hadTable = answer != "0";
  if (out.hadTable) {
    if (auto failure = LoadRows(db, out.cache)) {
      return failure;
    }
  }
  // A file we may read but not write (mode 0444, a read-only mount): its values are good, but
  // nothing would be saved, so it is used like a locked one, from memory.
  if (sqlite3_db_readonly(db, "main") == 1) {
    return OpenFailure{SQLITE_READONLY, "the file is read-only"};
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

// Renames the file and its WAL side files to "<name>.damaged-<stamp>[-n]", keeping them
// together so the set can still be opened for a bug report. Returns the new name, or nullopt.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  const std::optional<std::filesystem::path> kept = KeepAside(file);
  if (!kept) {
    return std::nullopt;
  }
  const std::filesystem::path& target = *kept;
  std::error_code ec;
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
  explicit Impl(SaveStatus* s) : status(s) {}

  OpenedDb store;
  std::filesystem::path file;
  SaveStatus* status;
  bool writeFailing = false;
  // Keys whose last write or removal did not reach the file; written again (or removed) with
  // the next write that goes through, so a full disk that clears loses nothing.
  std::set<std::string, std::less<>> unsaved;

  void Store(std::string_view key, Value value);
  bool Upsert(const std::string& key, const Value& value);
  bool Erase(const std::string& key);
  bool Step(sqlite3_stmt* stmt);
  // Records the outcome of a write; `what` and `key` only name it in the log if it failed.
  void Written(bool ok, std::string_view what, std::string_view key = {});
  void WriteUnsaved();
};

bool Preferences::Impl::Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

bool Preferences::Impl::Upsert(const std::string& key, const Value& value) {
  sqlite3_stmt* s = store.upsert.get();
  // Bound from the cached strings, which outlive the step; the key is never a null pointer.
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(s, 3, *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Step(s);
}

bool Preferences::Impl::Erase(const std::string& key) {
  sqlite3_stmt* s = store.erase.get();
  sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Step(s);
}

void Preferences::Impl::WriteUnsaved() {
  while (!unsaved.empty()) {
    const std::string& key = *unsaved.begin();
    const auto it = store.cache.find(key);
    const bool ok = it != store.cache.end() ? Upsert(it->first, it->second) : Erase(key);
    if (!ok) {
      return;
    }
    unsaved.erase(unsaved.begin());
  }
}

void Preferences::Impl::Written(bool ok, std::string_view what, std::string_view key) {
  if (ok) {
    if (writeFailing) {
      WriteUnsaved();
      if (!unsaved.empty()) {
        return;  // Still failing: the next write tries again.
      }
      writeFailing = false;
      Log::Info("preferences: writing to " + file.string() + " works again");
      if (status != nullptr) {
        status->Recovered(file.filename().string());
      }
    }
    return;
  }
  if (!key.empty()) {
    unsaved.emplace(key);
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
               " (kept in memory, written again once the file takes writes)";
    Log::Error(message);
    if (status != nullptr) {
      status->Failing(file.filename().string(), "cannot save to " + file.filename().string() +
                                                    ": " + sqlite3_errmsg(store.db.get()));
    }
  }
}

void Preferences::Impl::Store(std::string_view key, Value value) {
  auto it = store.cache.find(key);
  if (it == store.cache.end()) {
    it = store.cache.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  if (store.upsert == nullptr) {
    return;
  }
  Written(Upsert(it->first, it->second), "key", it->first);
}

Preferences::Preferences(SaveStatus* status) : impl_(std::make_unique<Impl>(status)) {}

Preferences::~Preferences() = default;

namespace {

// What was on disk before the open, for telling a first run from a reset.
enum class FoundFile { None, Empty, WithData, NotRegular };

FoundFile Inspect(const std::filesystem::path& file) {
  std::error_code ec;
  const auto st = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(st)) {
    return FoundFile::None;
  }
  if (!std::filesystem::is_regular_file(st)) {
    return FoundFile::NotRegular;
  }
  return std::filesystem::file_size(file, ec) == 0 && !ec ? FoundFile::Empty : FoundFile::WithData;
}

}  // namespace

bool Preferences::Open(const std::filesystem::path& dbFile) {
  Close();
  impl_->file = dbFile;
  const std::string storeName = dbFile.filename().string();

  OpenedDb opened;
  const FoundFile found = Inspect(dbFile);
  std::optional<OpenFailure> failure;
  if (found == FoundFile::NotRegular) {
    // A FIFO or a folder in its place: SQLite could block on it, and it is not ours to move.
    failure = OpenFailure{SQLITE_CANTOPEN, "not a regular file"};
  } else {
    failure = OpenDb(dbFile, opened);
  }
  if (failure && IsDamage(*failure)) {
    opened = OpenedDb{};  // Releases the handle so the file can be renamed.
    const std::optional<std::filesystem::path> movedTo = MoveAside(dbFile);
    if (movedTo) {
      Log::Error("preferences: " + dbFile.string() + " is damaged (" + failure->message +
                 "); kept it aside as " + movedTo->string() + " and started fresh settings");
      failure = OpenDb(dbFile, opened);
    }
  } else if (!failure && !opened.hadTable && found != FoundFile::None) {
    // Nothing to keep aside, but the player's settings are gone: say so, loudly.
    Log::Error("preferences: " + dbFile.string() +
               (found == FoundFile::Empty ? " was an empty file" : " held no settings table") +
               "; started fresh settings in it (nothing was kept aside)");
  }
  if (failure) {
    // Whatever could be read stays readable this session; nothing reaches the file.
    Cache readable = IsDamage(*failure) ? Cache{} : std::move(opened.cache);
    opened = OpenedDb{};
    Log::Error("preferences: cannot open " + dbFile.string() + " (" + failure->message +
               "); left it as it is: settings are kept in memory only and progress is not "
               "being saved this session");
    if (impl_->status != nullptr) {
      impl_->status->Failing(storeName, "cannot open " + storeName + " (" + failure->message + ")");
    }
    impl_->store.cache = std::move(readable);
    return false;
  }
  impl_->store = std::move(opened);
  if (impl_->status != nullptr) {
    impl_->status->Recovered(storeName);
  }
  return true;
}

void Preferences::Close() {
  impl_->store = OpenedDb{};
  impl_->writeFailing = false;
  impl_->unsaved.clear();
}

bool Preferences::IsOpen() const { return impl_->store.db != nullptr; }

bool Preferences::Flush() {
  sqlite3* db = impl_->store.db.get();
  if (db == nullptr) {
    return false;
  }
  if (impl_->writeFailing) {
    impl_->Written(true, "", "");  // tries the unsaved keys again, and says so when they go
  }
  if (!impl_->unsaved.empty()) {
    return false;
  }
  const int rc =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "preferences: cannot flush ";
    message.append(impl_->file.string())
        .append(" to the disk: ")
        .append(sqlite3_errmsg(db))
        .append(" (the settings are written; a power cut may lose the last ones)");
    Log::Error(message);
    return false;
  }
  return true;
}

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
  const std::string removed = it->first;
  impl_->store.cache.erase(it);
  if (impl_->store.erase != nullptr) {
    impl_->Written(impl_->Erase(removed), "the removal of key", removed);
  }
}

void Preferences::DeleteAll() {
  Cache removed = std::move(impl_->store.cache);
  impl_->store.cache.clear();
  if (sqlite3_stmt* s = impl_->store.eraseAll.get()) {
    const bool ok = impl_->Step(s);
    if (!ok) {
      for (const auto& [key, value] : removed) {
        impl_->unsaved.insert(key);
      }
    }
    impl_->Written(ok, "the removal of all keys");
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
