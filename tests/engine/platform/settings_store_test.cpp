/*
 * Checks a typed key-value store kept in an SQLite file: what survives closing, killing, damage,
 * failed writes and removal of the file, and what gets reported. Many tests fill a store, let
 * save() or the destructor commit, then open the same path again and compare. The fixture gives
 * each test its own directory and collects the store's error lines in a shared list, so a test can
 * demand exactly one line or none. The installed store and the error hook are static state, so the
 * fixture resets them before and after each test.
 */
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/core/contract_breaks.h"

namespace fs = std::filesystem;
using Value = SettingsStore::Value;

namespace {

// A function-local static, because the error hook is a plain function pointer and has no object to
// carry the list.
std::vector<std::string>& loggedLines() {
  static std::vector<std::string> lines;
  return lines;
}

void captureLine(std::string_view line) { loggedLines().emplace_back(line); }

fs::path makeUniqueDirectory() {
  std::string pattern = (fs::temp_directory_path() / "settings_store_test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
  return pattern;
}

fs::path withSuffix(fs::path path, const char* suffix) {
  path += suffix;
  return path;
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Changes the file without going through SettingsStore, on a connection of its own. SQLite creates
// the file if it does not exist, and the callers have no store open on it at that moment.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void setValue(SettingsStore& store, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) store.setInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) store.setFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// Floats compare by bits so that -0.0 and NaN must come back as stored.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    // -0.0f and 0.0f are equal under ==, but their bits are 0x80000000 and 0. NaN is tested apart,
    // so any NaN matches any other whatever its payload.
    return (std::isnan(*f) && std::isnan(g)) || std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
  }
  return a == b;
}

std::string show(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return "float " + std::to_string(*f);
  return "string \"" + std::get<std::string>(value) + "\"";
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::install(nullptr);
    loggedLines().clear();
    SettingsStore::setErrorHook(&captureLine);
    directory_ = makeUniqueDirectory();
  }

  void TearDown() override {
    SettingsStore::install(nullptr);
    SettingsStore::setErrorHook(nullptr);
    std::error_code ec;
    fs::remove_all(directory_, ec);
  }

  fs::path file() const { return directory_ / "settings.db"; }

  fs::path directory_;
};

TEST_F(SettingsStoreTest, ValuesOfEveryKindSurviveReopening) {
  // Sorted by key, as entries() reports them.
  const std::vector<std::pair<std::string, Value>> expected{
      {"", 7},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.infinity", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"float.negative.zero", -0.0f},
      {"float.plain", 0.1f},
      {"int.max", INT_MAX},
      {"int.min", INT_MIN},
      {"string.empty", std::string()},
      {"string.nul", std::string("a\0b", 3)},
      {"string.utf8", std::string("关卡 ✓")},
  };
  {
    SettingsStore store(file());
    // Written in reverse, so the sorted order found later comes from the store and not from the
    // order of insertion. The string.nul value keeps its embedded NUL because its length, 3, is
    // given to the constructor.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) setValue(store, it->first, it->second);
    store.save();
  }
  SettingsStore reopened(file());
  const auto entries = reopened.entries();
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].first, expected[i].first);
    EXPECT_TRUE(sameValue(entries[i].second, expected[i].second))
        << expected[i].first << ": got " << show(entries[i].second);
  }
  EXPECT_TRUE(loggedLines().empty());
}

TEST_F(SettingsStoreTest, OverwritesDeletesAndKindChangesSurviveReopening) {
  {
    SettingsStore store(file());
    store.setInt("coins", 10);
    store.setInt("level", 3);
    store.setFloat("volume", 0.5f);
    store.setString("name", "rider");
    store.save();
  }
  {
    // No explicit save: the destructor commits.
    SettingsStore store(file());
    store.deleteKey("coins");
    store.setString("level", "three");
    store.setFloat("volume", 0.25f);
  }
  {
    SettingsStore store(file());
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.getString("level"), "three");
    // The key became a string, so the int 3 from the first session must be gone and the default
    // comes back.
    EXPECT_EQ(store.getInt("level", -1), -1);
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    EXPECT_EQ(store.getString("name"), "rider");
    // Clearing and then setting within one save must keep that order; a clear applied last would
    // wipe afterClear too.
    store.deleteAll();
    store.setInt("afterClear", 1);
    store.save();
  }
  SettingsStore store(file());
  const std::vector<std::pair<std::string, Value>> onlyAfterClear{{"afterClear", 1}};
  EXPECT_EQ(store.entries(), onlyAfterClear);
}

