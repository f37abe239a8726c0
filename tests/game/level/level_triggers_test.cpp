/*
 * Runs the level's trigger components through real physics steps: a component sits on a trigger
 * box at the origin, a circle body falls through it, and the test then reads the global flags, the
 * log and the objects the component acts on. The flags are statics of GlobalValuesManager, so they
 * outlive a scene load; loops over cases that depend on them set them again before the drop.
 * Fields of the component have to be filled in before the body reaches the box. Where two
 * components share one box, the order in which they are added decides which gets the enter
 * callback first, and those tests rely on it.
 */
#include "game/level/level_triggers.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/riding/head_collison_even.h"
#include "tests/game/level/level_test_support.h"

namespace {

using G = GlobalValuesManager;

// A trigger box at the origin and a ball that falls through it from above.
class LevelTriggersTest : public LevelTest {
 protected:
  // The box is 2 by 2 around the origin, so its top edge lies at y = 1. T is added last, when the
  // collider it listens to is already in place.
  template <class T>
  T* trigger() {
    GameObject* o = GameObject::create("Trigger");
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({2.0f, 2.0f});
    box->setIsTrigger(true);
    return o->addComponent<T>();
  }

  // Starts with its lower edge at y = 2.7 (3.0 minus the radius of 0.3), well clear of the box.
  // Layer and tag are separate arguments because the components differ in which of them they test:
  // the finish is tried with a foreign layer, the second change point with a foreign tag.
  Rigidbody2D* ball(int layer = kBikeLayer, const char* tag = kBikeTag) {
    GameObject* o = GameObject::create("Wheel");
    o->setLayer(layer);
    o->setTag(tag);
    o->transform()->setPosition({0.0f, 3.0f});
    auto* body = o->addComponent<Rigidbody2D>();
    o->addComponent<CircleCollider2D>()->setRadius(0.3f);
    return body;
  }

