// Level solver: searches for an input script that wins a level with the most time
// left, on the game's own headless engine.
//
//   level_solver --level N [--jobs J] [--budget SECONDS] [--step SECONDS] [--seed K]
//                [--patience GENERATIONS] [--from SPEC] [--assets DIR] [--write]
//
// A script is a timeline of steps (0.1 s by default), each holding a set of controls
// (accelerate or brake, and cw or ccw). The search keeps a small population of the best
// scripts and breeds mutants of them generation after generation; a mutation rewrites
// the controls over a short window, placed shortly before the crash or the stall of a
// script that does not win yet, and anywhere before the finish of one that does. A
// script that wins ranks by the time left, one that does not by how far right the bike
// got. Every run starts a new level on a new store in a process of its own, forked
// from this one before it touches the engine (the engine is one per process), so runs
// use every core and each is exactly the run `bikegame --headless --level N --input
// SCRIPT` makes.
//
// Prints the best time left with its script (one line in the --input language) on
// standard output; --write also saves the script as tracks/NN.solution beside the track.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/asset_folder.h"
#include "app/game_session.h"
#include "app/input_script.h"
#include "app/run_options.h"
#include "engine/core/log.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"
#include "game/level/finish_panel.h"
#include "game/level/level_screens.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "tools/forked_pool.h"

namespace {

// Control bits of one step.
constexpr std::uint8_t kAccelerate = 1;
constexpr std::uint8_t kBrake = 2;
constexpr std::uint8_t kCw = 4;
constexpr std::uint8_t kCcw = 8;
constexpr const char* kControlNames[] = {"accelerate", "brake", "cw", "ccw"};
// Every sensible set: one of {none, accelerate, brake} with one of {none, cw, ccw}.
constexpr std::uint8_t kControlSets[] = {
    0, kAccelerate, kBrake, kCw, kCcw, kAccelerate | kCw, kAccelerate | kCcw, kBrake | kCw, kBrake | kCcw};

constexpr double kStarsThreeSeconds = 15.0;  // time left that earns three stars
constexpr double kHorizonSeconds = 70.0;     // past the longest countdown
constexpr int kSettleFrames = 120;           // frames allowed for an outcome's screen to come up
constexpr int kPopulation = 8;
constexpr double kLookBackSeconds = 3.0;  // how far before a crash its cause is first looked for

struct Options {
  int level = 0;
  int jobs = 0;
  double budget = 60.0;  // wall-clock seconds of search
  double step = 0.1;
  double fps = 60.0;
  unsigned seed = 1;
  int patience = 60;  // generations without a better win before the search stops
  std::string from;   // a script to start from besides holding accelerate
  bool write = false;
  std::optional<std::filesystem::path> assets;  // the game's asset folder, instead of looking for it
};

enum class Outcome : int { Failed = -1, Playing = 0, Win = 1, Lose = 2, Timeout = 3 };

// What one run reports back to the search; plain data, sent through a pipe.
struct RunResult {
  Outcome outcome = Outcome::Failed;
  int stars = 0;
  float remainTime = 0.0f;
  float maxX = -1e30f;    // furthest right the bike got
  float maxXTime = 0.0f;  // when it got there
  float endTime = 0.0f;   // run time of the finish, crash or time-out
};

bool better(const RunResult& a, const RunResult& b) {
  const bool aWon = a.outcome == Outcome::Win;
  const bool bWon = b.outcome == Outcome::Win;
  if (aWon != bWon) return aWon;
  if (aWon) return a.remainTime > b.remainTime;
  if (a.maxX != b.maxX) return a.maxX > b.maxX;
  return a.endTime > b.endTime;  // riding on longer at the same distance
}

const char* outcomeText(Outcome o) {
  switch (o) {
    case Outcome::Win: return "win";
    case Outcome::Lose: return "lose";
    case Outcome::Timeout: return "timeout";
    case Outcome::Playing: return "playing";
    case Outcome::Failed: break;
  }
  return "failed";
}

// ---- scripts ----

using Timeline = std::vector<std::uint8_t>;

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The timeline's first `steps` steps as --input text, each control's held steps merged
// into spans, the spans in order of their start.
std::string scriptText(const Timeline& timeline, std::size_t steps, double step) {
  struct Span {
    std::size_t from, to;
    int control;
  };
  std::vector<Span> spans;
  steps = std::min(steps, timeline.size());
  for (int c = 0; c < 4; ++c) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << c);
    for (std::size_t i = 0; i < steps;) {
      if (!(timeline[i] & bit)) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < steps && (timeline[j] & bit)) ++j;
      spans.push_back({i, j, c});
      i = j;
    }
  }
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  std::string text;
  for (const Span& s : spans) {
    if (!text.empty()) text += ',';
    text += std::string(kControlNames[s.control]) + "@" + secondsText(s.from * step) + "-" + secondsText(s.to * step);
  }
  return text;
}

