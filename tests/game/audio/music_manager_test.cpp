/*
 * Drives a MusicManager through a real Engine on the silent audio back end, so timing comes from
 * counted frames. Each fixture test builds a manager over silent clips of known length, calls it,
 * steps the engine where time matters and reads back the sources it put on named GameObjects. The
 * sound switches and the manager's flags are static and outlive a test, which is why SetUp gives
 * them known values before a manager exists. The last two tests build the manager from scene text
 * instead and cover how clip paths become the clip list.
 */
#include "game/audio/music_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/scene_loader.h"
#include "game/audio/audio_types.h"
#include "game/state/global_values_manager.h"

namespace {

// The runFrames counts below are written for this step: 10 frames make 1 s, and 16 are just past
// the 1.5 s loud-sound window.
constexpr double kFrame = 0.1;
// Sound ids index clipList, and 13 is the highest id played here.
constexpr int kClipCount = 14;

// gtest makes a new fixture for each test and builds the Engine member before SetUp runs, so every
// test has its own engine while the static flags carry over.
class MusicManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::useSilent();
    Time::setTimeScale(1.0f);
    GlobalValuesManager::soundOn = true;
    GlobalValuesManager::musicOn = true;
    GlobalValuesManager::isOverPanelShow = false;
    MusicManager::hasLoudSound = false;
    MusicManager::hasCounting = true;  // cleared by a new manager
    MusicManager::hasPlayEngineSound = true;
    // Two empty scenes to move between.
    SceneManager::registerScene("A", [](std::string_view) { return SceneBuild{}; });
    SceneManager::registerScene("B", [](std::string_view) { return SceneBuild{}; });
    SceneManager::loadSceneNow("A");
  }
  // Both values are static; a test that froze time or raised the result-screen flag would
  // otherwise affect whichever test runs next.
  void TearDown() override {
    Time::setTimeScale(1.0f);
    GlobalValuesManager::isOverPanelShow = false;
  }

  // A manager made from scene data: clip i lasts 1 + i/10 s (the engine loop 0.5 s, the
  // ticking 1 s), so each source shows which clip it holds.
  MusicManager* createManager() {
    // The clips go in while the object is still outside the engine, so the list is complete when
    // adopt brings the manager in. No frame runs here, which leaves the timing to the test.
    auto object = std::make_unique<GameObject>("MusicManager");
    auto* manager = object->addComponent<MusicManager>();
    for (int i = 0; i < kClipCount; ++i) {
      // Clips 12 and 13 last 2.2 s and 2.3 s, longer than the loud-sound window, so one can
      // replace the other while it still plays. The engine loop and the ticking get lengths whose
      // cycles end on whole frames.
      const float seconds = i == 5 ? 0.5f : (i == 2 ? 1.0f : 1.0f + static_cast<float>(i) / 10.0f);
      manager->clipList.push_back(AudioClip::silence("clip" + std::to_string(i), seconds));
    }
    std::vector<std::unique_ptr<GameObject>> batch;
    batch.push_back(std::move(object));
    engine.adopt(batch);
    return manager;
  }

  static std::string clipName(const AudioSource* s) { return s && s->clip() ? s->clip()->name() : "(none)"; }
  // Gives the first source on the object; on "Sound", which gains one per effect, that is the
  // oldest.
  static AudioSource* sourceOn(const char* name) {
    GameObject* o = GameObject::find(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
  }
  static int sourcesOn(const char* name) {
    GameObject* o = GameObject::find(name);
    if (o == nullptr) return 0;
    std::vector<AudioSource*> all;
    o->getComponents(all);
    return static_cast<int>(all.size());
  }
  // The frame after the request lets the load happen before the test looks; it also moves clips
  // and windows on by 0.1 s.
  void loadScene(const char* name) {
    SceneManager::loadScene(name);
    engine.frame(kFrame);
  }

  Engine engine;
};

