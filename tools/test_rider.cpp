// Test rider: rides a level the way a person does, to tell whether a person can.
//
//   test_rider (--level N | --all) [--delay SECONDS] [--seed K] [--jobs J] [--assets DIR]
//   test_rider --difficulty (--level N | --all) [--jobs J] [--assets DIR]
//
// Each frame it looks at what a player sees: the bike's position, angle and velocity,
// and the ground ahead, found by rays cast straight down every 1.5 m up to 36 m in
// front of the bike (and up from each ground point, for a roof over it). From that it
// picks the controls a reasonable rider would hold, by a few plain rules: ride fast,
// slow down under a low roof and before a deep drop that no far side follows, take a
// gap at full speed, lift the front onto a step and lean forward over it, and in the
// air turn the bike to the slope it will land on. What it picks reaches the on-screen
// buttons only after the reaction delay (0.15 s by default). It knows nothing of a
// level in advance.
//
// Seed 0 is the plain rider: full throttle wherever nothing asks for less, and a fixed
// look-ahead. Any other seed is another person: a cruising speed of its own (16 to 30
// m/s, so some never hold the throttle down on the flat; a gap seen ahead still gets
// full throttle), a look-ahead 0.8 to 1.4 times the plain one (how early it reacts to a
// roof or a drop), and up to 0.03 s of scatter on each reaction.
//
// --difficulty rides every chosen level over a fixed grid of riders: the delays 0.10,
// 0.15, 0.20, 0.25 and 0.30 s times the seeds 0 to 7, 40 rides a level, and prints
//   level N: won W of 40 (SHARE), 3 stars in S
// per level. The share of rides won is the level's ease: a harder level wins fewer.
//
// Every ride runs on a new store in a process of its own (the engine is one per
// process), the rides side by side on `--jobs` workers. Without --difficulty prints one
// line per level:
//   level N: win with T s left, S stars   |   level N: lose at x X after T s   | ...
// and exits 0 once every run reported, whatever its outcome.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/asset_folder.h"
#include "app/control_fingers.h"
#include "app/game_session.h"
#include "app/run_options.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"
#include "game/level/finish_panel.h"
#include "game/level/level_screens.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "tools/forked_pool.h"