// A parsed script sampled at the middle of every step.
Timeline timelineOf(const InputScript& script, std::size_t steps, double step) {
  Timeline timeline(steps, 0);
  for (std::size_t i = 0; i < steps; ++i) {
    const double t = (i + 0.5) * step;
    for (const auto& h : script.holds()) {
      if (t >= h.from && t < h.to) timeline[i] |= static_cast<std::uint8_t>(1u << static_cast<int>(h.control));
    }
  }
  return timeline;
}

// ---- one run, in a child process ----

float bikeX(bool& found) {
  for (const auto& object : Engine::current().objects()) {
    if (const Bike* bike = object->getComponent<Bike>(); bike != nullptr && object->activeInHierarchy()) {
      found = true;
      return bike->BodyPosition().x;
    }
  }
  found = false;
  return 0.0f;
}

// The run `bikegame --headless --level N --input SCRIPT` makes, frame for frame, up to
// the level's outcome.
RunResult simulate(const Options& options, const std::string& spec) {
  RunResult result;
  Log::setEchoToStderr(false);
  Log::Capture capture;
  std::string error;
  auto script = InputScript::parse(spec, error);
  if (!script) return result;
  RunOptions run;
  run.headless = true;
  run.level = options.level;
  run.fps = options.fps;
  run.input = spec;
  run.assets = options.assets;
  GameSession session(run, error);
  if (!error.empty()) return result;

  using G = GlobalValuesManager;
  const double dt = 1.0 / options.fps;
  const int frames = static_cast<int>(std::ceil(kHorizonSeconds * options.fps));
  // The level's manager raises isOverPanelShow on the frame it puts up the win, lose or
  // time-over screen; the screen that is up then says which, as in the run's report.
  auto step = [&](int frame) {
    script->apply(frame * dt);
    WebRequestSystem::completeInFlight();
    session.engine().frame(dt);
  };
  int ran = 0;
  for (; ran < frames && !session.engine().quitRequested(); ++ran) {
    step(ran);
    bool found = false;
    const float x = bikeX(found);
    if (found && x > result.maxX) {
      result.maxX = x;
      result.maxXTime = static_cast<float>((ran + 1) * dt);
    }
    if (G::isOverPanelShow) break;
  }
  result.endTime = static_cast<float>((ran + 1) * dt);
  LevelScreenState screens = describeLevelScreens();
  for (int extra = 1; extra <= kSettleFrames && screens.outcome == LevelOutcome::Playing && G::isOverPanelShow;
       ++extra) {
    step(ran + extra);
    screens = describeLevelScreens();
  }
  result.outcome = static_cast<Outcome>(static_cast<int>(screens.outcome));
  // The win screen rates a run a couple of seconds after the finish; the search stops
  // before that, so the stars are the ones the time left will earn.
  result.stars = screens.outcome == LevelOutcome::Win ? FinishPanel::starsFor(G::remainTime) : 0;
  result.remainTime = G::remainTime;
  return result;
}

// ---- the pool of worker processes ----

// Runs every script, up to `jobs` at a time, each in a child forked for it.
std::vector<RunResult> runAll(const Options& options, const std::vector<std::string>& specs) {
  return runForked<RunResult>(specs.size(), options.jobs, "level_solver",
                              [&](std::size_t i) { return simulate(options, specs[i]); });
}

// ---- the search ----

struct Candidate {
  Timeline timeline;
  std::string spec;
  RunResult result;
};

class Search {
 public:
  explicit Search(const Options& options) : options_(options), random_(options.seed) {
    steps_ = static_cast<std::size_t>(std::ceil(kHorizonSeconds / options.step));
  }