TEST_F(SettingsStoreTest, ValueOfAnotherKindReadsAsTheDefault) {
  struct Case {
    const char* name;
    std::optional<Value> stored;
    int expectedInt;
    float expectedFloat;
    std::string expectedString;
  };
  const Case cases[] = {
      {"int", Value(5), 5, -1.0f, "default"},
      {"float", Value(2.5f), -1, 2.5f, "default"},
      {"string", Value(std::string("7")), -1, -1.0f, "7"},
      {"missing", std::nullopt, -1, -1.0f, "default"},
  };
  SettingsStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) setValue(store, "key", *c.stored);
    EXPECT_EQ(store.hasKey("key"), c.stored.has_value());
    EXPECT_EQ(store.getInt("key", -1), c.expectedInt);
    EXPECT_EQ(store.getFloat("key", -1.0f), c.expectedFloat);
    EXPECT_EQ(store.getString("key", "default"), c.expectedString);
    // Leaves the shared store empty for the next row; the last row relies on the key being absent.
    store.deleteKey("key");
  }
}

TEST_F(SettingsStoreTest, OnlyRealChangesMakeTheStoreDirty) {
  SettingsStore store(file());
  EXPECT_FALSE(store.dirty());
  store.setInt("a", 1);
  store.setFloat("b", 0.0f);
  EXPECT_TRUE(store.dirty());
  store.save();
  EXPECT_FALSE(store.dirty());

  store.setInt("a", 1);
  store.deleteKey("missing");
  EXPECT_FALSE(store.dirty()) << "rewriting a value or deleting a missing key changes nothing";

  // Each change starts from the state that the one before it saved, so the order matters. Float
  // 2.0 over int 2 counts because the kind changes, -0.0f over 0.0f because the bits do, and
  // deleteAll() still has the key a to remove.
  const std::vector<std::function<void()>> changes{
      [&] { store.setInt("a", 2); }, [&] { store.setFloat("a", 2.0f); }, [&] { store.setFloat("b", -0.0f); },
      [&] { store.deleteKey("b"); }, [&] { store.deleteAll(); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    EXPECT_TRUE(store.dirty());
    store.save();
    EXPECT_FALSE(store.dirty());
  }
  store.deleteAll();
  EXPECT_FALSE(store.dirty()) << "clearing an empty store changes nothing";
}

TEST_F(SettingsStoreTest, ActiveIsTheInstalledStoreOrAProcessWideMemoryStore) {
  SettingsStore& fallback = SettingsStore::active();
  EXPECT_TRUE(fallback.file().empty());
  EXPECT_EQ(&SettingsStore::active(), &fallback);
  {
    SettingsStore installed(file());
    SettingsStore::install(&installed);
    EXPECT_EQ(&SettingsStore::active(), &installed);
    SettingsStore::active().setInt("viaActive", 4);
    SettingsStore::install(nullptr);
    EXPECT_EQ(&SettingsStore::active(), &fallback);
    // Installed again so that the destructor runs while this store is the active one and has to
    // withdraw itself.
    SettingsStore::install(&installed);
  }
  EXPECT_EQ(&SettingsStore::active(), &fallback) << "a destroyed store must not stay active";
  // The value set through active() reached the file by way of the destructor, as no save() was
  // called.
  EXPECT_EQ(SettingsStore(file()).getInt("viaActive"), 4);
}

// Adding 1000000 pads the number: frame 42 gives frame.1000042, so keys sort in frame order up to
// frame 8999999.
std::string frameKey(int frame) { return "frame." + std::to_string(1000000 + frame); }
std::string frameText(int frame) { return "reached frame " + std::to_string(frame); }

// Like the game: each frame changes a few keys and saves; the process dies at some
// point without warning. The file must hold exactly the frames whose save finished or
// one more, never part of a frame.
TEST_F(SettingsStoreTest, KilledWriterLeavesEveryFrameBeforeTheKillAndNoPartialFrame) {
  constexpr int kFrameLimit = 10000000;
  for (const int framesBeforeKill : {1, 40, 300}) {
    SCOPED_TRACE(framesBeforeKill);
    const fs::path path = directory_ / ("killed." + std::to_string(framesBeforeKill) + ".db");
    int ticks[2];
    ASSERT_EQ(pipe(ticks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ticks[0]);
      SettingsStore store(path);
      for (int frame = 0; frame < kFrameLimit; ++frame) {
        store.setInt(frameKey(frame), frame * 3);
        store.setString("text." + std::to_string(frame), frameText(frame));
        store.setInt("lastFrame", frame);
        store.save();
        // Sent after save() has returned, so each byte the parent reads stands for one finished
        // save.
        const char tick = 1;
        // _exit() skips destructors and the test program's exit handlers, which the forked copy
        // must not run.
        if (write(ticks[1], &tick, 1) != 1) _exit(2);
      }
      _exit(0);
    }
    // If the parent kept its own write end open, read() could not report end of file when the
    // child dies early.
    close(ticks[1]);
    int seen = 0;
    char buffer[64];
    while (seen < framesBeforeKill) {
      // Capped at what is still due, so seen cannot pass the target: for 300, after four full
      // reads of 64, at most 44 bytes are asked for.
      const ssize_t got = read(ticks[0], buffer, std::min<std::size_t>(sizeof buffer, framesBeforeKill - seen));
      if (got <= 0) break;
      seen += static_cast<int>(got);
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting reaps the child and makes sure it has let go of the file before the store below
    // opens it. The checks on the outcome come after this cleanup, so a failure there leaves no
    // process or descriptor behind.
    waitpid(child, &status, 0);
    close(ticks[0]);
    ASSERT_EQ(seen, framesBeforeKill);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";

    SettingsStore store(path);
    EXPECT_FALSE(store.recoveredFromDamage());
    EXPECT_TRUE(loggedLines().empty());
    int frames = 0;
    while (store.hasKey(frameKey(frames))) ++frames;
    // The child goes on saving until the signal arrives, so there may be more frames than ticks
    // read. With 40 frames, lastFrame must be 39 and the entry count 81.
    EXPECT_GE(frames, framesBeforeKill);
    EXPECT_EQ(store.getInt("lastFrame", -1), frames - 1);
    // Two keys per frame plus lastFrame: nothing from a later frame slipped in.
    EXPECT_EQ(store.entries().size(), static_cast<std::size_t>(2 * frames + 1));
    for (int frame = 0; frame < frames; ++frame) {
      ASSERT_EQ(store.getInt(frameKey(frame), -1), frame * 3) << frame;
      ASSERT_EQ(store.getString("text." + std::to_string(frame)), frameText(frame)) << frame;
    }
  }
}

void fillWithGarbage(const fs::path& file) {
  std::string bytes;
  // A fixed formula, so each run uses the same bytes. The first one is 13, which already differs
  // from the S that opens an SQLite header.
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
  writeBytes(file, bytes);
}

TEST_F(SettingsStoreTest, DamagedFileIsReportedSetAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  // The rows cover bytes that are no database, sound databases with the wrong tables, and a real
  // store with its second half cut off. All must end the same way: one log line, an exact copy
  // under .damaged, and a fresh, empty, usable store.
  const Case cases[] = {
      {"garbage bytes", fillWithGarbage},
      {"SQLite header then garbage",
       [](const fs::path& file) {
         std::string bytes("SQLite format 3\0", 16);
         for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 31 + 5) % 256);
         writeBytes(file, bytes);
       }},
      {"kv table of another shape",
       [](const fs::path& file) {
         runSql(file,
                "CREATE TABLE kv (name TEXT PRIMARY KEY, value TEXT);"
                "INSERT INTO kv VALUES ('coins', '12');");
       }},
      {"another program's database",
       [](const fs::path& file) { runSql(file, "CREATE TABLE scores (who TEXT, points INTEGER);"); }},
      {"store cut short",
       [](const fs::path& file) {
         {
           SettingsStore store(file);
           // 200 values of 200 bytes come to about 40 kB, so halving the file loses stored data.
           // The inner scope closes the store before the cut.
           for (int i = 0; i < 200; ++i) store.setString("k" + std::to_string(i), std::string(200, 'v'));
         }
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loggedLines().clear();
    const fs::path path = directory_ / (std::string(c.name) + ".db");
    c.damage(path);
    const std::string damagedBytes = readBytes(path);
    {
      SettingsStore store(path);
      EXPECT_TRUE(store.recoveredFromDamage());
      ASSERT_EQ(loggedLines().size(), 1u);
      EXPECT_NE(loggedLines()[0].find(path.string()), std::string::npos) << loggedLines()[0];
      EXPECT_EQ(readBytes(withSuffix(path, ".damaged")), damagedBytes);
      EXPECT_TRUE(store.entries().empty());
      store.setInt("fresh", 1);
      store.save();
      EXPECT_FALSE(store.dirty());
    }
    SettingsStore reopened(path);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_EQ(loggedLines().size(), 1u);
  }
}

TEST_F(SettingsStoreTest, LaterDamageIsSetAsideWithoutReplacingEarlierCopies) {
  fillWithGarbage(file());
  // A write-ahead log beside the damaged file has to be set aside with it, or SQLite could take it
  // for the log of the new database.
  writeBytes(withSuffix(file(), "-wal"), "first log");
  { SettingsStore store(file()); }
  writeBytes(file(), "second damage, also not a database, long enough to hold a header........");
  { SettingsStore store(file()); }

  EXPECT_EQ(loggedLines().size(), 2u);
  EXPECT_EQ(readBytes(withSuffix(file(), ".damaged-wal")), "first log");
  // The name .damaged is taken by the first copy, so the second gets .damaged.1; 13 is the length
  // of the compared words. The size of 8192 below shows that the first copy was not replaced.
  EXPECT_EQ(readBytes(withSuffix(file(), ".damaged.1")).substr(0, 13), "second damage");
  EXPECT_EQ(readBytes(withSuffix(file(), ".damaged")).size(), 8192u);
}

TEST_F(SettingsStoreTest, EntriesOfAnUnknownKindOrAnUnfitValueAreSkippedAndReportedOnce) {
  {
    SettingsStore store(file());
    store.setInt("known", 1);
  }
  // Kind 0 is an int and kind 1 a float. 4294967296 is 2^32 and would become 0 if cut to 32 bits,
  // turning that unknown kind into a plausible int 5. -2147483649 lies one below the smallest int,
  // while 2147483647 is the largest and must load.
  runSql(file(),
         "INSERT INTO kv (key, kind, ival) VALUES ('fromTheFuture', 9, 5);"
         "INSERT INTO kv (key, kind, ival) VALUES ('beyond32Bits', 0, 99999999999);"
         "INSERT INTO kv (key, kind, ival) VALUES ('belowInt', 0, -2147483649);"
         "INSERT INTO kv (key, kind, ival) VALUES ('text', 0, 'twelve');"
         "INSERT INTO kv (key, kind, ival) VALUES ('fraction', 0, 1.5);"
         "INSERT INTO kv (key, kind, ival) VALUES ('missing', 0, NULL);"
         "INSERT INTO kv (key, kind, ival) VALUES ('intMax', 0, 2147483647);"
         "INSERT INTO kv (key, kind, ival) VALUES ('kindPast32Bits', 4294967296, 5);"
         "INSERT INTO kv (key, kind, fval) VALUES ('floatText', 1, 'half');"
         "INSERT INTO kv (key, kind, ival) VALUES ('floatBitsPast32', 1, 4294967296);"
         "INSERT INTO kv (key, kind, fval) VALUES ('floatByHand', 1, 2.5);");
  SettingsStore store(file());
  EXPECT_FALSE(store.recoveredFromDamage());
  EXPECT_EQ(store.getInt("known"), 1);
  EXPECT_EQ(store.getInt("intMax"), 2147483647);
  EXPECT_FLOAT_EQ(store.getFloat("floatByHand"), 2.5f);
  for (const char* key : {"fromTheFuture", "beyond32Bits", "belowInt", "text", "fraction", "missing", "kindPast32Bits",
                          "floatText", "floatBitsPast32"}) {
    EXPECT_FALSE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(key, 7), 7) << key;  // the caller's default, not a converted value
    EXPECT_FLOAT_EQ(store.getFloat(key, 0.5f), 0.5f) << key;
  }
  // Nine rows are skipped, yet the whole load gives a single line.
  ASSERT_EQ(loggedLines().size(), 1u);
  EXPECT_NE(loggedLines()[0].find(file().string()), std::string::npos) << loggedLines()[0];
}

// Soft file-size limit for this process, so writes fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with an error that the store can handle.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Just the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
};