TEST_F(MusicManagerTest, CreationSetsTheInstanceClearsFlagsAndSurvivesLoads) {
  MusicManager* m = createManager();
  EXPECT_EQ(MusicManager::instance.get(), m);
  // SetUp raised both flags, so false here can only come from the new manager.
  EXPECT_FALSE(MusicManager::hasCounting);
  EXPECT_FALSE(MusicManager::hasPlayEngineSound);
  loadScene("B");
  EXPECT_EQ(MusicManager::instance.get(), m);
}

TEST_F(MusicManagerTest, MusicStartsOneSecondAfterTheFirstFrameAndLoopsAcrossScenes) {
  createManager();
  // The delay counts from the first frame, so after ten frames only nine steps, 0.9 s, have
  // passed; the eleventh completes the second.
  engine.runFrames(10, kFrame);
  EXPECT_EQ(GameObject::find("BkMusic"), nullptr);
  engine.runFrames(1, kFrame);
  AudioSource* music = sourceOn("BkMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->volume(), 0.35f);
  EXPECT_EQ(clipName(music), "clip0");
  loadScene("B");
  EXPECT_TRUE(music->isPlaying()) << "the music goes on through a scene load";
}

TEST_F(MusicManagerTest, WithMusicOffAtStartThereIsNoMusicObjectUntilTurnedOn) {
  GlobalValuesManager::musicOn = false;
  MusicManager* m = createManager();
  // 3 s is well past the start delay, so the missing object is not just a matter of waiting.
  engine.runFrames(30, kFrame);
  EXPECT_EQ(GameObject::find("BkMusic"), nullptr);
  GlobalValuesManager::musicOn = true;
  m->PlayBkMusic();
  ASSERT_NE(sourceOn("BkMusic"), nullptr);
  EXPECT_TRUE(sourceOn("BkMusic")->isPlaying());
  m->StopBKMusic();
  EXPECT_FALSE(sourceOn("BkMusic")->isPlaying());
}

TEST_F(MusicManagerTest, LoudSoundsOpenAWindowOfOneAndAHalfSeconds) {
  MusicManager* m = createManager();
  Log::Capture capture;
  m->PlayLoudSound(12, false);
  EXPECT_TRUE(MusicManager::hasLoudSound);
  AudioSource* rider = sourceOn("CharacterSoundObj");
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(clipName(rider), "clip12");
  engine.runFrames(10, kFrame);  // 1.0 s later: refused
  m->PlayLoudSound(13, false);
  EXPECT_EQ(clipName(rider), "clip12");
  engine.runFrames(6, kFrame);  // 1.6 s after the first: plays again
  m->PlayLoudSound(13, false);
  EXPECT_EQ(clipName(rider), "clip13");
  EXPECT_TRUE(rider->isPlaying());
  // Each line is logged once although clip 13 was asked for twice, so the refused call logged
  // nothing.
  EXPECT_EQ(capture.count("播放翻滚音效"), 1);
  EXPECT_EQ(capture.count("播放空中音效"), 1);
}

TEST_F(MusicManagerTest, TheLoudSoundWindowStandsStillAtTimeScaleZero) {
  MusicManager* m = createManager();
  m->PlayLoudSound(12, false);
  Time::setTimeScale(0.0f);
  // These frames would cover the window twice over, but at scale zero they add no game time.
  engine.runFrames(30, kFrame);
  EXPECT_TRUE(MusicManager::hasLoudSound);
  Time::setTimeScale(1.0f);
  // 1.6 s is one frame past the limit, so rounding in the sum of 0.1 s steps cannot decide the
  // result. Closing the window also puts the counter back to zero.
  engine.runFrames(16, kFrame);
  EXPECT_FALSE(MusicManager::hasLoudSound);
  EXPECT_FLOAT_EQ(m->countLoudSound, 0.0f);
}

TEST_F(MusicManagerTest, NoLoudSoundOverAResultScreen) {
  MusicManager* m = createManager();
  GlobalValuesManager::isOverPanelShow = true;
  Log::Capture capture;
  m->PlayLoudSound(13, false);
  EXPECT_FALSE(MusicManager::hasLoudSound);
  AudioSource* rider = sourceOn("CharacterSoundObj");
  // Either outcome passes: what counts is that nothing sounds, not whether the object was made.
  EXPECT_TRUE(rider == nullptr || !rider->isPlaying());
  EXPECT_FALSE(capture.contains("播放空中音效"));
}

TEST_F(MusicManagerTest, MutingTheRiderDoesNotEndTheWindow) {
  MusicManager* m = createManager();
  m->PlayLoudSound(12, false);
  Log::Capture capture;
  m->MutePlayerLoudSound();
  EXPECT_TRUE(capture.contains("静音"));
  EXPECT_FALSE(sourceOn("CharacterSoundObj")->isPlaying());
  // At 0.5 s the window is still open and clip 13 is refused; 11 more frames make 1.6 s, and then
  // it plays. Muting ended the sound but not the count.
  engine.runFrames(5, kFrame);
  m->PlayLoudSound(13, false);
  EXPECT_FALSE(sourceOn("CharacterSoundObj")->isPlaying());
  engine.runFrames(11, kFrame);
  m->PlayLoudSound(13, false);
  EXPECT_TRUE(sourceOn("CharacterSoundObj")->isPlaying());
}

TEST_F(MusicManagerTest, EachEffectGetsANewSourceUntilTheSceneEnds) {
  MusicManager* m = createManager();
  // Ten calls without a frame between them put ten sources on one object, so overlapping effects
  // do not cut each other off.
  for (int i = 0; i < 10; ++i) m->PlaySound(4, false);
  EXPECT_EQ(sourcesOn("Sound"), 10);
  loadScene("B");
  EXPECT_EQ(GameObject::find("Sound"), nullptr);
  m->PlaySound(7, false);
  EXPECT_EQ(sourcesOn("Sound"), 1);
  EXPECT_EQ(clipName(sourceOn("Sound")), "clip7");
}

TEST_F(MusicManagerTest, RewardStepIsQuieterAndCrashPicksOneOfThree) {
  MusicManager* m = createManager();
  m->PlaySound(6, false);
  EXPECT_FLOAT_EQ(sourceOn("Sound")->volume(), 0.3f);
  // The seed makes the draws repeatable; with an even draw, 60 tries would miss one of three clips
  // less than once in ten billion series.
  Random::seed(7);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 60; ++i) m->PlaySound(9, false);
  GameObject::find("Sound")->getComponents(sources);
  std::set<std::string> crashes;
  // Index 0 is the reward step from the first call, at volume 0.3, so the crash sounds begin at 1.
  for (std::size_t i = 1; i < sources.size(); ++i) {
    crashes.insert(clipName(sources[i]));
    EXPECT_FLOAT_EQ(sources[i]->volume(), 1.0f);
  }
  EXPECT_EQ(crashes, (std::set<std::string>{"clip9", "clip10", "clip11"}));
}