  // Returns the best script found.
  Candidate run() {
    const auto started = std::chrono::steady_clock::now();
    std::vector<Timeline> seeds{Timeline(steps_, kAccelerate)};
    if (!options_.from.empty()) {
      std::string error;
      if (auto script = InputScript::parse(options_.from, error))
        seeds.push_back(timelineOf(*script, steps_, options_.step));
      else
        std::cerr << "level_solver: --from: " << error << "\n";
    }
    evaluate(seeds);
    int sinceBetter = 0;
    int generation = 0;
    while (elapsed(started) < options_.budget && sinceBetter < options_.patience) {
      ++generation;
      const int children = std::max(16, options_.jobs * 3);
      std::vector<Timeline> offspring;
      for (int i = 0; i < children; ++i) offspring.push_back(mutate(pickParent()));
      const RunResult before = population_.front().result;
      evaluate(offspring);
      const Candidate& best = population_.front();
      const bool improved = better(best.result, before);
      if (improved) {
        std::cerr << "[" << secondsText(elapsed(started)) << " s, generation " << generation << ", " << runs_
                  << " runs] " << describe(best.result) << "\n";
      }
      // Before the first win any progress counts; after it, only a better win.
      sinceBetter = (improved || best.result.outcome != Outcome::Win) ? 0 : sinceBetter + 1;
      stale_ = improved ? 0 : stale_ + 1;
    }
    seconds_ = elapsed(started);
    return finish(population_.front());
  }

  int runs() const { return runs_; }
  int failedRuns() const { return failed_; }
  const std::string& firstFailedScript() const { return firstFailed_; }
  double seconds() const { return seconds_; }

  static std::string describe(const RunResult& r) {
    std::ostringstream text;
    if (r.outcome == Outcome::Win) {
      text << "win with " << secondsText(r.remainTime) << " s left, " << r.stars << " star" << (r.stars == 1 ? "" : "s")
           << ", finish at " << secondsText(r.endTime) << " s";
    } else {
      text << outcomeText(r.outcome) << " at " << secondsText(r.endTime) << " s, furthest x " << secondsText(r.maxX)
           << " at " << secondsText(r.maxXTime) << " s";
    }
    return text.str();
  }

 private:
  static double elapsed(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }

  // Steps that a script's own run used: up to its finish, crash or time-out.
  std::size_t usedSteps(const RunResult& r) const {
    return std::min(steps_, static_cast<std::size_t>(std::ceil(r.endTime / options_.step)) + 1);
  }

  void evaluate(const std::vector<Timeline>& timelines) {
    std::vector<std::string> specs;
    for (const Timeline& t : timelines) specs.push_back(scriptText(t, steps_, options_.step));
    const std::vector<RunResult> results = runAll(options_, specs);
    runs_ += static_cast<int>(specs.size());
    for (std::size_t i = 0; i < timelines.size(); ++i) {
      if (results[i].outcome == Outcome::Failed) {
        // A run that could not start or died: a fault of the game worth a look.
        if (failed_++ == 0) firstFailed_ = specs[i];
        continue;
      }
      Candidate c{timelines[i], specs[i], results[i]};
      // Steps past the end of the run did nothing: clear them, so equal runs compare equal.
      c.timeline.resize(usedSteps(c.result));
      c.timeline.resize(steps_, kAccelerate);
      c.spec = scriptText(c.timeline, steps_, options_.step);
      if (std::none_of(population_.begin(), population_.end(), [&](const Candidate& p) { return p.spec == c.spec; }))
        population_.push_back(std::move(c));
    }
    std::stable_sort(population_.begin(), population_.end(),
                     [](const Candidate& a, const Candidate& b) { return better(a.result, b.result); });
    if (population_.size() > static_cast<std::size_t>(kPopulation)) population_.resize(kPopulation);
    if (population_.empty()) {
      std::cerr << "level_solver: no run of level " << options_.level << " could start (bikegame --headless --level "
                << options_.level << " says why)\n";
      std::exit(1);
    }
  }

  const Candidate& pickParent() {
    // The better of two, drawn with a lean towards the top.
    std::uniform_int_distribution<std::size_t> pick(0, population_.size() - 1);
    return population_[std::min(pick(random_), pick(random_))];
  }

