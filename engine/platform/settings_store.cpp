#include "engine/platform/settings_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/contract.h"

namespace fs = std::filesystem;

namespace {

void writeToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

SettingsLogHook errorHook = &writeToStderr;
SettingsStore* installedStore = nullptr;

void logError(std::string_view line) { errorHook(line); }

void (*commitHook)(const std::filesystem::path& file) = nullptr;

std::string describe(const fs::path& file) { return "settings store " + file.string(); }

// Why an open or a write did not work. `damaged` marks a file that is there but is not
// a settings database we can read, as opposed to one we cannot reach (permissions,
// disk full), which must never be set aside.
struct Failure {
  std::string reason;
  bool damaged = false;
};

bool isDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Failure sqlFailure(sqlite3* db, int code, std::string_view what) {
  return {std::string(what) + ": " + sqlite3_errmsg(db), isDamageCode(code)};
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::optional<Failure> exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code == SQLITE_OK) return std::nullopt;
  Failure failure{std::string(sql) + ": " + (message ? message : sqlite3_errstr(code)), isDamageCode(code)};
  sqlite3_free(message);
  return failure;
}

std::optional<Failure> prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  if (code != SQLITE_OK) return sqlFailure(db, code, sql);
  return std::nullopt;
}

// Runs a prepared write and readies it for the next use.
std::optional<Failure> run(sqlite3* db, sqlite3_stmt* statement, std::string_view what) {
  const int code = sqlite3_step(statement);
  std::optional<Failure> failure;
  if (code != SQLITE_DONE) failure = sqlFailure(db, code, what);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return failure;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::optional<Failure> quickCheck(sqlite3* db) {
  Statement statement;
  if (auto failure = prepare(db, "PRAGMA quick_check", statement)) return failure;
  const int code = sqlite3_step(statement.get());
  if (code != SQLITE_ROW) return sqlFailure(db, code, "PRAGMA quick_check");
  const std::string_view verdict = columnText(statement.get(), 0);
  if (verdict != "ok") return Failure{"quick_check: " + std::string(verdict), true};
  return std::nullopt;
}

constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";
constexpr std::array<std::string_view, 5> kColumns{"key", "kind", "ival", "fval", "sval"};

// The kind column holds the index of the value's alternative in SettingsStore::Value.
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
constexpr int kStringKind = 2;

// Sets `missing` for a database without any table (a new file); a database holding
// anything but our kv table is someone else's file or a damaged one.
std::optional<Failure> checkSchema(sqlite3* db, bool& missing) {
  Statement tables;
  if (auto failure = prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", tables)) {
    return failure;
  }
  int tableCount = 0;
  bool hasKv = false;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(tables.get())) == SQLITE_ROW) {
    ++tableCount;
    hasKv = hasKv || columnText(tables.get(), 0) == "kv";
  }
  if (code != SQLITE_DONE) return sqlFailure(db, code, "reading the schema");
  if (!hasKv) {
    missing = true;
    if (tableCount > 0) return Failure{"it has tables but no kv table", true};
    return std::nullopt;
  }
  missing = false;

  Statement columns;
  if (auto failure = prepare(db, "PRAGMA table_info(kv)", columns)) return failure;
  std::size_t count = 0;
  bool matches = true;
  while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const bool isPrimaryKey = sqlite3_column_int(columns.get(), 5) != 0;
    matches = matches && count < kColumns.size() && columnText(columns.get(), 1) == kColumns[count] &&
              isPrimaryKey == (count == 0);
    ++count;
  }
  if (code != SQLITE_DONE) return sqlFailure(db, code, "reading the kv table's columns");
  if (!matches || count != kColumns.size()) {
    return Failure{"the kv table has the wrong columns", true};
  }
  return std::nullopt;
}