TEST_F(MusicManagerTest, EngineLoopStartsOnceAndPlaysOutItsCycleOnRelease) {
  MusicManager* m = createManager();
  m->PlayEngineSound();
  AudioSource* engineSource = sourceOn("engineObj");
  ASSERT_NE(engineSource, nullptr);
  EXPECT_TRUE(MusicManager::hasPlayEngineSound);
  engine.runFrames(7, kFrame);  // 0.2 s into its second cycle
  m->PlayEngineSound();         // held: no restart
  // playedSeconds adds up over cycles, giving 0.7 rather than 0.2 for the 0.5 s loop; a restart
  // would have set it back to zero.
  EXPECT_NEAR(engineSource->playedSeconds(), 0.7f, 1e-3f);
  m->MuteEngineSound();
  EXPECT_FALSE(MusicManager::hasPlayEngineSound);
  // The second cycle runs from 0.5 s to 1.0 s, so the released source still plays at 0.9 s and
  // stops one frame later.
  engine.runFrames(2, kFrame);
  EXPECT_TRUE(engineSource->isPlaying());
  engine.runFrames(1, kFrame);
  EXPECT_FALSE(engineSource->isPlaying());
  m->PlayEngineSound();
  EXPECT_TRUE(engineSource->isPlaying());
  EXPECT_TRUE(engineSource->loop());
  EXPECT_EQ(sourcesOn("engineObj"), 1);
}

