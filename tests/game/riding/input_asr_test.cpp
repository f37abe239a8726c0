/*
 * Tests an envelope that climbs from an idle value to a sustain value while On is set and falls
 * back when it is cleared. On is only a request: the phase and value move on in Update, which
 * takes the elapsed seconds. Switching direction midway has to carry on from the current value,
 * without a jump.
 */
#include "game/riding/input_asr.h"

#include <gtest/gtest.h>

namespace {
using Phases = InputASR::Phases;

TEST(InputASR, HalfAttackThenReleaseContinuesFromTheSameValue) {
  // The arguments are the idle value, the sustain value, the attack seconds, the release seconds
  // and whether it starts on. Here 0.25 s of a 0.5 s attack gives 0.5.
  InputASR asr(0.0f, 1.0f, 0.5f, 1.0f, false);
  asr.On = true;
  asr.Update(0.25f);
  EXPECT_FLOAT_EQ(asr.Value(), 0.5f);
  EXPECT_EQ(asr.Phase(), Phases::Attack);

  const float d = 0.1f;
  asr.On = false;
  asr.Update(d);
  EXPECT_EQ(asr.Phase(), Phases::Release);
  EXPECT_NEAR(asr.Value(), 0.5f - d, 1e-5f);  // release time 0.5 + d of 1 s
}

TEST(InputASR, PressMidReleaseResumesAttackAtTheReleasedFraction) {
  InputASR asr(0.0f, 1.0f, 0.3f, 0.3f, false);
  asr.On = true;
  asr.Update(0.3f);
  EXPECT_EQ(asr.Phase(), Phases::Sustain);
  asr.On = false;
  asr.Update(0.1f);  // released a third of the way: value 2/3
  EXPECT_NEAR(asr.Value(), 2.0f / 3.0f, 1e-5f);
  asr.On = true;
  // A zero-length update changes the phase without advancing time, so a jump in value at the
  // switch would show here.
  asr.Update(0.0f);
  EXPECT_NEAR(asr.Value(), 2.0f / 3.0f, 1e-5f);
  EXPECT_EQ(asr.Phase(), Phases::Attack);
}

TEST(InputASR, ZeroDurationsJumpStraightToSustainAndIdle) {
  InputASR asr(0.0f, 1.0f, 0.0f, 0.0f, false);
  asr.On = true;
  asr.Update(0.01f);
  EXPECT_EQ(asr.Phase(), Phases::Sustain);
  EXPECT_FLOAT_EQ(asr.Value(), 1.0f);
  asr.On = false;
  // With no release time, one update passes through Release and ends in Idle.
  asr.Update(0.01f);
  EXPECT_EQ(asr.Phase(), Phases::Idle);
  EXPECT_FLOAT_EQ(asr.Value(), 0.0f);
}

TEST(InputASR, InitiallyOnIsIdleUntilFirstUpdateAndResetGivesSustain) {
  InputASR asr(0.0f, 1.0f, 0.5f, 1.0f, true);
  // An envelope that starts on already has the sustain value, but its phase reads Idle until it is
  // updated or reset.
  EXPECT_EQ(asr.Phase(), Phases::Idle);
  EXPECT_TRUE(asr.IsIdle());
  EXPECT_FLOAT_EQ(asr.Value(), 1.0f);
  asr.On = false;
  asr.Update(0.2f);
  asr.Reset();
  EXPECT_EQ(asr.Phase(), Phases::Sustain);
  EXPECT_TRUE(asr.On);
  EXPECT_FLOAT_EQ(asr.Value(), 1.0f);
}

TEST(InputASR, ResetOfAnInitiallyOffEnvelopeStartsAFreshAttack) {
  InputASR asr(0.0f, 1.0f, 0.3f, 0.3f, false);
  asr.On = true;
  asr.Update(0.2f);
  asr.Reset();
  EXPECT_EQ(asr.Phase(), Phases::Idle);
  EXPECT_FLOAT_EQ(asr.Value(), 0.0f);
  asr.On = true;
  asr.Update(0.1f);
  // Only the new 0.1 s of the 0.3 s attack counts. Had the earlier 0.2 s survived the reset, the
  // value would be 1.
  EXPECT_NEAR(asr.Value(), 1.0f / 3.0f, 1e-5f);
}

TEST(InputASR, WritingTheReadOnlyPropertiesChangesNothing) {
  InputASR asr(0.0f, 1.0f, 0.5f, 1.0f, false);
  asr.On = true;
  asr.Update(0.25f);
  // These overloads accept an argument and discard it, so the state stays as the update left it,
  // at 0.25 / 0.5 = 0.5.
  asr.Value(0.9f);
  asr.OneMinusValue(0.9f);
  asr.Phase(Phases::Sustain);
  EXPECT_FLOAT_EQ(asr.Value(), 0.5f);
  EXPECT_FLOAT_EQ(asr.OneMinusValue(), 0.5f);
  EXPECT_EQ(asr.Phase(), Phases::Attack);
  EXPECT_TRUE(asr.IsActive());
}

struct PhaseCase {
  Phases phase;
  std::optional<float> value;
  Phases expectedPhase;
  float expectedValue;
};

TEST(InputASR, SetPhaseAndValueForcesTheEnvelope) {
  // Idle ignores a given value and Sustain needs none, while Attack and Release require one to
  // take effect.
  const PhaseCase cases[] = {
      {Phases::Idle, 0.7f, Phases::Idle, 0.0f},
      {Phases::Sustain, std::nullopt, Phases::Sustain, 1.0f},
      {Phases::Attack, 0.25f, Phases::Attack, 0.25f},
      {Phases::Attack, 3.0f, Phases::Attack, 1.0f},        // clamped to the sustain value
      {Phases::Attack, std::nullopt, Phases::Idle, 0.0f},  // no value: unchanged
      {Phases::Release, 0.75f, Phases::Release, 0.75f},
      {Phases::Release, std::nullopt, Phases::Idle, 0.0f},
  };
  for (const auto& c : cases) {
    // A new envelope for each case, so a refused change shows up as the initial Idle and 0.
    InputASR asr(0.0f, 1.0f, 0.4f, 0.8f, false);
    asr.SetPhaseAndValue(c.phase, c.value);
    EXPECT_EQ(asr.Phase(), c.expectedPhase);
    EXPECT_FLOAT_EQ(asr.Value(), c.expectedValue);
  }
}

TEST(InputASR, ForcedAttackContinuesFromItsTime) {
  InputASR asr(0.0f, 1.0f, 0.4f, 0.8f, false);
  asr.SetPhaseAndValue(Phases::Attack, 0.5f);  // attack time 0.2 s
  asr.On = true;
  asr.Update(0.1f);
  // The forced value counts as 0.2 s already spent, so (0.2 + 0.1) / 0.4 = 0.75.
  EXPECT_NEAR(asr.Value(), 0.75f, 1e-5f);
}
}  // namespace