  Timeline mutate(const Candidate& parent) {
    Timeline t = parent.timeline;
    const RunResult& r = parent.result;
    const double step = options_.step;
    // Where to change things: shortly before the crash (or where the bike stopped
    // getting anywhere) of a script that does not win yet; anywhere before the
    // finish of one that does.
    double focus = r.endTime;
    if (r.outcome == Outcome::Timeout || r.outcome == Outcome::Playing) focus = r.maxXTime;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const bool anywhere = r.outcome == Outcome::Win || unit(random_) < 0.25;
    const int edits = 1 + static_cast<int>(std::floor(-std::log2(1.0 - unit(random_))));
    for (int e = 0; e < edits; ++e) {
      // The longer nothing gets better, the further back a cause is looked for.
      const double lookBack = anywhere ? focus : std::min(focus, kLookBackSeconds * (1.0 + stale_ / 20.0));
      const double start = std::max(0.0, focus - unit(random_) * lookBack);
      const std::size_t from = std::min(t.size() - 1, static_cast<std::size_t>(start / step));
      const double lengthSeconds = 0.1 + 1.4 * unit(random_) * unit(random_);
      const std::size_t to = std::min(t.size(), from + std::max<std::size_t>(1, std::lround(lengthSeconds / step)));
      const double kind = unit(random_);
      if (kind < 0.4) {
        std::uniform_int_distribution<std::size_t> set(0, std::size(kControlSets) - 1);
        std::fill(t.begin() + from, t.begin() + to, kControlSets[set(random_)]);
      } else if (kind < 0.85) {
        std::uniform_int_distribution<int> control(0, 3);
        const int c = control(random_);
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << c);
        const std::uint8_t rival = static_cast<std::uint8_t>(1u << (c ^ 1));  // accelerate-brake, cw-ccw
        const bool on = !(t[from] & bit);
        for (std::size_t i = from; i < to; ++i)
          t[i] = on ? static_cast<std::uint8_t>((t[i] | bit) & ~rival) : static_cast<std::uint8_t>(t[i] & ~bit);
      } else {
        std::fill(t.begin() + from, t.begin() + to, kAccelerate);
      }
    }
    return t;
  }

  // The winning script cut just past its finish (with one step of accelerate more, so
  // that a replay whose length follows the script still sees the finish), then made
  // shorter: spans are dropped and gaps between spans of a control filled for as long
  // as the run wins with as much time left.
  Candidate finish(Candidate best) {
    if (best.result.outcome != Outcome::Win) return best;
    const std::size_t finishStep = static_cast<std::size_t>(best.result.endTime / options_.step);
    Timeline prefix(best.timeline.begin(), best.timeline.begin() + std::min(best.timeline.size(), finishStep + 1));
    auto text = [&](Timeline t) {
      t.push_back(kAccelerate);
      return scriptText(t, t.size(), options_.step);
    };
    RunResult result = runAll(options_, {text(prefix)}).front();
    ++runs_;
    if (result.outcome != Outcome::Win || result.remainTime < best.result.remainTime) {
      std::cerr << "level_solver: the cut script ran differently (" << describe(result) << "); keeping it whole\n";
      return best;
    }
    for (;;) {
      std::vector<Timeline> simpler = simplifications(prefix);
      std::vector<std::string> specs;
      for (const Timeline& t : simpler) specs.push_back(text(t));
      const std::vector<RunResult> results = runAll(options_, specs);
      runs_ += static_cast<int>(specs.size());
      std::optional<std::size_t> pick;
      for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].outcome != Outcome::Win || results[i].remainTime < result.remainTime) continue;
        if (!pick || results[i].remainTime > results[*pick].remainTime ||
            (results[i].remainTime == results[*pick].remainTime && specs[i].size() < specs[*pick].size()))
          pick = i;
      }
      if (!pick) break;
      prefix = simpler[*pick];
      result = results[*pick];
    }
    best.timeline = prefix;
    best.spec = text(prefix);
    best.result = result;
    return best;
  }

  // The timeline with one span fewer: one span dropped, or a gap between two spans of
  // the same control filled.
  static std::vector<Timeline> simplifications(const Timeline& t) {
    std::vector<Timeline> out;
    for (int c = 0; c < 4; ++c) {
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << c);
      const std::uint8_t rival = static_cast<std::uint8_t>(1u << (c ^ 1));
      std::optional<std::size_t> lastEnd;  // end of the previous span of this control
      for (std::size_t i = 0; i < t.size();) {
        if (!(t[i] & bit)) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < t.size() && (t[j] & bit)) ++j;
        Timeline dropped = t;
        for (std::size_t k = i; k < j; ++k) dropped[k] = static_cast<std::uint8_t>(dropped[k] & ~bit);
        out.push_back(std::move(dropped));
        if (lastEnd) {
          Timeline filled = t;
          for (std::size_t k = *lastEnd; k < i; ++k) filled[k] = static_cast<std::uint8_t>((filled[k] | bit) & ~rival);
          out.push_back(std::move(filled));
        }
        lastEnd = j;
        i = j;
      }
    }
    return out;
  }

  Options options_;
  std::mt19937 random_;
  std::size_t steps_ = 0;
  std::vector<Candidate> population_;
  int runs_ = 0;
  int stale_ = 0;   // generations since the best got better
  int failed_ = 0;  // runs that did not report back
  std::string firstFailed_;
  double seconds_ = 0.0;
};