TEST_F(MusicManagerTest, EffectsOffKeepsARunningEngineLoopAndReleaseCannotStopIt) {
  MusicManager* m = createManager();
  m->PlayEngineSound();
  GlobalValuesManager::soundOn = false;
  m->MuteEngineSound();
  // 2 s is four cycles of the loop; a release that took effect would have ended it within the
  // first.
  engine.runFrames(20, kFrame);
  EXPECT_TRUE(sourceOn("engineObj")->isPlaying());
  EXPECT_TRUE(sourceOn("engineObj")->loop());
  EXPECT_TRUE(MusicManager::hasPlayEngineSound);
}

TEST_F(MusicManagerTest, AnEngineFlagLeftUpByADeadSceneDoesNotSilenceTheEngine) {
  MusicManager* m = createManager();
  m->PlayEngineSound();
  GlobalValuesManager::soundOn = false;
  m->MuteEngineSound();  // ignored: the flag stays up
  // engineObj goes with the old scene while the flag stays true, so PlayEngineSound cannot take
  // the flag alone as proof that a loop is running.
  loadScene("B");
  GlobalValuesManager::soundOn = true;
  m->PlayEngineSound();
  ASSERT_NE(sourceOn("engineObj"), nullptr);
  EXPECT_TRUE(sourceOn("engineObj")->isPlaying());
}

TEST_F(MusicManagerTest, CountdownTicksUntilPausedThenFinishesItsTick) {
  MusicManager* m = createManager();
  m->PlayCountingSound();
  AudioSource* ticking = sourceOn("TimeCounterSound");
  ASSERT_NE(ticking, nullptr);
  EXPECT_EQ(clipName(ticking), "clip2");
  EXPECT_TRUE(ticking->loop());
  m->MuteCounterSound();
  EXPECT_TRUE(ticking->mute());
  m->recoveyCounterSound();
  EXPECT_FALSE(ticking->mute());
  engine.runFrames(13, kFrame);  // 0.3 s into the second tick
  m->PauseCountingSound();
  // Paused at 1.3 s, the second tick runs on to 2.0 s: six frames reach 1.9 s and the seventh ends
  // it.
  engine.runFrames(6, kFrame);
  EXPECT_TRUE(ticking->isPlaying()) << "the tick that plays is not cut off";
  engine.runFrames(1, kFrame);
  EXPECT_FALSE(ticking->isPlaying());
  loadScene("B");
  EXPECT_EQ(GameObject::find("TimeCounterSound"), nullptr);
}

TEST_F(MusicManagerTest, EffectsOffKeepsNewEffectsFromStarting) {
  MusicManager* m = createManager();
  GlobalValuesManager::soundOn = false;
  m->PlayClickSound();
  m->PlaySound(4, false);
  m->PlayLoudSound(12, false);
  m->PlayCountingSound();
  m->PlayEngineSound();
  for (const char* name : {"ClickSound", "Sound", "CharacterSoundObj", "TimeCounterSound", "engineObj"}) {
    EXPECT_EQ(GameObject::find(name), nullptr) << name;
  }
  // A sound that never started must not open the window, or it would hold back the next loud sound
  // once effects are on again.
  EXPECT_FALSE(MusicManager::hasLoudSound);
}

TEST_F(MusicManagerTest, ClickAndRiderObjectsSurviveLoadsAndOthersAreMadeAnew) {
  MusicManager* m = createManager();
  m->PlayClickSound();
  m->PlayLoudSound(12, false);
  m->PlayCountingSound();
  m->PlayEngineSound();
  AudioSource* click = sourceOn("ClickSound");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(clipName(click), "clip1");
  EXPECT_FALSE(click->loop());
  loadScene("B");
  EXPECT_NE(GameObject::find("ClickSound"), nullptr);
  EXPECT_NE(GameObject::find("CharacterSoundObj"), nullptr);
  EXPECT_EQ(GameObject::find("engineObj"), nullptr);
  // Stopping, pausing and muting absent objects is no error.
  m->PauseCountingSound();
  m->MuteCounterSound();
  m->recoveyCounterSound();
  m->MuteEngineSound();
  m->PauseSound();
  m->PlayClickSound();
  // The pointer is the one from before the load: a click reuses its source, where PlaySound adds a
  // new one.
  EXPECT_EQ(sourceOn("ClickSound"), click);
}