bool sameValue(const SettingsStore::Value& a, const SettingsStore::Value& b) {
  if (a.index() != b.index()) return false;
  // Bitwise, so that -0.0 replacing 0.0 and NaN replacing NaN behave like any change.
  if (const float* f = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// Picks "<file>.damaged", then "<file>.damaged.1", ... whichever is free with its
// companions, so an earlier damaged copy is never overwritten.
std::optional<fs::path> freeAsidePath(const fs::path& file) {
  constexpr int kMaxAsideCopies = 1000;
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    fs::path candidate = file;
    candidate += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    std::error_code ec;
    bool taken = false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path companion = candidate;
      companion += suffix;
      taken = taken || fs::exists(fs::symlink_status(companion, ec));
    }
    if (!taken) return candidate;
  }
  return std::nullopt;
}

}  // namespace

// One open connection to the settings file with its prepared writes.
class SettingsStore::Database {
 public:
  struct Opened {
    std::unique_ptr<Database> db;
    Failure failure;
    int skippedRows = 0;
  };

  // Opens or creates `file` and, when `loaded` is given, reads every entry into it.
  // `loaded` is only touched on success.
  static Opened open(const fs::path& file, Entries* loaded) {
    Opened result;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    auto db = std::make_unique<Database>();
    const int code = sqlite3_open_v2(file.c_str(), &db->handle_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
      result.failure = {db->handle_ ? sqlite3_errmsg(db->handle_) : sqlite3_errstr(code), false};
      return result;
    }
    Entries entries;
    if (auto failure = db->prepareFile(loaded != nullptr ? &entries : nullptr, result.skippedRows)) {
      result.failure = std::move(*failure);
      return result;
    }
    if (loaded != nullptr) *loaded = std::move(entries);
    result.db = std::move(db);
    return result;
  }

  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() {
    upsert_.reset();
    remove_.reset();
    clear_.reset();
    sqlite3_close(handle_);
  }

  // True when the file was deleted or replaced since it was opened; writes would then
  // go to an unlinked inode and vanish on close.
  bool hasMoved() const {
    int moved = 0;
    return sqlite3_file_control(handle_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
  }

  // One transaction: optionally empty the table, then write either every entry or
  // only the changed keys (upserting those present, deleting those gone).
  std::optional<Failure> write(const Entries& values, const std::set<std::string, std::less<>>& changedKeys,
                               bool clearFirst, bool everything) {
    if (auto failure = exec(handle_, "BEGIN IMMEDIATE")) return failure;
    std::optional<Failure> failure = [&]() -> std::optional<Failure> {
      if (clearFirst || everything) {
        if (auto f = run(handle_, clear_.get(), "clearing")) return f;
      }
      if (everything) {
        for (const auto& [key, value] : values) {
          if (auto f = put(key, value)) return f;
        }
      } else {
        for (const std::string& key : changedKeys) {
          const auto found = values.find(key);
          if (auto f = found != values.end() ? put(key, found->second) : erase(key)) return f;
        }
      }
      return exec(handle_, "COMMIT");
    }();
    if (failure && sqlite3_get_autocommit(handle_) == 0) exec(handle_, "ROLLBACK");
    return failure;
  }

 private:
  std::optional<Failure> prepareFile(Entries* loaded, int& skippedRows) {
    // Another instance of the game may hold the write lock for a moment.
    constexpr int kBusyTimeoutMs = 100;
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);

    // Until the file proves to be a settings store, closing must neither checkpoint into
    // it nor delete its log: a damaged file is set aside as it was found.
    keepFilesAsFoundOnClose(true);
    if (auto failure = quickCheck(handle_)) return failure;
    bool missing = false;
    if (auto failure = checkSchema(handle_, missing)) return failure;
    keepFilesAsFoundOnClose(false);

    // WAL makes each commit atomic without rewriting the main file; FULL syncs the log on
    // every commit, so a committed save survives an OS crash or power loss as well as a
    // crash of the game. Saves happen only in frames that changed something.
    if (auto failure = exec(handle_, "PRAGMA journal_mode = WAL")) return failure;
    if (auto failure = exec(handle_, "PRAGMA synchronous = FULL")) return failure;
    if (missing) {
      if (auto failure = exec(handle_, kCreateTable)) return failure;
    }
    if (loaded != nullptr) {
      if (auto failure = load(*loaded, skippedRows)) return failure;
    }
    return prepareWrites();
  }

