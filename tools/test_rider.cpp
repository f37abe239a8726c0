// Test rider: rides a level the way a person does, to tell whether a person can.
//
//   test_rider (--level N | --all) [--delay SECONDS] [--seed K] [--jobs J] [--assets DIR]
//   test_rider --difficulty (--level N | --all) [--continues C] [--jobs J] [--assets DIR]
//   test_rider --level N --trace [--delay SECONDS] [--seed K] [--assets DIR]
//
// Each frame it looks at what a player sees: the bike's position, angle, velocity and
// how fast it turns, and the ground ahead, found by rays cast straight down every 1.5 m
// up to 36 m in front of the bike (every 0.25 m for the first 6 m) from above every
// shape, so that the top of a shape is told from its underside (an arch or a roof over
// the road is a roof, not ground). From that it picks the controls a reasonable rider
// would hold, by a few plain rules: ride fast; slow down under a low roof, before a crest
// with a roof over it and before a deep drop that no far side follows; take a gap at
// full speed, or at the fastest speed that passes under a roof over the far side; lift
// the front about half a second before a step or a steep face and lean forward over it;
// and in the air turn the bike to the slope it will land on. What it picks reaches the
// on-screen buttons only after the reaction delay (0.15 s by default). It knows nothing
// of a level in advance.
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
// With --continues C a rider whose ride ends in a hazard (lava, water, acid, off the
// level) continues up to C times, as a player who watches the lose screen's video does,
// and the line also counts the falls, the continues and how many of those got the bike
// 5 m past where it went in: a continue that leaves it no way past is a dead end.
//
// Every ride runs on a new store in a process of its own (the engine is one per
// process), the rides side by side on `--jobs` workers. Without --difficulty prints one
// line per level:
//   level N: win with T s left, S stars   |   level N: lose at x X after T s   | ...
// and exits 0 once every run reported, whatever its outcome. --trace rides the one level
// in this process and writes what the rider sees and picks every 0.1 s to standard error
// (time, position, forward speed, pitch, spin, ground under it, the step or face it sees,
// then A accelerate, B brake, L lean back, R lean forward; RIDER_DEBUG=1 adds the ground
// and roof samples and the bike's own state).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <limits>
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
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"
#include "game/level/finish_panel.h"
#include "game/level/level_screens.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"
#include "tools/forked_pool.h"