TEST_F(MusicManagerTest, PauseSoundTurnsLoopOffOnTheFirstEffect) {
  MusicManager* m = createManager();
  m->PlaySound(4, true);
  m->PlaySound(7, true);
  m->PauseSound();
  std::vector<AudioSource*> sources;
  // Sources are listed in the order they were added, so index 0 is clip 4 and index 1 is clip 7.
  GameObject::find("Sound")->getComponents(sources);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_FALSE(sources[0]->loop());
  EXPECT_TRUE(sources[1]->loop());
}

TEST_F(MusicManagerTest, AnIdBeyondTheClipListPlaysNothing) {
  MusicManager* m = createManager();
  // Ids 0 to 4 remain, which puts both 8 and 12 out of range; neither call may leave an object or
  // an open window behind.
  m->clipList.resize(5);
  Log::Capture capture;
  m->PlaySound(8, false);
  m->PlayLoudSound(12, false);
  EXPECT_EQ(GameObject::find("Sound"), nullptr);
  EXPECT_FALSE(MusicManager::hasLoudSound);
  EXPECT_TRUE(capture.contains("MusicManager: no clip for sound id 8 in clipList (5 clips)"));
}

}  // namespace

namespace {

// The sound table as the first scene sets it: every clip by its generated asset path.
TEST(MusicManagerSceneData, TheClipListBindsTheSynthesisedClips) {
  AudioSystem::useSilent();
  Engine engine;
  registerGameAudioTypes();
  std::string clips;
  // The position is the sound id, so "05_engine" has to come sixth. A swap would keep the count at
  // 14 but give two ids the wrong clip.
  const char* names[] = {"00_bkmusic",     "01_click",       "02_countdown", "03_chime",     "04_fail",
                         "05_engine",      "06_reward_step", "07_time_over", "08_level_won", "09_crash_thud",
                         "10_crash_clank", "11_crash_smash", "12_flip",      "13_in_the_air"};
  for (const char* name : names) clips += std::string(clips.empty() ? "" : ", ") + "\"asset:Audio/" + name + "\"";
  SceneBuild build = loadSceneFromText("sound.json", R"({ "objects": [
      { "id": "music", "name": "MusicManager",
        "components": [ { "type": "MusicManager", "clipList": [)" +
                                                         clips + R"(] } ] },
      { "id": "jingle", "name": "Jingle",
        "components": [ { "type": "AudioSource", "clip": "asset:Audio/08_level_won", "volume": 0.5,
                          "loop": true, "playOnAwake": true } ] } ] })");
  ASSERT_TRUE(build.error.empty()) << build.error;
  engine.adopt(build.objects);
  ASSERT_TRUE(MusicManager::instance);
  ASSERT_EQ(MusicManager::instance->clipList.size(), 14u);
  EXPECT_EQ(MusicManager::instance->clipList[5]->name(), "05_engine");
  AudioSource* jingle = GameObject::find("Jingle")->getComponent<AudioSource>();
  // No frame has run since adopt, so playOnAwake has to start the source as the object joins the
  // engine.
  EXPECT_TRUE(jingle->isPlaying());
  EXPECT_TRUE(jingle->loop());
  EXPECT_FLOAT_EQ(jingle->volume(), 0.5f);
  EXPECT_EQ(jingle->clip()->name(), "08_level_won");
}

TEST(MusicManagerSceneData, AClipThatIsNotThereIsALoadError) {
  Engine engine;
  registerGameAudioTypes();
  const SceneBuild build = loadSceneFromText("sound.json", R"({ "objects": [
      { "id": "music", "name": "MusicManager",
        "components": [ { "type": "MusicManager", "clipList": ["asset:Audio/99_nothing"] } ] } ] })");
  // The error has to name the field, so that a bad path can be traced to its place in the scene.
  EXPECT_NE(build.error.find("clipList"), std::string::npos) << build.error;
}

}  // namespace