  // Drops `body` from above the trigger again and lets it fall through.
  void dropThrough(Rigidbody2D* body) {
    // The speed is cleared along with the position, so that a second drop starts from rest just
    // like the first instead of carrying over the speed of the earlier fall.
    body->transform()->setPosition({0.0f, 3.0f});
    body->setVelocity({0.0f, 0.0f});
    seconds(1.5);
  }
};

TEST_F(LevelTriggersTest, TheBikeCrossingTheFinishRaisesItOnce) {
  trigger<Finish>();
  G::remainTime = 12.5f;
  dropThrough(ball());
  EXPECT_TRUE(G::isFinish);
  EXPECT_TRUE(log.contains("Finish"));
  EXPECT_TRUE(log.contains("剩余时间:12.5"));
}

TEST_F(LevelTriggersTest, TheFinishIgnoresOtherLayersAnEarlierCrashATimeOutAndAnOpenScreen) {
  struct Case {
    const char* what;
    int layer;
    bool gameOver;  // raised in an earlier step
    bool overPanel;
    bool overTime;
  };
  // Each case spoils a single condition of a valid finish, so a failure points at the one guard
  // that let it through.
  for (Case c :
       {Case{"another layer", 0, false, false, false}, Case{"crash first", kBikeLayer, true, false, false},
        Case{"screen open", kBikeLayer, false, true, false}, Case{"time out first", kBikeLayer, false, false, true}}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    trigger<Finish>();
    G::isGameOver = c.gameOver;
    // A crash is stamped with the physics time at which it happened. The ball needs many steps to
    // reach the box, so by the time it crosses the finish this stamp belongs to an earlier step
    // and the crash has to stand. A negative stamp means that no strike is recorded.
    G::gameOverStepTime = c.gameOver ? Time::fixedTime() : -1.0;
    G::isOverPanelShow = c.overPanel;
    G::isOverTime = c.overTime;
    dropThrough(ball(c.layer));
    EXPECT_FALSE(G::isFinish) << c.what;
    EXPECT_FALSE(log.contains("Finish")) << c.what;
  }
}

// Raises a head strike in the physics step in which the bike enters the trigger, as
// the rider's head does when it hits the ground in the step that crosses the finish.
class StrikeInTheSameStep : public Behaviour {
 protected:
  void onTriggerEnter2D(Collider2D*) override {
    // A strike that already stands keeps its own time stamp.
    if (G::isGameOver) return;
    G::isGameOver = true;
    G::gameOverStepTime = Time::fixedTime();
  }
};

// The strike is stamped with the very step in which the finish runs, so the finish must win: it
// raises its own flag, clears isGameOver and puts the stamp back below zero. Compare the "crash
// first" case above, where the stamp is older and the finish is ignored.
TEST_F(LevelTriggersTest, AFinishCrossedInTheStepOfAHeadStrikeStandsAndWithdrawsTheCrash) {
  GameObject* o = GameObject::create("Trigger");
  auto* box = o->addComponent<BoxCollider2D>();
  box->setSize({2.0f, 2.0f});
  box->setIsTrigger(true);
  o->addComponent<StrikeInTheSameStep>();  // called before the finish
  o->addComponent<Finish>();
  dropThrough(ball());
  EXPECT_TRUE(G::isFinish);
  EXPECT_FALSE(G::isGameOver);
  EXPECT_LT(G::gameOverStepTime, 0.0);
  EXPECT_EQ(log.count("Finish"), 1);
}

TEST_F(LevelTriggersTest, AStrikeOverruledByTheFinishPlaysNoFailSound) {
  // With the sound switched off a count of 0 would prove nothing about the overruled strike.
  G::soundOn = true;
  // Counts the sources on the "Sound" object that hold the fail clip. Sources of earlier calls
  // still count, so the expected numbers below add up: 0, then 1, then 2. A missing "Sound" object
  // counts as 0.
  auto failSounds = [] {
    int n = 0;
    if (GameObject* sound = GameObject::find("Sound")) {
      std::vector<AudioSource*> sources;
      sound->getComponents(sources);
      for (const AudioSource* source : sources) n += source->clip() && source->clip()->name() == "clip4" ? 1 : 0;
    }
    return n;
  };
  auto* head = GameObject::create("Head")->addComponent<HeadCollisonEven>();
  // The head remembers the step of its own strike and compares it with the global stamp when the
  // sound is due. With a strike at 2.0, a stamp of -1.0 silences it, while 2.0 and 3.0 let it
  // play.
  head->strikeStepTime = 2.0;
  G::gameOverStepTime = -1.0;  // what the finish of the same step leaves
  head->PlayFailSound();
  EXPECT_EQ(failSounds(), 0);
  G::gameOverStepTime = 2.0;  // the strike stands
  head->PlayFailSound();
  EXPECT_EQ(failSounds(), 1);
  G::gameOverStepTime = 3.0;  // a later strike does not silence this one
  head->PlayFailSound();
  EXPECT_EQ(failSounds(), 2);
}

TEST_F(LevelTriggersTest, AChangePointShowsTheHillOnceAndTheSecondGeometryLater) {
  auto* point = trigger<ChangePoint>();
  GameObject* hill = GameObject::create("Hill");
  GameObject* second = GameObject::create("Po");
  hill->setActive(false);
  second->setActive(false);
  point->collider2DGeneratorHill = hill;
  point->collider2DGeneratorPo = second;
  // The bike's tag on layer 0 shows that the tag is enough for a change point.
  Rigidbody2D* wheel = ball(0, kBikeTag);
  wheel->transform()->setPosition({0.0f, 1.4f});  // just above the trigger
  int framesToHill = 0;
  // Stepping frame by frame ends the loop in the frame that shows the hill, so the delay of the
  // second object is measured from there. The limit of 60 turns a trigger that never fires into a
  // failed assertion instead of an endless loop.
  while (!hill->activeSelf() && framesToHill < 60) {
    frames(1);
    ++framesToHill;
  }
  ASSERT_TRUE(hill->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  // The two checks bracket the delay: nothing after 0.35 seconds, shown after 0.45.
  seconds(0.35);
  EXPECT_FALSE(second->activeSelf());
  seconds(0.1);
  EXPECT_TRUE(second->activeSelf());

  // The hill is hidden by hand so that a second showing would be visible; the log count confirms
  // that the second entry did nothing.
  hill->setActive(false);
  dropThrough(wheel);
  EXPECT_FALSE(hill->activeSelf());
  EXPECT_EQ(log.count("显示Hill碰撞体"), 1);
}

TEST_F(LevelTriggersTest, ASecondChangePointHidesTheHillOnEveryEntry) {
  auto* point = trigger<ChangePointTwo>();
  GameObject* hill = GameObject::create("Hill");
  point->collider2DGeneratorHill = hill;
  Rigidbody2D* wheel = ball(0, kBikeTag);
  dropThrough(wheel);
  EXPECT_FALSE(hill->activeSelf());
  hill->setActive(true);
  dropThrough(wheel);
  EXPECT_FALSE(hill->activeSelf());
  EXPECT_EQ(log.count("隐藏Hill碰撞体"), 2);

  // Same layer as before but without the bike's tag, so the hill has to stay.
  hill->setActive(true);
  dropThrough(ball(0, "Untagged"));
  EXPECT_TRUE(hill->activeSelf());
}

TEST_F(LevelTriggersTest, TheMovingRoadSlidesAwayUntilItsDepthLimit) {
  struct Case {
    float startZ;
    bool moves;
  };
  // The second case starts at the limit of -6 and must not move at all, although the bike still
  // sets isMove.
  for (Case c : {Case{0.0f, true}, Case{-6.0f, false}}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    auto* pass = trigger<MovePass>();
    GameObject* road = GameObject::create("Road");
    road->transform()->setPosition({5.0f, 0.0f, c.startZ});
    pass->passroad = road;
    pass->speed = 4;
    frames(5);
    EXPECT_FLOAT_EQ(road->transform()->position().z, c.startZ);  // waits for the bike
    dropThrough(ball());
    EXPECT_EQ(pass->isMove, true);
    // At 4 units per second the way from 0 to -6 takes 1.5 seconds, so the road has come to rest
    // well before this ends.
    seconds(3);
    const float z = road->transform()->position().z;
    if (c.moves) {
      EXPECT_LE(z, -6.0f);
      // The limit is tested before a step is taken, so the last step may carry the road past -6 by
      // up to one frame's travel; 1e-4 absorbs rounding.
      EXPECT_GT(z, -6.0f - 4.0f * static_cast<float>(kFrame) - 1e-4f);  // overshoots one step at most
    } else {
      EXPECT_FLOAT_EQ(z, -6.0f);
    }
    EXPECT_FLOAT_EQ(road->transform()->position().x, 5.0f);
  }
}

TEST_F(LevelTriggersTest, TheLevelTwoGuideStopsTimeOnceUntilRotateClockwise) {
  // The guide needs both values: the flag still set and level two as the highest unlocked level.
  // The test further down breaks them one at a time.
  G::firstTimePlayLevelTwo = true;
  G::unlockLevel = 2;
  auto* point = trigger<GuidePoint>();
  GameObject* panel = GameObject::create("GuidePanel");
  panel->setActive(false);
  point->GuidePanel = panel;
  Rigidbody2D* wheel = ball();
  wheel->transform()->setPosition({0.0f, 1.4f});
  for (int i = 0; i < 60 && Time::timeScale() != 0.0f; ++i) frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(log.contains("时停"));
  EXPECT_TRUE(panel->activeSelf());
  // The stored value and the flag have opposite senses: 1 in the store goes with false in memory
  // once the guide was shown.
  EXPECT_EQ(store.getInt("firstTimePlayLevelTwo"), 1);
  EXPECT_FALSE(G::firstTimePlayLevelTwo);
  frames(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);  // stays stopped

  // Frames still update the components at time scale 0, which is how the guide can notice the key
  // and release its own stop.
  G::IsRotatingCW = true;
  frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(point->hasTouch);
}

TEST_F(LevelTriggersTest, RotateClockwiseReleasesOnlyTheGuidesOwnStop) {
  // Level two after its guide was shown or passed: another freeze (the pause screen's)
  // is not the guide point's to end.
  auto* point = trigger<GuidePoint>();
  GameObject* panel = GameObject::create("GuidePanel");
  panel->setActive(false);
  point->GuidePanel = panel;
  frames(1);
  Time::setTimeScale(0.0f);
  G::IsRotatingCW = true;
  frames(5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(point->hasTouch);  // held before the point: the stop is disarmed
  EXPECT_FALSE(point->isStopping);
}

TEST_F(LevelTriggersTest, TheGuideNeverStopsOnceLevelTwoWasWonOrTheGuideWasSeen) {
  struct Case {
    bool firstTime;
    int unlock;
  };
  for (Case c : {Case{true, 3}, Case{false, 2}}) {
    SceneManager::loadSceneNow(SceneNames::level(2));
    // The time scale is global too, so a stop left over from the previous round must not be
    // mistaken for one of this round.
    Time::setTimeScale(1.0f);
    G::firstTimePlayLevelTwo = c.firstTime;
    G::unlockLevel = c.unlock;
    trigger<GuidePoint>();
    dropThrough(ball());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.unlock;
  }
  EXPECT_FALSE(log.contains("时停"));
}

TEST_F(LevelTriggersTest, CheckFrameRemovesItselfAfterTwoFrames) {
  GameObject* o = GameObject::create("Checker");
  o->addComponent<CheckFrame>();
  frames(1);
  EXPECT_NE(o->getComponent<CheckFrame>(), nullptr);
  frames(1);
  EXPECT_EQ(o->getComponent<CheckFrame>(), nullptr);
  // The component removes itself and leaves its object alive.
  EXPECT_TRUE(o->live());
}

TEST_F(LevelTriggersTest, ADeadlyAreaEndsTheRideOfTheBikeOnlyDuringPlay) {
  struct Case {
    const char* what;
    int layer;
    bool gameOver;
    bool overPanel;
    bool finish;
    bool overTime;
    bool ends;
  };
  for (Case c : {Case{"the bike", kBikeLayer, false, false, false, false, true},
                 Case{"another layer", 0, false, false, false, false, false},
                 Case{"a head strike first", kBikeLayer, true, false, false, false, false},
                 Case{"a screen open", kBikeLayer, false, true, false, false, false},
                 Case{"the finish first", kBikeLayer, false, false, true, false, false},
                 Case{"the time out first", kBikeLayer, false, false, false, true, false}}) {
    SceneManager::loadSceneNow(SceneNames::level(1));
    resetGameStatics();
    // The first case writes the message, which would otherwise still be in the log when the later
    // cases look for its absence.
    log.clear();
    trigger<DeadlyArea>();
    G::isGameOver = c.gameOver;
    G::isOverPanelShow = c.overPanel;
    G::isFinish = c.finish;
    G::isOverTime = c.overTime;
    dropThrough(ball(c.layer));
    // In the "head strike first" case the flag is true before the fall and stays so; there the log
    // is what shows that the area did nothing.
    EXPECT_EQ(G::isGameOver, c.ends || c.gameOver) << c.what;
    EXPECT_EQ(log.contains("掉进危险区"), c.ends) << c.what;
  }
}

TEST_F(LevelTriggersTest, AFinishCrossedInTheStepOfAFallIntoADeadlyAreaStands) {
  GameObject* o = GameObject::create("Trigger");
  auto* box = o->addComponent<BoxCollider2D>();
  box->setSize({2.0f, 2.0f});
  box->setIsTrigger(true);
  o->addComponent<DeadlyArea>();  // called before the finish
  o->addComponent<Finish>();
  dropThrough(ball());
  // The area runs first and ends the ride, hence its message; the finish in the same step then
  // takes that crash back.
  EXPECT_TRUE(log.contains("掉进危险区"));
  EXPECT_TRUE(G::isFinish);
  EXPECT_FALSE(G::isGameOver);
}

}  // namespace