TEST_F(SettingsStoreTest, FailedSaveKeepsTheChangesAndALaterSaveWritesThem) {
  SettingsStore store(file());
  store.setInt("before", 1);
  store.save();
  const std::string big(1 << 20, 'x');
  {
    // The 1 MiB value cannot fit under 256 KiB, so both saves below must fail while reads still
    // show the new state from memory.
    const FileSizeLimit limit(rlim_t{256} * 1024);
    store.setString("big", big);
    store.setInt("small", 2);
    store.deleteKey("before");
    store.save();
    store.save();
    EXPECT_TRUE(store.dirty());
    ASSERT_EQ(loggedLines().size(), 1u) << "one line for a run of failed saves";
    EXPECT_NE(loggedLines()[0].find(file().string()), std::string::npos) << loggedLines()[0];
    EXPECT_EQ(store.getString("big"), big);
    EXPECT_EQ(store.getInt("small"), 2);
    EXPECT_FALSE(store.hasKey("before"));
  }
  // The limit ended with its scope, so the retained changes can now be written, the deletion
  // included.
  store.save();
  EXPECT_FALSE(store.dirty());
  SettingsStore reopened(file());
  EXPECT_EQ(reopened.getString("big"), big);
  EXPECT_EQ(reopened.getInt("small"), 2);
  EXPECT_FALSE(reopened.hasKey("before"));
  EXPECT_FALSE(reopened.recoveredFromDamage());
  EXPECT_EQ(loggedLines().size(), 1u);
}

