/*
 * Keeps the best won ride of each level and picks the ghost to race. offer compares a finished run
 * with the stored time and saves replay, name and time; load reads the replay back and checks it,
 * and ghostFor falls back to the shipped ghost. Times and file names sit in the active settings
 * store, replays in files or, for a store in memory, in a map of the process.
 */
#include "game/replay/best_runs.h"

#include <cstdio>
#include <map>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/platform/settings_store.h"

namespace {
constexpr const char* kTimeKey = "BestTime";
constexpr const char* kRunKey = "BestRun";
constexpr const char* kGhostsKey = "GhostsOn";

std::string key(const char* prefix, int level) { return prefix + std::to_string(level); }

// Pads the level to two digits: level 3 gives "level03.best.replay", level 12
// "level12.best.replay".
std::string fileName(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.best.replay", level);
  return name;
}

// The best runs of a store kept in memory.
std::map<int, Replay>& memoryRuns() {
  static std::map<int, Replay> runs;
  return runs;
}

bool fitsLevel(const Replay& run, int level, std::string& why) {
  if (run.level != level) {
    why = "it is a replay of level " + std::to_string(run.level);
    return false;
  }
  if (run.outcome != ReplayOutcome::Win) {
    why = "it is not a won ride";
    return false;
  }
  return true;
}

// Deletes both keys, so the level counts as having no best run and the next win is kept whatever
// its time. The file is renamed, not deleted, and a missing one is skipped.
void setAside(const std::filesystem::path& file, int level, const std::string& why) {
  SettingsStore& store = SettingsStore::active();
  store.deleteKey(key(kRunKey, level));
  store.deleteKey(key(kTimeKey, level));
  std::error_code ec;
  const std::filesystem::path aside = file.string() + ".bad";
  if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, aside, ec);
  Log::notice("the best run of level " + std::to_string(level) + " is set aside: " + why +
              (ec ? "" : (std::filesystem::exists(aside) ? " (kept as " + aside.string() + ")" : "")));
}
}  // namespace

std::filesystem::path BestRuns::folder() {
  const std::filesystem::path& store = SettingsStore::active().file();
  if (store.empty()) return {};
  return store.parent_path() / "replays";
}

std::optional<float> BestRuns::bestTime(int level) {
  SettingsStore& store = SettingsStore::active();
  // A stored time of 0 is a real best; only a missing key means none.
  if (!store.hasKey(key(kTimeKey, level))) return std::nullopt;
  return store.getFloat(key(kTimeKey, level));
}

bool BestRuns::offer(const Replay& run) {
  const std::optional<float> previous = bestTime(run.level);
  // A tie does not replace the best: with 28.47 stored, 28.47 is refused and 28.48 is kept.
  const bool better = run.outcome == ReplayOutcome::Win && (!previous || run.remainTime > *previous);
  // Recorded for refused runs too, and before the store changes, so previousBest is the time from
  // before this ride.
  lastOffer_ = Offer{run.level, run.remainTime, previous, better};
  if (!better) return false;
  SettingsStore& store = SettingsStore::active();
  const std::filesystem::path dir = folder();
  if (dir.empty()) {
    memoryRuns()[run.level] = run;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    // The file comes first: if it cannot be written, the name and time in the store stay as they
    // were and the offer counts as no new best.
    if (!run.writeFile((dir / fileName(run.level)).string(), error)) {
      Log::warning(error);
      lastOffer_->newBest = false;
      return false;
    }
    store.setString(key(kRunKey, run.level), fileName(run.level));
  }
  store.setFloat(key(kTimeKey, run.level), run.remainTime);
  return true;
}

std::optional<Replay> BestRuns::load(int level) {
  SettingsStore& store = SettingsStore::active();
  const std::filesystem::path dir = folder();
  if (dir.empty()) {
    const auto found = memoryRuns().find(level);
    // Both halves are needed: reset clears the map but leaves the time key, and another store in
    // memory may lack the time of a run still in the map.
    if (found == memoryRuns().end() || !bestTime(level)) return std::nullopt;
    return found->second;
  }
  if (!store.hasKey(key(kRunKey, level))) return std::nullopt;
  const std::string name = store.getString(key(kRunKey, level));
  // The store names a file in the folder, nothing else.
  if (name.empty() || std::filesystem::path(name).filename() != name) {
    // The empty path gives setAside no file to rename, so only the keys go.
    setAside({}, level, "the store names no file of its folder");
    return std::nullopt;
  }
  const std::filesystem::path file = dir / name;
  std::string error;
  std::optional<Replay> run = Replay::readFile(file.string(), error);
  if (run && !fitsLevel(*run, level, error)) {
    error = file.string() + ": " + error;
    run.reset();
  }
  if (!run) setAside(file, level, error);
  return run;
}

// A level without a ghost file gives nullopt silently; one that does not read or fit is only
// warned about and left where it is, unlike a player's run.
std::optional<Replay> BestRuns::shippedGhost(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "ghosts/%02d", level);
  const std::filesystem::path file = AssetDatabase::resolve(name, {".replay"});
  if (file.empty()) return std::nullopt;
  std::string error;
  std::optional<Replay> run = Replay::readFile(file.string(), error);
  if (run && !fitsLevel(*run, level, error)) run.reset();
  if (!run) Log::warning("the shipped ghost of level " + std::to_string(level) + " is not used: " + error);
  return run;
}

std::optional<Replay> BestRuns::ghostFor(int level) {
  if (std::optional<Replay> best = load(level)) return best;
  return shippedGhost(level);
}

std::string BestRuns::bestText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "best %.2f", static_cast<double>(seconds));
  return text;
}

bool BestRuns::ghostsOn() {
  SettingsStore& store = SettingsStore::active();
  return !store.hasKey(kGhostsKey) || store.getInt(kGhostsKey) != 0;
}

void BestRuns::setGhostsOn(bool on) { SettingsStore::active().setInt(kGhostsKey, on ? 1 : 0); }

void BestRuns::reset() {
  memoryRuns().clear();
  lastOffer_.reset();
}
