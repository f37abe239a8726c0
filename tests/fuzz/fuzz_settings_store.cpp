// A settings file written by someone else: rows of the store's own table with arbitrary
// keys, kinds and values (one row per line, fields split by tabs: key, kind, ival, fval,
// sval; each value is bound as text and SQLite's column types apply). Opening the store
// never crashes, an int reads as the stored whole number when it fits an int and as the
// caller's default otherwise, and the run report prints whatever the keys and values hold.

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";
constexpr int kDefault = -123456;

// In memory-backed /dev/shm where there is one: SQLite's syncs on a disk would make
// each input some thirty times slower.
fs::path storeFile() {
  static const fs::path file = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                               ("bikegame-fuzz-store-" + std::to_string(getpid())) / "settings.db";
  return file;
}

void removeStore() {
  std::error_code ignored;
  fs::remove_all(storeFile().parent_path(), ignored);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Writes the rows; false when SQLite itself refuses them (a duplicate key, a NULL key).
bool writeRows(const std::string& input) {
  fs::create_directories(storeFile().parent_path());
  sqlite3* db = nullptr;
  if (sqlite3_open(storeFile().c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  // One transaction without syncs: the file only has to exist for the store to open.
  bool ok = sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO kv VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr) == SQLITE_OK;
  for (const std::string& line : fuzz::split(input, '\n')) {
    if (!ok) break;
    const std::vector<std::string> fields = fuzz::split(line, '\t');
    for (int i = 0; i < 5; ++i) {
      if (i < static_cast<int>(fields.size())) {
        bindText(insert, i + 1, fields[static_cast<std::size_t>(i)]);
      } else {
        sqlite3_bind_null(insert, i + 1);
      }
    }
    const int code = sqlite3_step(insert);
    sqlite3_reset(insert);
    // A row SQLite refuses (a second row for a key, a missing kind) is left out.
    if (code != SQLITE_DONE && code != SQLITE_CONSTRAINT) ok = false;
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// What an int row holds, read back through SQLite: the whole number when ival is one.
struct IntRow {
  std::string key;
  std::optional<sqlite3_int64> value;
};

std::vector<IntRow> intRows() {
  std::vector<IntRow> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_open_v2(storeFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, ival FROM kv WHERE kind = 0", -1, &select, nullptr) == SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      IntRow row;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      row.key.assign(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) row.value = sqlite3_column_int64(select, 1);
      rows.push_back(std::move(row));
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  SettingsStore::setErrorHook([](std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  removeStore();
  if (!writeRows(std::string(fuzz::text(data, size)))) return 0;
  const std::vector<IntRow> rows = intRows();
  {
    SettingsStore store(storeFile());
    for (const IntRow& row : rows) {
      const bool fits = row.value && *row.value >= INT_MIN && *row.value <= INT_MAX;
      const int read = store.getInt(row.key, kDefault);
      fuzz::check(fits ? read == static_cast<int>(*row.value) : read == kDefault,
                  "an int reads as its whole number when it fits, else as the default: " + row.key);
    }
    Log::Capture log;
    Engine engine;
    SettingsStore::install(&store);
    fuzz::printRunReport(log.lines());
    SettingsStore::install(nullptr);
  }
  removeStore();
  return 0;
}