TEST_F(SettingsStoreTest, FileRemovedWhileOpenIsWrittenAgainWithEverything) {
  SettingsStore store(file());
  store.setInt("before", 1);
  store.save();
  // On Linux a removed file stays writable through an open handle, so saves could appear to work
  // and then be lost. The key before was already saved and is no pending change, so the store must
  // write its full contents again.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(withSuffix(file(), suffix));
  store.setInt("after", 2);
  store.save();
  EXPECT_FALSE(store.dirty());
  ASSERT_EQ(loggedLines().size(), 1u);
  EXPECT_NE(loggedLines()[0].find(file().string()), std::string::npos) << loggedLines()[0];

  SettingsStore reopened(file());
  EXPECT_EQ(reopened.getInt("before"), 1);
  EXPECT_EQ(reopened.getInt("after"), 2);
}

TEST_F(SettingsStoreTest, UnopenableFileIsLeftAloneAndTheStoreKeepsValuesInMemory) {
  // A directory cannot be opened as a database, but that is not damage: nothing may be renamed or
  // replaced.
  const fs::path notAFile = directory_ / "a directory";
  fs::create_directory(notAFile);
  SettingsStore store(notAFile);
  ASSERT_EQ(loggedLines().size(), 1u);
  EXPECT_NE(loggedLines()[0].find(notAFile.string()), std::string::npos) << loggedLines()[0];
  EXPECT_FALSE(store.recoveredFromDamage());
  EXPECT_TRUE(fs::is_directory(notAFile));
  EXPECT_FALSE(fs::exists(withSuffix(notAFile, ".damaged")));

  store.setInt("kept", 3);
  store.save();
  // Without a usable file, save() still clears the flag and logs nothing more, so a store that is
  // not dirty here does not mean the values are on disk.
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.getInt("kept"), 3);
  EXPECT_EQ(loggedLines().size(), 1u);
}

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv() may become invalid once the variable
    // is changed.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Borrowed, not copied, so the name must outlive the guard; the callers pass literals.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(SettingsStoreDefaultPathTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* dataHome;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME is used as it stands; unset, empty or relative values fall back to
  // .local/share under HOME.
  const Case cases[] = {
      {"/data/home", "/data/home/bikegame/settings.db"},
      {nullptr, "/home/rider/.local/share/bikegame/settings.db"},
      {"", "/home/rider/.local/share/bikegame/settings.db"},
      {"relative/dir", "/home/rider/.local/share/bikegame/settings.db"},
  };
  const ScopedEnvironment home("HOME", "/home/rider");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(SettingsStore::defaultPath("bikegame"), fs::path(c.expected));
  }
}

TEST(SettingsStoreDefaultPathTest, TheAppsFolderIsAPlainName) {
  const ScopedEnvironment home("HOME", "/home/rider");
  const ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(SettingsStore::defaultPath("another-app"), fs::path("/home/rider/.local/share/another-app/settings.db"));
  // None of these is a single folder name: they are empty, refer to the current or parent folder,
  // or contain a slash. Each must give an empty path and report exactly one broken contract,
  // counted by a new collector in each pass.
  for (const char* folder : {"", ".", "..", "../elsewhere", "a/b", "/etc"}) {
    SCOPED_TRACE(folder);
    ContractBreaks breaks;
    EXPECT_EQ(SettingsStore::defaultPath(folder), fs::path());
    EXPECT_EQ(breaks.take().size(), 1u);
  }
}

}  // namespace