namespace {

constexpr int kGroundLayer = 9;
constexpr double kFps = 60.0;
constexpr double kHorizonSeconds = 70.0;
constexpr int kSettleFrames = 120;
constexpr int kSamples = 25;         // ground samples ahead of the bike
constexpr float kSampleStep = 1.5f;  // metres between them
constexpr float kRayTop = 25.0f;     // rays start this far above the bike
constexpr float kRayLength = 80.0f;
constexpr float kRoofLook = 6.0f;  // how far up from the ground a roof is looked for
constexpr int kFineSamples = 25;   // the ground close ahead, finer
constexpr float kFineStep = 0.25f;

struct Options {
  std::vector<int> levels;
  double delay = 0.15;
  unsigned seed = 0;
  int jobs = 4;
  bool difficulty = false;
  std::optional<std::filesystem::path> assets;
};

// The grid of riders that --difficulty rides every level with.
constexpr std::array<double, 5> kDifficultyDelays{0.10, 0.15, 0.20, 0.25, 0.30};
constexpr unsigned kDifficultySeeds = 8;

// What sets one person's riding apart from another's (see the header).
struct Rider {
  float cruise = 30.0f;      // the speed held where nothing asks for another
  float lookAhead = 1.0f;    // how far ahead roofs and drops are weighed, times the plain rider's
  double scatter = 0.0;      // the most a reaction is early or late by, seconds
};

Rider riderFor(unsigned seed) {
  Rider r;
  if (seed == 0) return r;
  std::mt19937 random(seed * 104729u + 17u);
  r.cruise = std::uniform_real_distribution<float>(16.0f, 30.0f)(random);
  r.lookAhead = std::uniform_real_distribution<float>(0.8f, 1.4f)(random);
  r.scatter = 0.03;
  return r;
}

enum class Outcome : int { Playing = 0, Win = 1, Lose = 2, Timeout = 3 };

struct Result {
  Outcome outcome = Outcome::Playing;
  int stars = 0;
  float remainTime = 0.0f;
  float endTime = 0.0f;
  float furthestX = 0.0f;
  bool ran = false;
};

// What the rider sees in one frame.
struct Sight {
  Vec2 at;  // the bike body's position
  Vec2 velocity;
  float pitch = 0;                                        // degrees, nose up positive, -180..180
  std::array<std::optional<float>, kSamples> ground{};    // ground height at at.x + i * kSampleStep
  std::array<float, kSamples> headroom{};                 // free height over that ground (kRoofLook: open)
  std::array<std::optional<float>, kFineSamples> near{};  // ground at at.x + i * kFineStep, close up
};

struct Controls {
  bool accelerate = false, brake = false, cw = false, ccw = false;
};

const Bike* findBike() {
  for (const auto& object : Engine::current().objects()) {
    if (const Bike* bike = object->getComponent<Bike>(); bike != nullptr && object->activeInHierarchy()) return bike;
  }
  return nullptr;
}

Sight look(const Bike& bike) {
  Sight s;
  s.at = bike.BodyPosition();
  s.velocity = bike.VelocityVector();
  s.pitch = bike.SlopeInDegrees();
  const LayerMask ground = LayerMask::of(kGroundLayer);
  std::array<RaycastHit2D, 1> hit{};
  for (int i = 0; i < kSamples; ++i) {
    const float x = s.at.x + static_cast<float>(i) * kSampleStep;
    // From high above, the first surface down that is at most a little over the bike:
    // a roof over the track is seen from below, by the second ray.
    float top = s.at.y + kRayTop;
    s.ground[static_cast<std::size_t>(i)].reset();
    for (int tries = 0; tries < 4; ++tries) {
      if (Physics2D::raycast({x, top}, {0.0f, -1.0f}, hit, kRayLength, ground) == 0) break;
      const float y = hit[0].point.y;
      if (y <= s.at.y + 3.0f || hit[0].normal.y > 0.3f) {
        if (y <= s.at.y + 3.0f) {
          s.ground[static_cast<std::size_t>(i)] = y;
          break;
        }
      }
      top = y - 0.05f;  // a roof or a ledge high above: look under it
    }
    if (i < kFineSamples) {
      const float fx = s.at.x + static_cast<float>(i) * kFineStep;
      if (Physics2D::raycast({fx, s.at.y + 3.0f}, {0.0f, -1.0f}, hit, kRayLength, ground) > 0)
        s.near[static_cast<std::size_t>(i)] = hit[0].point.y;
    }
    s.headroom[static_cast<std::size_t>(i)] = kRoofLook;
    if (const auto& g = s.ground[static_cast<std::size_t>(i)]) {
      if (Physics2D::raycast({x, *g + 0.2f}, {0.0f, 1.0f}, hit, kRoofLook, ground) > 0)
        s.headroom[static_cast<std::size_t>(i)] = hit[0].distance + 0.2f;
    }
  }
  return s;
}

// Ground height at `d` metres ahead, from the samples (nullopt over a hole).
std::optional<float> groundAhead(const Sight& s, float d) {
  const float f = std::clamp(d / kSampleStep, 0.0f, static_cast<float>(kSamples - 1));
  const int i = static_cast<int>(f);
  const auto& a = s.ground[static_cast<std::size_t>(i)];
  const auto& b = s.ground[static_cast<std::size_t>(std::min(i + 1, kSamples - 1))];
  if (!a || !b) return a ? a : b;
  return *a + (*b - *a) * (f - static_cast<float>(i));
}

// The plain rules of a rider who sees `s`.
Controls decide(const Sight& s, const Rider& rider) {
  Controls c;
  const float vx = s.velocity.x;
  const std::optional<float> under = s.ground[0];
  const float height = under ? s.at.y - *under : 99.0f;
  const bool airborne = height > 1.35f;

  if (airborne) {
    // Fly: find where the bike comes down and turn it to the slope there.
    float landing = 0.0f;
    for (float t = 0.05f; t < 4.0f; t += 0.05f) {
      const float d = vx * t;
      const float y = s.at.y + s.velocity.y * t - 4.905f * t * t;
      const auto g = groundAhead(s, std::max(d, 0.0f));
      if (g && y - *g < 0.9f) {
        landing = std::max(d, 0.0f);
        break;
      }
      landing = std::max(d, 0.0f);
    }
    const auto g0 = groundAhead(s, landing);
    const auto g1 = groundAhead(s, landing + kSampleStep);
    const float slope = g0 && g1 ? std::atan2(*g1 - *g0, kSampleStep) * 57.2958f : 0.0f;
    const float target = std::clamp(slope, -35.0f, 35.0f);
    c.cw = s.pitch > target + 8.0f;
    c.ccw = s.pitch < target - 8.0f;
    c.accelerate = true;
    return c;
  }

  const float g = under ? *under : s.at.y - 0.9f;
  // What lies ahead within the distance the bike covers in the next second or so.
  const float reach = std::max(8.0f, vx * 1.2f + 6.0f) * rider.lookAhead;
  float targetSpeed = 30.0f;
  bool gapAhead = false;
  bool stepAhead = false;
  float stepAt = 0.0f;
  for (int i = 1; i < kSamples; ++i) {
    const float d = static_cast<float>(i) * kSampleStep;
    if (d > reach) break;
    const auto& here = s.ground[static_cast<std::size_t>(i)];
    const auto& before = s.ground[static_cast<std::size_t>(i - 1)];
    // A low roof: go slowly enough to stay under it.
    if (s.headroom[static_cast<std::size_t>(i)] < 2.6f) targetSpeed = std::min(targetSpeed, 8.0f);
    if (!here || !before) continue;
    // A step up: a rise of more than half a metre within one sample.
    if (!stepAhead && *here - *before > 0.5f && d < 6.0f + vx * 0.3f) {
      stepAhead = true;
      stepAt = d;
    }
    // The ground falls away: a gap if it comes back up near this height, else a drop.
    if (*here < g - 1.5f) {
      bool farSide = false;
      for (int j = i + 1; j < kSamples; ++j) {
        const auto& far = s.ground[static_cast<std::size_t>(j)];
        if (far && *far > g - 1.0f) farSide = true;
      }
      if (!farSide && g - *here > 3.5f) targetSpeed = std::min(targetSpeed, 9.0f);
      gapAhead = farSide;
      break;
    }
  }

  // Close up: a face rising ahead, and how steep it is.
  float faceAt = -1.0f, faceSteepest = 0.0f, faceRise = 0.0f, faceTop = 0.0f, faceEnd = 0.0f;
  for (int k = 1; k < kFineSamples; ++k) {
    const auto& a = s.near[static_cast<std::size_t>(k - 1)];
    const auto& b = s.near[static_cast<std::size_t>(k)];
    if (!a || !b) continue;
    const float rise = *b - *a;
    if (faceAt < 0.0f && rise > 0.15f) faceAt = static_cast<float>(k) * kFineStep;
    if (faceAt >= 0.0f) {
      if (rise < 0.05f) break;
      faceSteepest = std::max(faceSteepest, std::atan2(rise, kFineStep) * 57.2958f);
      faceRise += rise;
      faceTop = *b;
      faceEnd = static_cast<float>(k) * kFineStep;
    }
  }
  // A kicker's lip rises steeply too, but the ground falls away behind it.
  const auto beyond = groundAhead(s, faceEnd + 1.5f);
  const bool kicker = faceAt >= 0.0f && (!beyond || *beyond < faceTop - 0.5f);
  const bool face = faceAt >= 0.0f && faceRise > 0.8f && faceSteepest > 45.0f && !kicker;

  // A gap is taken at full speed, whatever speed this rider likes to hold.
  if (!gapAhead) targetSpeed = std::min(targetSpeed, rider.cruise);
  c.accelerate = vx < targetSpeed - 0.5f;
  c.brake = vx > targetSpeed + 1.5f;
  if (face && faceSteepest < 72.0f) {
    // A steep climb: throttle on (unless a roof asks for less), weight forward so the
    // front stays down.
    c.accelerate = vx < std::max(targetSpeed, 6.0f);
    c.brake = false;
    c.cw = s.pitch > 25.0f;
  } else if (face) {
    // A sheer step: front up onto it, then weight forward once the front wheel is over.
    c.accelerate = true;
    c.brake = false;
    c.ccw = faceAt > 0.9f && s.pitch < 45.0f;
    c.cw = faceAt <= 0.9f && s.pitch > 50.0f;
  } else if (stepAhead) {
    // A rise ahead (a kicker, a ledge): front up onto it, level again at its top.
    c.ccw = stepAt > 1.0f && s.pitch < 35.0f;
    c.cw = stepAt <= 1.0f && s.pitch > 10.0f;
    c.accelerate = true;
    c.brake = false;
  } else if (s.pitch > 30.0f) {
    c.cw = true;
  } else if (s.pitch < -30.0f) {
    c.ccw = true;
  }
  return c;
}

void press(ControlFingers& fingers, const Controls& c) {
  using Control = ControlFingers::Control;
  fingers.set(Control::Accelerate, c.accelerate);
  fingers.set(Control::Brake, c.brake && !c.accelerate);
  fingers.set(Control::Cw, c.cw);
  fingers.set(Control::Ccw, c.ccw && !c.cw);
}

// One ride of `level`, in this process.
Result ride(const Options& options, int level, double delay, unsigned seed) {
  Result result;
  Log::setEchoToStderr(false);
  Log::Capture capture;
  RunOptions run;
  run.headless = true;
  run.level = level;
  run.fps = kFps;
  run.assets = options.assets;
  std::string error;
  GameSession session(run, error);
  if (!error.empty()) return result;
  result.ran = true;
  using G = GlobalValuesManager;
  const Rider rider = riderFor(seed);
  std::mt19937 random(seed * 7919u + static_cast<unsigned>(level));
  std::uniform_real_distribution<double> scatter(-rider.scatter, rider.scatter);
  const double dt = 1.0 / kFps;
  ControlFingers fingers;
  // Decisions waiting for their moment: (time they reach the buttons, controls).
  std::deque<std::pair<double, Controls>> pending;
  const int frames = static_cast<int>(kHorizonSeconds * kFps);
  int ran = 0;
  for (; ran < frames && !session.engine().quitRequested(); ++ran) {
    const double now = ran * dt;
    while (!pending.empty() && pending.front().first <= now + 1e-9) {
      press(fingers, pending.front().second);
      pending.pop_front();
    }
    WebRequestSystem::completeInFlight();
    session.engine().frame(dt);
    if (G::isOverPanelShow) break;
    if (const Bike* bike = findBike()) {
      const Sight sight = look(*bike);
      result.furthestX = std::max(result.furthestX, sight.at.x);
      const double jitter = rider.scatter > 0.0 ? scatter(random) : 0.0;
      const double due = std::max(now + delay + jitter, pending.empty() ? 0.0 : pending.back().first);
      pending.emplace_back(due, decide(sight, rider));
    }
  }
  result.endTime = static_cast<float>((ran + 1) * dt);
  LevelScreenState screens = describeLevelScreens();
  for (int extra = 0; extra < kSettleFrames && screens.outcome == LevelOutcome::Playing && G::isOverPanelShow;
       ++extra) {
    session.engine().frame(dt);
    screens = describeLevelScreens();
  }
  result.outcome = static_cast<Outcome>(static_cast<int>(screens.outcome));
  // The win screen rates a run a couple of seconds after the finish; the ride stops
  // before that, so the stars are the ones the time left earns.
  result.stars = screens.outcome == LevelOutcome::Win ? FinishPanel::starsFor(G::remainTime) : 0;
  result.remainTime = G::remainTime;
  return result;
}

std::string describe(int level, const Result& r) {
  char line[160];
  switch (r.outcome) {
    case Outcome::Win:
      std::snprintf(line, sizeof line, "level %d: win with %.2f s left, %d stars", level, r.remainTime, r.stars);
      break;
    case Outcome::Lose:
      std::snprintf(line, sizeof line, "level %d: lose at x %.1f after %.2f s", level, r.furthestX, r.endTime);
      break;
    case Outcome::Timeout: std::snprintf(line, sizeof line, "level %d: timeout at x %.1f", level, r.furthestX); break;
    case Outcome::Playing:
      std::snprintf(line, sizeof line, "level %d: %s at x %.1f", level, r.ran ? "still playing" : "did not start",
                    r.furthestX);
      break;
  }
  return line;
}

// Every level in a child of its own, `jobs` at a time; results in level order.
std::vector<Result> rideAll(const Options& options) {
  return runForked<Result>(options.levels.size(), options.jobs, "test_rider", [&](std::size_t i) {
    return ride(options, options.levels[i], options.delay, options.seed);
  });
}

// Every level over the grid of riders; prints one line per level.
void rateAll(const Options& options) {
  const std::size_t perLevel = kDifficultyDelays.size() * kDifficultySeeds;
  const std::vector<Result> results =
      runForked<Result>(options.levels.size() * perLevel, options.jobs, "test_rider", [&](std::size_t i) {
        const std::size_t k = i % perLevel;
        return ride(options, options.levels[i / perLevel], kDifficultyDelays[k / kDifficultySeeds],
                    static_cast<unsigned>(k % kDifficultySeeds));
      });
  for (std::size_t l = 0; l < options.levels.size(); ++l) {
    int won = 0, threeStars = 0;
    for (std::size_t k = 0; k < perLevel; ++k) {
      const Result& r = results[l * perLevel + k];
      won += r.outcome == Outcome::Win ? 1 : 0;
      threeStars += r.outcome == Outcome::Win && r.stars == 3 ? 1 : 0;
    }
    std::printf("level %d: won %d of %zu (%.2f), 3 stars in %d\n", options.levels[l], won, perLevel,
                static_cast<double>(won) / static_cast<double>(perLevel), threeStars);
  }
  std::fflush(stdout);
}

int usage() {
  std::cerr << "usage: test_rider (--level N | --all) [--delay SECONDS] [--seed K] [--jobs J] [--assets DIR]\n"
               "       test_rider --difficulty (--level N | --all) [--jobs J] [--assets DIR]\n";
  return 2;
}

std::optional<double> number(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool all = false, riderChosen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--all") {
      all = true;
    } else if (arg == "--difficulty") {
      options.difficulty = true;
    } else if (arg == "--level" && hasValue) {
      const auto v = number(argv[++i]);
      if (!v || *v < 1 || *v > 1000 || *v != std::floor(*v)) return usage();
      options.levels.push_back(static_cast<int>(*v));
    } else if (arg == "--delay" && hasValue) {
      const auto v = number(argv[++i]);
      if (!v || *v < 0 || *v > 2) return usage();
      options.delay = *v;
      riderChosen = true;
    } else if (arg == "--seed" && hasValue) {
      const auto v = number(argv[++i]);
      if (!v || *v < 0 || *v > 1e9 || *v != std::floor(*v)) return usage();
      options.seed = static_cast<unsigned>(*v);
      riderChosen = true;
    } else if (arg == "--jobs" && hasValue) {
      const auto v = number(argv[++i]);
      if (!v || *v < 1 || *v > 256 || *v != std::floor(*v)) return usage();
      options.jobs = static_cast<int>(*v);
    } else if (arg == "--assets" && hasValue) {
      options.assets = std::filesystem::path(argv[++i]);
    } else {
      return usage();
    }
  }
  if (all == !options.levels.empty()) return usage();
  // The grid chooses the riders of a difficulty run.
  if (options.difficulty && riderChosen) return usage();
  if (all) {
    std::string error;
    const std::optional<std::filesystem::path> folder = findAssetFolder(options.assets, error);
    if (!folder) {
      std::cerr << "test_rider: " << error << "\n";
      return 1;
    }
    char name[32];
    for (int n = 1;; ++n) {
      std::snprintf(name, sizeof name, "%02d.json", n);
      if (!std::filesystem::exists(*folder / "tracks" / name)) break;
      options.levels.push_back(n);
    }
  }
  if (options.difficulty) {
    rateAll(options);
    return 0;
  }
  const std::vector<Result> results = rideAll(options);
  int wins = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    std::cout << describe(options.levels[i], results[i]) << "\n";
    wins += results[i].outcome == Outcome::Win ? 1 : 0;
  }
  if (results.size() > 1) std::cout << wins << " of " << results.size() << " levels won\n";
  return 0;
}