namespace {

constexpr int kGroundLayer = 9;
constexpr double kFps = 60.0;
constexpr double kHorizonSeconds = 70.0;
constexpr double kContinueSeconds = 45.0;  // more ride after a continue: its countdown and some
constexpr int kSettleFrames = 120;
constexpr int kSamples = 25;         // ground samples ahead of the bike
constexpr float kSampleStep = 1.5f;  // metres between them
constexpr float kRayTop = 80.0f;     // rays start this far above the bike, over every shape
constexpr float kRayLength = 80.0f;  // and go this far under it
constexpr float kRoofLook = 14.0f;
constexpr float kStepLook = 3.0f;         // ground at most this far over the bike is ground ahead
constexpr float kClimbPerSample = 1.8f;   // and beyond, a climb of at most 50 degrees from the sample before  // how far up from the ground a roof is looked for
constexpr int kFineSamples = 25;   // the ground close ahead, finer
constexpr float kFineStep = 0.25f;

struct Options {
  std::vector<int> levels;
  double delay = 0.15;
  unsigned seed = 0;
  int jobs = 4;
  bool difficulty = false;
  bool trace = false;
  int continues = 0;  // falls into a hazard the rider continues after, each with the lose screen's video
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
  int hazardFalls = 0;      // rides ended in a hazard, continued or not
  int continued = 0;        // of them, continued from where the continue put the bike
  int continuedPast = 0;    // of those, the bike later got 5 m past where it fell in
};

// A sheer face close ahead, looked at closely: where it stands and how tall it is.
struct Face {
  float at = 0.0f;      // metres ahead of the bike body where it rises
  float base = 0.0f;    // ground height at its foot
  float top = 0.0f;     // and on top of it
  float steepest = 0.0f;  // degrees
};

// What the rider sees in one frame.
struct Sight {
  Vec2 at;  // the bike body's position
  Vec2 velocity;
  float pitch = 0;                                        // degrees, nose up positive, -180..180
  float spin = 0;  // how fast it turns, degrees per second, from how its pose changed over the last frames
  std::array<std::optional<float>, kSamples> ground{};    // ground height at at.x + i * kSampleStep
  std::array<float, kSamples> headroom{};                 // free height over that ground (kRoofLook: open)
  std::array<std::optional<float>, kFineSamples> near{};  // ground at at.x + i * kFineStep, close up
  std::optional<Face> face;                               // the nearest sheer rise ahead, if any
};

struct Controls {
  bool accelerate = false, brake = false, cw = false, ccw = false;
};

bool endedInHazard() {
  for (const auto& object : Engine::current().objects()) {
    if (const auto* c = object->getComponent<BikeAndCharacter>(); c != nullptr && object->activeInHierarchy())
      return c->EndedInHazard();
  }
  return false;
}

const Bike* findBike() {
  for (const auto& object : Engine::current().objects()) {
    if (const Bike* bike = object->getComponent<Bike>(); bike != nullptr && object->activeInHierarchy()) return bike;
  }
  return nullptr;
}

// The ground under one point ahead and the free height over it, as a person reads the
// picture: solid shapes are told from the air around them. A ray from high above all of
// them goes down through every surface; each crossing of a shape's outline goes into or
// out of it (a road's open line is only ever gone into), so an underside is told from a
// top. The ground is the highest top at most `highest` (a little over the bike), except
// the top of
// a shape whose underside hangs at the bike's height or above with ground under it: the
// road goes on under that (an arch, a roof, an overhanging lip), and its underside is the
// roof over that road.
struct Column {
  std::optional<float> ground;
  float headroom = kRoofLook;
};

Column column(float x, float bikeY, float highest) {
  constexpr int kMaxCrossings = 12;
  struct Crossing {
    float y;
    bool into;
  };
  std::array<Crossing, kMaxCrossings> crossings{};
  std::array<std::pair<const Collider2D*, int>, kMaxCrossings> counts{};
  int n = 0, shapes = 0;
  const LayerMask groundMask = LayerMask::of(kGroundLayer);
  std::array<RaycastHit2D, 1> hit{};
  float from = bikeY + kRayTop;
  const float bottom = bikeY - kRayLength;
  while (n < kMaxCrossings && from > bottom &&
         Physics2D::raycast({x, from}, {0.0f, -1.0f}, hit, from - bottom, groundMask) > 0) {
    int k = 0;
    while (k < shapes && counts[static_cast<std::size_t>(k)].first != hit[0].collider) ++k;
    if (k == shapes) counts[static_cast<std::size_t>(shapes++)] = {hit[0].collider, 0};
    const int crossed = ++counts[static_cast<std::size_t>(k)].second;
    crossings[static_cast<std::size_t>(n++)] = {hit[0].point.y, crossed % 2 == 1};
    from = hit[0].point.y - 0.02f;
  }
  Column c;
  for (int i = 0; i < n; ++i) {
    const Crossing& top = crossings[static_cast<std::size_t>(i)];
    if (!top.into || top.y > highest) continue;
    // The next crossing down: this shape's underside, and is there ground under it?
    const bool overhead = i + 2 < n && !crossings[static_cast<std::size_t>(i + 1)].into &&
                          crossings[static_cast<std::size_t>(i + 1)].y >= bikeY - 0.5f &&
                          crossings[static_cast<std::size_t>(i + 2)].into;
    if (overhead) continue;
    c.ground = top.y;
    if (i > 0 && !crossings[static_cast<std::size_t>(i - 1)].into)
      c.headroom = std::min(kRoofLook, crossings[static_cast<std::size_t>(i - 1)].y - top.y);
    break;
  }
  return c;
}

// The first steep rise ahead (steeper than 50 degrees over at least 0.4 m), found on the
// coarse samples and looked at closely, every 0.1 m.
std::optional<Face> findFace(const Sight& s) {
  for (int i = 1; i + 1 < kSamples; ++i) {
    const auto& a = s.ground[static_cast<std::size_t>(i - 1)];
    const auto& b = s.ground[static_cast<std::size_t>(i)];
    const auto& after = s.ground[static_cast<std::size_t>(i + 1)];
    if (!a || !b) continue;
    const float rise = *b - *a;
    // A rise that goes on as steeply is a slope, not a face.
    if (rise < 0.4f || (after && *after - *b > 0.5f * rise)) continue;
    // The far wall of a pit is no step to ride at: the ground falls away before it.
    for (int j = 1; j < i; ++j) {
      const auto& p = s.ground[static_cast<std::size_t>(j - 1)];
      const auto& q = s.ground[static_cast<std::size_t>(j)];
      if (!q || (p && *q < *p - 1.0f)) return std::nullopt;
    }
    Face f;
    f.base = *a;
    f.top = *b;
    std::optional<float> last;
    float lastX = 0.0f;
    bool found = false;
    for (int k = 0; k <= 15; ++k) {
      const float d = static_cast<float>(i - 1) * kSampleStep + static_cast<float>(k) * 0.1f;
      const Column c = column(s.at.x + d, s.at.y, s.at.y + kStepLook);
      if (c.ground && last) {
        const float step = *c.ground - *last;
        const float steep = std::atan2(step, 0.1f) * 57.2958f;
        if (!found && step > 0.05f) {
          found = true;
          f.at = lastX;
          f.base = *last;
        }
        if (found) f.steepest = std::max(f.steepest, steep);
        if (found && step < 0.02f) {
          f.top = *c.ground;
          break;
        }
        f.top = *c.ground;
      }
      last = c.ground;
      lastX = d;
    }
    if (!found || f.steepest < 50.0f || f.top - f.base < 0.4f) return std::nullopt;
    return f;
  }
  return std::nullopt;
}

Sight look(const Bike& bike) {
  Sight s;
  s.at = bike.BodyPosition();
  s.velocity = bike.VelocityVector();
  s.pitch = bike.SlopeInDegrees();
  for (int i = 0; i < kSamples; ++i) {
    const Column c = column(s.at.x + static_cast<float>(i) * kSampleStep, s.at.y, s.at.y + kStepLook);
    s.ground[static_cast<std::size_t>(i)] = c.ground;
    s.headroom[static_cast<std::size_t>(i)] = c.headroom;
  }
  for (int i = 0; i < kFineSamples; ++i)
    s.near[static_cast<std::size_t>(i)] =
        column(s.at.x + static_cast<float>(i) * kFineStep, s.at.y, s.at.y + kStepLook).ground;
  s.face = findFace(s);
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

// Whether a jump off the lip `lipAt` metres ahead (ground height `lipY`, rising at
// `angle` degrees) at `speed` comes down on ground past the gap's bottom `bottom` without
// the bike meeting a roof on the way: the sum a rider does by eye before a jump under an
// arch or a roof.
bool jumpClears(const Sight& s, float lipAt, float lipY, float angle, float speed, float bottom) {
  const float vx = speed * std::cos(angle / 57.2958f);
  const float vy = speed * std::sin(angle / 57.2958f);
  for (float t = 0.05f; t < 4.0f; t += 0.05f) {
    const float d = lipAt + vx * t;
    if (d > static_cast<float>(kSamples - 1) * kSampleStep) return true;  // beyond sight: hope
    const float y = lipY + 0.9f + vy * t - 4.905f * t * t;  // the body's height
    // The rider's head over the bike and the bike's length either side of the body must
    // pass under every roof, with a good margin for a rough guess.
    for (float reach : {-1.0f, 0.0f, 1.0f}) {
      const std::size_t k = static_cast<std::size_t>(
          std::clamp(std::lround((d + reach) / kSampleStep), 0L, static_cast<long>(kSamples - 1)));
      const auto& over = s.ground[k];
      if (over && s.headroom[k] < kRoofLook && y + 2.5f > *over + s.headroom[k]) return false;
    }
    const std::size_t i = static_cast<std::size_t>(std::lround(d / kSampleStep));
    const auto& g = s.ground[i];
    if (g && y - 0.9f <= *g) return *g > bottom + 1.0f;  // down: on the far side?
    if (!g && y < bottom) return false;
  }
  return false;
}

// The plain rules of a rider who sees `s`.
Controls decide(const Sight& s, const Rider& rider) {
  Controls c;
  const float vx = s.velocity.x;
  const std::optional<float> under = s.ground[0];
  const float height = under ? s.at.y - *under : 99.0f;
  // The slope under the bike, and the bike's pitch against it.
  // Over at most 1.5 m of ground that goes on without a break, up to 67 deg (at a kicker's
  // lip the pit beyond is no slope to ride).
  float slopeHere = 0.0f;
  if (const auto& n0 = s.near[0]) {
    int k = 1;
    while (k < 6 && s.near[static_cast<std::size_t>(k + 1)] && s.near[static_cast<std::size_t>(k)] &&
           std::fabs(*s.near[static_cast<std::size_t>(k + 1)] - *s.near[static_cast<std::size_t>(k)]) < 0.6f)
      ++k;
    if (const auto& nk = s.near[static_cast<std::size_t>(k)]; nk && std::fabs(*nk - *n0) < 0.6f * static_cast<float>(k))
      slopeHere = std::atan2(*nk - *n0, static_cast<float>(k) * kFineStep) * 57.2958f;
  }
  // Off the ground: the body higher over it than the wheels reach (measured across the
  // slope: on a steep climb the body stands higher over the ground straight below it).
  const bool airborne = height * std::cos(slopeHere / 57.2958f) > 1.35f;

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
    // Where the bike will point a moment from now (a turn in the air runs on for a while
    // after the button is let go): a rider lets go early of a turn that is still going on.
    const float ahead = s.pitch + s.spin * 0.5f;
    c.cw = ahead > target + 8.0f;
    c.ccw = ahead < target - 8.0f;
    c.accelerate = true;
    return c;
  }

  const float g = under ? *under : s.at.y - 0.9f;
  const float pitchOnGround = s.pitch - slopeHere;
  // What lies ahead within the distance the bike covers in the next second or so.
  const float reach = std::max(8.0f, vx * 1.2f + 6.0f) * rider.lookAhead;
  float targetSpeed = 30.0f;
  bool gapAhead = false;
  for (int i = 1; i < kSamples; ++i) {
    const float d = static_cast<float>(i) * kSampleStep;
    if (d > reach) break;
    const auto& here = s.ground[static_cast<std::size_t>(i)];
    const auto& before = s.ground[static_cast<std::size_t>(i - 1)];
    const float room = s.headroom[static_cast<std::size_t>(i)];
    // A low roof: go slowly enough to stay under it, the lower the slower (a bump or a
    // change of slope under a low roof throws a fast bike into it).
    if (room < 4.0f) targetSpeed = std::min(targetSpeed, 8.0f + std::max(room - 2.6f, 0.0f) * 8.0f);
    if (!here || !before) continue;
    // A crest with a roof over it throws a fast bike into the roof.
    const auto& after = s.ground[static_cast<std::size_t>(std::min(i + 1, kSamples - 1))];
    const float riseIn = *here - *before;
    const bool crest = riseIn > 0.3f && (!after || *after - *here < 0.5f * riseIn);
    if (crest && room < kRoofLook) {
      // Off the crest the bike flies on up at the climb's angle: slow enough that it stays
      // under the roof (the rider's head 1.8 m over the ground).
      const float climb = std::atan2(riseIn, kSampleStep);
      const float safe = std::sqrt(2.0f * 9.81f * std::max(room - 1.8f, 0.3f)) / std::max(std::sin(climb), 0.2f);
      targetSpeed = std::min(targetSpeed, std::max(safe, 6.0f));
    }
    // The ground falls away: a gap if it comes back up near this height, else a drop.
    if (*here < g - 1.5f) {
      bool farSide = false;
      float lowest = *here;
      for (int j = i + 1; j < kSamples; ++j) {
        const auto& far = s.ground[static_cast<std::size_t>(j)];
        if (!far) {
          lowest = std::min(lowest, g - 99.0f);
          continue;
        }
        if (*far > g - 1.0f) farSide = true;
        // Off a kicker (the ground rose to the lip), ground that comes back up from the
        // bottom is a landing, even lower than the lip.
        const auto& run = s.ground[static_cast<std::size_t>(std::max(i - 4, 0))];
        const bool kicker = run && *before - *run > 0.4f;
        if (kicker && *far > lowest + 1.0f && *far > *before - 8.0f) farSide = true;
        lowest = std::min(lowest, *far);
      }
      if (!farSide && g - *here > 3.5f) targetSpeed = std::min(targetSpeed, 9.0f);
      gapAhead = farSide;
      if (farSide) {
        // A roof over the way across (an arch over the far side): the fastest jump that
        // passes under it, if the full-speed one does not.
        const auto& run = s.ground[static_cast<std::size_t>(std::max(i - 2, 0))];
        const float lipAngle = run ? std::atan2(*before - *run, kSampleStep) * 57.2958f : 0.0f;
        const float lipAt = static_cast<float>(i - 1) * kSampleStep;
        if (!jumpClears(s, lipAt, *before, lipAngle, std::max(vx, 20.0f), lowest)) {
          for (float v = 19.0f; v >= 8.0f; v -= 1.0f) {
            if (jumpClears(s, lipAt, *before, lipAngle, v, lowest)) {
              targetSpeed = std::min(targetSpeed, v);
              break;
            }
          }
        }
      }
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
  const bool climb = faceAt >= 0.0f && faceRise > 0.8f && faceSteepest > 45.0f && faceSteepest < 50.0f && !kicker;

  // A gap is taken at full speed, whatever speed this rider likes to hold.
  if (!gapAhead) targetSpeed = std::min(targetSpeed, rider.cruise);
  c.accelerate = vx < targetSpeed - 0.5f;
  c.brake = vx > targetSpeed + 1.5f;
  // A sheer step: the front wheel is lifted a good half second before it meets the face
  // (the habit of a rider who knows the bike needs that long to rear up), the nose held
  // higher the taller the step, and once the front wheel is over the edge the rider leans
  // forward to bring the back wheel up after it; the throttle stays on.
  const float frontReach = 0.85f * std::cos(s.pitch / 57.2958f);
  const float toFace = s.face ? s.face->at - frontReach : 99.0f;
  const float stepHeight = s.face ? s.face->top - s.face->base : 0.0f;
  const float nose = std::clamp(30.0f + 20.0f * stepHeight, 35.0f, 65.0f);
  const bool stuck = s.face && std::fabs(vx) < 1.5f && s.face->at < 2.0f && g < s.face->top - 0.3f;
  if (stuck) {
    // Stopped at the foot of a step, the front against it: lift the front onto it from
    // where the bike stands, then lean forward over it, the throttle on.
    c.accelerate = true;
    c.brake = false;
    c.ccw = pitchOnGround < nose;
    c.cw = pitchOnGround > nose + 10.0f;
  } else if (s.face && toFace > 0.0f && toFace < std::max(vx, 2.0f) * 0.55f + 0.3f) {
    c.accelerate = true;
    c.brake = false;
    c.ccw = pitchOnGround < nose;
    c.cw = pitchOnGround > nose + 15.0f;
  } else if (s.face && toFace <= 0.0f && g < s.face->top - 0.3f) {
    c.accelerate = true;
    c.brake = false;
    c.cw = s.pitch > 0.0f;
  } else if (climb) {
    // A steep climb: throttle on (unless a roof asks for less), weight forward so the
    // front stays down.
    c.accelerate = vx < std::max(targetSpeed, 6.0f);
    c.brake = false;
    c.cw = s.pitch > 25.0f;
  } else if (pitchOnGround > 30.0f) {
    // The nose too high: lean forward, and let off the throttle if it is far up.
    c.cw = true;
    if (pitchOnGround > 40.0f) c.accelerate = false;
  } else if (pitchOnGround < -30.0f) {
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

// As a player does after a fall: waits for the lose screen, presses its Continue (the
// video stand-in pays at once), closes the "reward received" box and lets go of every
// button. False when a screen did not come.
bool continueAfterFall(Engine& engine, ControlFingers& fingers, double dt) {
  press(fingers, {});
  auto waitFor = [&](auto shown) {
    for (int i = 0; i < kSettleFrames; ++i) {
      WebRequestSystem::completeInFlight();
      engine.frame(dt);
      if (shown()) return true;
    }
    return false;
  };
  if (!waitFor([] { return describeLevelScreens().screen == LevelScreen::Lose; })) return false;
  // The lose screen slides in before its buttons take a press.
  for (int i = 0; i < 30; ++i) engine.frame(dt);
  if (!clickButtonNamed("ContinueButton") || !waitFor([] { return clickButtonNamed("MessageCloseButton"); }) ||
      !waitFor([] { return !GlobalValuesManager::isOverPanelShow && Time::timeScale() > 0.0f; }))
    return false;
  // The box fades out over the ride's buttons; a press before it has gone would land on it.
  for (int i = 0; i < 30; ++i) engine.frame(dt);
  return true;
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
  // A person's reaction scatter is theirs, not the level's: the same draws on every level, so a
  // level's share of won rides depends on the track alone (and not on the number it ships as).
  std::mt19937 random(seed * 7919u);
  std::uniform_real_distribution<double> scatter(-rider.scatter, rider.scatter);
  const double dt = 1.0 / kFps;
  ControlFingers fingers;
  // Decisions waiting for their moment: (time they reach the buttons, controls).
  std::deque<std::pair<double, Controls>> pending;
  int frames = static_cast<int>(kHorizonSeconds * kFps);
  float lastPitch = 0.0f, spin = 0.0f;
  bool hasLastPitch = false;
  int ran = 0;
  // Where the last continued fall went in, until the bike is past it (infinite: none).
  float fellInAt = std::numeric_limits<float>::infinity();
  for (; ran < frames && !session.engine().quitRequested(); ++ran) {
    const double now = ran * dt;
    while (!pending.empty() && pending.front().first <= now + 1e-9) {
      press(fingers, pending.front().second);
      pending.pop_front();
    }
    WebRequestSystem::completeInFlight();
    session.engine().frame(dt);
    if (G::isOverPanelShow) {
      const bool inHazard = endedInHazard();
      result.hazardFalls += inHazard ? 1 : 0;
      if (!inHazard || result.continued >= options.continues) break;
      const Bike* bike = findBike();
      const float at = bike != nullptr ? bike->transform()->position().x : 0.0f;
      if (!continueAfterFall(session.engine(), fingers, dt)) break;
      ++result.continued;
      frames += static_cast<int>(kContinueSeconds * kFps);
      fellInAt = at;
      pending.clear();
      hasLastPitch = false;
      continue;
    }
    if (const Bike* bike = findBike()) {
      Sight sight = look(*bike);
      // The turn of the last few frames, as the eye follows it.
      if (hasLastPitch) spin += (mathf::deltaAngle(lastPitch, sight.pitch) / static_cast<float>(dt) - spin) * 0.5f;
      lastPitch = sight.pitch;
      hasLastPitch = true;
      sight.spin = spin;
      result.furthestX = std::max(result.furthestX, sight.at.x);
      if (sight.at.x > fellInAt + 5.0f) {
        ++result.continuedPast;
        fellInAt = std::numeric_limits<float>::infinity();
      }
      const double jitter = rider.scatter > 0.0 ? scatter(random) : 0.0;
      const double due = std::max(now + delay + jitter, pending.empty() ? 0.0 : pending.back().first);
      const Controls chosen = decide(sight, rider);
      pending.emplace_back(due, chosen);
      if (options.trace && ran % 6 == 0) {
        char face[48] = "";
        if (sight.face)
          std::snprintf(face, sizeof face, " face %.1f m on, %.1f to %.1f", sight.face->at, sight.face->base,
                        sight.face->top);
        if (std::getenv("RIDER_DEBUG")) {
          std::fprintf(stderr, "   ");
          for (int i = 0; i < kSamples; ++i)
            std::fprintf(stderr, " %.1f/%.1f", sight.ground[static_cast<std::size_t>(i)].value_or(-99.0f),
                         sight.headroom[static_cast<std::size_t>(i)]);
          std::fprintf(stderr, "\n");
        }
        if (std::getenv("RIDER_DEBUG"))
          std::fprintf(stderr, "   body %.1f gov %d front %d back %d torque %.2f motor %d speed %.2f\n", bike->BodyAngle(), bike->governed,
                       bike->IsFrontTouchingGround(), bike->IsBackTouchingGround(), bike->nextNormalizedInputTorque,
                       bike->BackWheelJoint->useMotor(), bike->Velocity());
        std::fprintf(stderr, "t %5.2f x %6.1f y %5.1f v %5.1f pitch %6.1f spin %5.0f ground %5.1f%s | %s%s%s%s\n", now,
                     sight.at.x, sight.at.y, sight.velocity.x, sight.pitch, sight.spin, sight.ground[0].value_or(-99.0f), face,
                     chosen.accelerate ? "A" : "-", chosen.brake ? "B" : "-", chosen.ccw ? "L" : "-",
                     chosen.cw ? "R" : "-");
      }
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
  if (options.trace) return {ride(options, options.levels[0], options.delay, options.seed)};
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
    int won = 0, threeStars = 0, falls = 0, continued = 0, past = 0;
    for (std::size_t k = 0; k < perLevel; ++k) {
      const Result& r = results[l * perLevel + k];
      won += r.outcome == Outcome::Win ? 1 : 0;
      threeStars += r.outcome == Outcome::Win && r.stars == 3 ? 1 : 0;
      falls += r.hazardFalls;
      continued += r.continued;
      past += r.continuedPast;
    }
    std::printf("level %d: won %d of %zu (%.2f), 3 stars in %d", options.levels[l], won, perLevel,
                static_cast<double>(won) / static_cast<double>(perLevel), threeStars);
    if (options.continues > 0)
      std::printf(", %d falls into hazards, %d continued, %d of them past the fall", falls, continued, past);
    std::printf("\n");
  }
  std::fflush(stdout);
}

int usage() {
  std::cerr << "usage: test_rider (--level N | --all) [--delay SECONDS] [--seed K] [--jobs J] [--assets DIR]\n"
               "       test_rider --level N --trace [--delay SECONDS] [--seed K] [--assets DIR]\n"
               "       test_rider --difficulty (--level N | --all) [--continues C] [--jobs J] [--assets DIR]\n";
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
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--difficulty") {
      options.difficulty = true;
    } else if (arg == "--continues" && hasValue) {
      const auto v = number(argv[++i]);
      if (!v || *v < 0 || *v > 10 || *v != std::floor(*v)) return usage();
      options.continues = static_cast<int>(*v);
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
  if (options.trace && (all || options.levels.size() != 1 || options.difficulty)) return usage();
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