  void keepFilesAsFoundOnClose(bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(handle_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
  }

  std::optional<Failure> load(Entries& out, int& skippedRows) {
    Statement rows;
    if (auto failure = prepare(handle_, "SELECT key, kind, ival, fval, sval FROM kv", rows)) {
      return failure;
    }
    sqlite3_stmt* row = rows.get();
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
      std::string key(columnText(row, 0));
      // A kind that is not one of ours (text, or a number past an int) is unknown.
      const sqlite3_int64 kind = sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
      switch (kind) {
        case kIntKind:
          if (auto value = readInt(row)) {
            out.insert_or_assign(std::move(key), *value);
          } else {
            ++skippedRows;
          }
          break;
        case kFloatKind:
          if (auto value = readFloat(row)) {
            out.insert_or_assign(std::move(key), *value);
          } else {
            ++skippedRows;
          }
          break;
        case kStringKind: out.insert_or_assign(std::move(key), std::string(columnText(row, 4))); break;
        default: ++skippedRows; break;
      }
    }
    if (code != SQLITE_DONE) return sqlFailure(handle_, code, "reading the kv table");
    return std::nullopt;
  }

  // An int row whose ival is not a whole number that fits an int (written by another
  // program, or by hand) is skipped, so the key reads as the caller's default rather than
  // as a truncated or converted value.
  static std::optional<int> readInt(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
  }

  // A float row keeps its bits in ival, since a REAL column turns -0.0 into 0 and NaN
  // into NULL; fval holds the same value for people reading the file. A row with
  // neither (text, or bits past 32) is skipped, like an unfit int row.
  static std::optional<float> readFloat(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
      if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    }
    switch (sqlite3_column_type(row, 3)) {
      case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
      case SQLITE_FLOAT:
      case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(row, 3));
      default: return std::nullopt;
    }
  }

  std::optional<Failure> prepareWrites() {
    if (auto failure = prepare(handle_,
                               "INSERT OR REPLACE INTO kv (key, kind, ival, fval, sval) "
                               "VALUES (?1, ?2, ?3, ?4, ?5)",
                               upsert_)) {
      return failure;
    }
    if (auto failure = prepare(handle_, "DELETE FROM kv WHERE key = ?1", remove_)) return failure;
    return prepare(handle_, "DELETE FROM kv", clear_);
  }

  std::optional<Failure> put(const std::string& key, const Value& value) {
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*f));
      sqlite3_bind_double(statement, 4, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text(statement, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return run(handle_, statement, "writing " + key);
  }

  std::optional<Failure> erase(const std::string& key) {
    sqlite3_bind_text(remove_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return run(handle_, remove_.get(), "deleting " + key);
  }

  sqlite3* handle_ = nullptr;
  Statement upsert_;
  Statement remove_;
  Statement clear_;
};

SettingsStore& SettingsStore::active() {
  if (installedStore != nullptr) return *installedStore;
  // Never destroyed, so it outlives every static that might still read settings at exit.
  static SettingsStore* const fallback = new SettingsStore();
  return *fallback;
}

void SettingsStore::install(SettingsStore* store) { installedStore = store; }

fs::path SettingsStore::defaultPath(std::string_view appFolder) {
  const bool plainName = !appFolder.empty() && appFolder != "." && appFolder != ".." &&
                         appFolder.find_first_of("/\\") == std::string_view::npos;
  if (!ENGINE_EXPECT(plainName)) return {};
  fs::path base;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
      const passwd* user = getpwuid(getuid());
      home = user != nullptr ? user->pw_dir : nullptr;
    }
    base = home != nullptr ? fs::path(home) / ".local" / "share" : fs::temp_directory_path();
  }
  return base / fs::path(appFolder) / "settings.db";
}

void SettingsStore::setErrorHook(SettingsLogHook hook) { errorHook = hook != nullptr ? hook : &writeToStderr; }

void SettingsStore::setCommitHook(void (*hook)(const std::filesystem::path& file)) { commitHook = hook; }

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  std::string error;
  db_ = openFile(&values_, error);
  persistent_ = db_ != nullptr;
  if (!persistent_) logError(describe(file_) + ": " + error + "; settings will not be saved");
}

