#pragma once

// The tween pool of one Engine, advanced in the frame's tween pass (afterRoutines).
// Made the first time a tween is created in an engine; dies with the engine. Use the
// Tween factories rather than this class.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

class TweenSystem final : public EngineSubsystem {
 public:
  static constexpr std::size_t kReservedTweens = 256;

  TweenSystem();

  // The current engine's system, made on first use.
  static TweenSystem& current();

  void afterRoutines() override;

  int activeCount() const;

 private:
  friend class Tween;

  enum class Kind { LocalMove, Scale, Float, Text };

  struct Slot {
    std::uint32_t serial = 0;
    bool active = false;
    bool started = false;
    bool unscaled = false;
    Kind kind = Kind::Float;
    Ease ease = Ease::OutQuad;
    Ref<Object> target;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    std::uint64_t createdFrame = 0;
    Vec3 from{};
    Vec3 to{};
    Tween::FloatGetter getFloat = nullptr;
    Tween::FloatSetter setFloat = nullptr;
    Tween::TextGetter getText = nullptr;
    Tween::TextSetter setText = nullptr;
    // Text count-ups: the end text split around its number.
    std::string endText;
    std::string prefix;
    std::string suffix;
    std::string shown;
    bool endHasNumber = false;
    int decimals = 0;
    double numberFrom = 0.0;
    double numberTo = 0.0;
    double shownValue = 0.0;
    bool shownAny = false;
    std::function<void()> onComplete;
  };

  Tween add(Kind kind, Object* target, float duration);
  Slot* find(const Tween& tween);
  void begin(Slot& slot);
  void apply(Slot& slot, float progress);
  // Deactivates the slot; runs the callback when `complete`.
  void finish(std::uint32_t index, bool complete);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  // Process-wide, so a handle from an earlier engine never matches a tween of this one.
  static inline std::uint32_t nextSerial_ = 0;
};
