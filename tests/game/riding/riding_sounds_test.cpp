// The riding sounds reach the sound manager: the bike's flip and airborne sounds on
// the loud-sound channel, the head strike's mute, crash and delayed fail sound.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "game/audio/music_manager.h"
#include "game/riding/ground_touch_trigger.h"
#include "game/riding/head_collison_even.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
// The switches set here are statics that outlive a test, so SetUp puts them in a known state
// before the scene loads and TearDown clears the loud-sound flag again for whichever test runs
// next.
class RidingSoundsTest : public TestTrackTest {
 protected:
  void SetUp() override {
    AudioSystem::useSilent();
    GlobalValuesManager::soundOn = true;
    MusicManager::hasLoudSound = false;
    TestTrackTest::SetUp();
    auto object = std::make_unique<GameObject>("MusicManager");
    music = object->addComponent<MusicManager>();
    // Half-second silent clips fill slots 0 to 13, so playing by index finds a clip without any
    // audio asset.
    for (int i = 0; i < 14; ++i) music->clipList.push_back(AudioClip::silence("clip" + std::to_string(i), 0.5f));
    std::vector<std::unique_ptr<GameObject>> batch;
    batch.push_back(std::move(object));
    engine.adopt(batch);
    // Half a second is 30 frames, which lets the new manager and the freshly loaded scene start up
    // before a test acts.
    run(0.5f);
  }
  void TearDown() override { MusicManager::hasLoudSound = false; }

  // Counts the audio sources attached to the object named Sound. A missing object counts as zero,
  // so the helper also works before anything has played.
  int soundSources() const {
    GameObject* sound = GameObject::find("Sound");
    if (sound == nullptr) return 0;
    std::vector<AudioSource*> sources;
    sound->getComponents(sources);
    return static_cast<int>(sources.size());
  }

  MusicManager* music = nullptr;
};

TEST_F(RidingSoundsTest, FlipPlaysOnTheLoudSoundChannel) {
  Log::Capture log;
  // With all three ground triggers cleared the bike counts as airborne. The single 0.02 s step
  // from 175 degrees must then log the clockwise flip exactly once.
  bike->FrontWheelGroundTouchTrigger->IsTouching = false;
  bike->BackWheelGroundTouchTrigger->IsTouching = false;
  bike->BackWheelOuterGroundTouchTrigger->IsTouching = false;
  GlobalValuesManager::IsRotatingCW = true;
  bike->bikeRotationAngle = 175.0f;
  BikeTestAccess::updateFlight(*bike, 0.02f);
  EXPECT_EQ(log.count("向前翻滚一周"), 1);
  EXPECT_EQ(log.count("播放翻滚音效"), 1);
  EXPECT_TRUE(MusicManager::hasLoudSound);
}

TEST_F(RidingSoundsTest, HeadStrikeMutesThenPlaysCrashAndFailSounds) {
  Log::Capture log;
  // Dropped upside down from a height of 4, the rider meets the track head first. The sync hands
  // the edited transform to physics before the next step.
  controller->transform()->setPosition({0.0f, 4.0f, 0.0f});
  controller->transform()->setRotation(180.0f);
  Physics2D::syncTransforms();
  // Allows at most two seconds of falling and stops on the frame that ends the game, so the crash
  // source is counted before the delayed sound joins it.
  for (int i = 0; i < 120 && !GlobalValuesManager::isGameOver; ++i) run(1.0f / 60.0f);
  ASSERT_TRUE(GlobalValuesManager::isGameOver);
  GlobalValuesManager::isOverPanelShow = true;
  EXPECT_EQ(log.count("静音"), 1);
  EXPECT_EQ(soundSources(), 1);  // the crash
  run(1.1f);
  EXPECT_EQ(soundSources(), 2);  // and the fail sound a second later
}
}  // namespace