const char* kUsage =
    "usage: level_solver --level N [--jobs J] [--budget SECONDS] [--step SECONDS] [--patience GENERATIONS]\n"
    "                    [--seed K] [--from SPEC] [--assets DIR] [--write]\n"
    "  --jobs      runs at a time (default: every core)\n"
    "  --budget    wall-clock seconds of search (default 60)\n"
    "  --step      length of a script step (default 0.1)\n"
    "  --patience  generations without a better win before stopping (default 60)\n"
    "  --from      a script to start from besides holding accelerate (e.g. the shipped solution)\n"
    "  --assets    the game's asset folder (default: found as the game finds it)\n"
    "  --write     save the best winning script as tracks/NN.solution in the asset folder\n";

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto number = [&](double low, double high, double& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      const std::string v = argv[++i];
      if (!parseNumberText(v, out) || out < low || out > high) {
        error = a + " needs a number from " + secondsText(low) + " to " + secondsText(high) + ", got \"" + v + "\"";
        return false;
      }
      return true;
    };
    double v = 0.0;
    if (a == "--level") {
      if (!number(1, 999, v) || v != std::floor(v)) {
        if (error.empty()) error = "--level needs a whole number";
        return std::nullopt;
      }
      o.level = static_cast<int>(v);
    } else if (a == "--jobs") {
      if (!number(1, 1024, v)) return std::nullopt;
      o.jobs = static_cast<int>(v);
    } else if (a == "--budget") {
      if (!number(0, 86400, v)) return std::nullopt;
      o.budget = v;
    } else if (a == "--step") {
      if (!number(1.0 / 60.0, 5, v)) return std::nullopt;
      o.step = v;
    } else if (a == "--patience") {
      if (!number(1, 1e6, v)) return std::nullopt;
      o.patience = static_cast<int>(v);
    } else if (a == "--seed") {
      if (!number(0, 4294967295.0, v)) return std::nullopt;
      o.seed = static_cast<unsigned>(v);
    } else if (a == "--from") {
      if (i + 1 >= argc) {
        error = "--from needs a script";
        return std::nullopt;
      }
      o.from = argv[++i];
    } else if (a == "--assets") {
      if (i + 1 >= argc) {
        error = "--assets needs a folder";
        return std::nullopt;
      }
      o.assets = std::filesystem::path(argv[++i]);
    } else if (a == "--write") {
      o.write = true;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (o.level == 0) {
    error = "--level is required";
    return std::nullopt;
  }
  return o;
}

// Beside the track, in the asset folder the runs load it from (a build tree's folder
// links the source tree's tracks).
std::optional<std::filesystem::path> solutionPath(const Options& options, std::string& error) {
  const auto folder = findAssetFolder(options.assets, error);
  if (!folder) return std::nullopt;
  char name[32];
  std::snprintf(name, sizeof name, "tracks/%02d.solution", options.level);
  return *folder / name;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "level_solver: " << error << "\n" << kUsage;
    return 2;
  }
  if (!findAssetFolder(options->assets, error)) {
    std::cerr << "level_solver: " << error << "\n";
    return 1;
  }
  Search search(*options);
  const Candidate best = search.run();
  std::cout << "level " << options->level << ": " << Search::describe(best.result) << " (" << search.runs()
            << " runs in " << secondsText(search.seconds()) << " s on " << options->jobs << " workers)\n"
            << best.spec << std::endl;
  if (search.failedRuns() > 0) {
    std::cerr << "level_solver: " << search.failedRuns() << " runs died or could not start, the first with --input "
              << search.firstFailedScript() << "\n";
  }
  const bool won = best.result.outcome == Outcome::Win;
  if (won && best.result.remainTime < kStarsThreeSeconds)
    std::cerr << "level_solver: the best win leaves less than " << kStarsThreeSeconds << " s: not three stars\n";
  if (options->write) {
    const auto path = solutionPath(*options, error);
    if (!path) {
      std::cerr << "level_solver: " << error << "\n";
      return 1;
    }
    if (!won) {
      std::cerr << "level_solver: no win found; " << path->string() << " left as it was\n";
      return 1;
    }
    std::ofstream file(*path);
    file << best.spec << "\n";
    if (!file) {
      std::cerr << "level_solver: cannot write " << path->string() << "\n";
      return 1;
    }
    std::cerr << "level_solver: wrote " << path->string() << "\n";
  }
  return won ? 0 : 1;
}