SettingsStore::~SettingsStore() {
  if (installedStore == this) installedStore = nullptr;
  try {
    save();
  } catch (const std::exception&) {
    // Only allocation can throw here; a destructor must not.
    logError("settings store: out of memory while saving at close");
  }
}

std::unique_ptr<SettingsStore::Database> SettingsStore::openFile(Entries* loaded, std::string& error) {
  Database::Opened opened = Database::open(file_, loaded);
  if (opened.db == nullptr && opened.failure.damaged) {
    const std::string reason = opened.failure.reason;
    const std::optional<fs::path> aside = freeAsidePath(file_);
    std::error_code ec;
    if (aside) fs::rename(file_, *aside, ec);
    if (!aside || ec) {
      error = "damaged (" + reason + ") and could not be set aside" + (ec ? " (" + ec.message() + ")" : std::string());
      return nullptr;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path from = file_;
      from += suffix;
      fs::path to = *aside;
      to += suffix;
      std::error_code companionEc;
      if (fs::exists(from, companionEc)) fs::rename(from, to, companionEc);
      // A leftover log must not be replayed into the fresh file.
      if (companionEc) fs::remove(from, companionEc);
    }
    logError(describe(file_) + " is damaged (" + reason + "); moved it to " + aside->string() +
             " and started an empty store");
    recoveredFromDamage_ = true;
    opened = Database::open(file_, loaded);
  }
  if (opened.db == nullptr) {
    error = opened.failure.reason;
    return nullptr;
  }
  if (opened.skippedRows > 0) {
    logError(describe(file_) + ": ignored " + std::to_string(opened.skippedRows) +
             " entries of an unknown kind or with a value that does not fit their kind");
  }
  return std::move(opened.db);
}

void SettingsStore::reportSaveFailure(const std::string& reason) {
  if (failing_) return;
  failing_ = true;
  logError(describe(file_) + ": save failed (" + reason +
           "); keeping the changes in memory and retrying at the next save");
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.contains(key); }

void SettingsStore::setInt(std::string_view key, int value) { set(key, value); }

void SettingsStore::setFloat(std::string_view key, float value) { set(key, value); }

void SettingsStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void SettingsStore::set(std::string_view key, Value value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    // Games tend to write the same setting every frame; that must not cost a commit.
    if (sameValue(found->second, value)) return;
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  if (!dirtyKeys_.contains(key)) dirtyKeys_.emplace(key);
}

void SettingsStore::deleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  if (!dirtyKeys_.contains(key)) dirtyKeys_.emplace(key);
}

void SettingsStore::deleteAll() {
  // With nothing in memory the file holds nothing either once pending deletes commit.
  if (values_.empty()) return;
  values_.clear();
  dirtyKeys_.clear();
  clearPending_ = true;
}

bool SettingsStore::dirty() const { return clearPending_ || !dirtyKeys_.empty(); }

void SettingsStore::save() {
  if (!persistent_) {
    dirtyKeys_.clear();
    clearPending_ = false;
    return;
  }
  bool rewrite = false;
  if (db_ != nullptr && db_->hasMoved()) {
    db_.reset();
    rewrite = true;
    logError(describe(file_) + " was removed or replaced while open; writing it again");
  }
  if (!dirty() && !rewrite) return;
  bool everything = false;
  if (db_ == nullptr) {
    // After a failure or a removal the file's contents are unknown: write all of memory.
    std::string error;
    db_ = openFile(nullptr, error);
    if (db_ == nullptr) {
      reportSaveFailure(error);
      return;
    }
    everything = true;
  }
  if (auto failure = db_->write(values_, dirtyKeys_, clearPending_, everything)) {
    db_.reset();
    reportSaveFailure(failure->reason);
    return;
  }
  dirtyKeys_.clear();
  clearPending_ = false;
  failing_ = false;
  if (commitHook != nullptr) commitHook(file_);
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::entries() const {
  return {values_.begin(), values_.end()};
}
