/*
 * Tests views that pick one of seven objects by bike id: the menu preview, the frame around a
 * bike, the look in a level and the game look. The objects start hidden and are handed to a
 * manager whose root is then activated, and the shown id is worked out from the object left
 * active. The managers take their bike from the shared GlobalValuesManager statics. During a trial
 * the frame and the level look start from tryBikeId, while the game look stays with choseBike.
 */
#include "game/menu/bike_views.h"

#include "engine/render/shape_renderers.h"
#include "game/menu/game_bike_manager.h"
#include "tests/game/menu/menu_test_support.h"

namespace {

using G = GlobalValuesManager;

class BikeViewsTest : public MenuTest {
 protected:
  // Seven hidden objects under a new root, by bike id - 1.
  static std::array<GameObject*, 7> seven(const char* prefix, GameObject*& root) {
    root = GameObject::create(prefix);
    std::array<GameObject*, 7> out{};
    for (int i = 0; i < 7; ++i) {
      out[static_cast<std::size_t>(i)] =
          GameObject::create(std::string(prefix) + std::to_string(i + 1), root->transform());
      // Hidden at first, so an object found active later must have been turned on by a manager.
      out[static_cast<std::size_t>(i)]->setActive(false);
    }
    return out;
  }
  // Returns the id of the active object, 0 if there is none and -1 if there are several. Comparing
  // the result with an id therefore also proves that the other six are hidden.
  static int shown(const std::array<GameObject*, 7>& objects) {
    int id = 0;
    for (int i = 0; i < 7; ++i) {
      if (!objects[static_cast<std::size_t>(i)]->activeSelf()) continue;
      if (id != 0) return -1;  // more than one
      id = i + 1;
    }
    return id;
  }
  // Fills the manager's array, given as a pointer to member, while the root is inactive.
  // Activating the root only afterwards means the manager does not start on an array of null
  // pointers.
  template <class Manager, class Member>
  static Manager* attach(GameObject* root, Member member, const std::array<GameObject*, 7>& objects) {
    root->setActive(false);
    auto* manager = root->addComponent<Manager>();
    for (int i = 0; i < 7; ++i) (manager->*member)[static_cast<std::size_t>(i)] = objects[static_cast<std::size_t>(i)];
    root->setActive(true);
    return manager;
  }
};

TEST_F(BikeViewsTest, PreviewAndFrameFollowTheChosenBikeInTheFrameItChanges) {
  GameObject* previewRoot = nullptr;
  GameObject* frameRoot = nullptr;
  const auto models = seven("Model", previewRoot);
  const auto frames7 = seven("Frame", frameRoot);
  // Set before the managers are attached, because both must show bike 2 on activation, before a
  // frame has run.
  G::choseBike = 2;
  auto* preview = attach<BikeManager>(previewRoot, &BikeManager::bikeSkin, models);
  auto* frameManager = attach<FrameManager>(frameRoot, &FrameManager::frameList, frames7);
  EXPECT_EQ(shown(models), 2);
  EXPECT_EQ(shown(frames7), 2);
  frames(1);

  // Two views depend on the same change flag. If the first to see it cleared it, the second would
  // stay on bike 2.
  G::instance->ChoseBike(5);
  frames(1);
  EXPECT_EQ(shown(models), 5);
  EXPECT_EQ(preview->biketemp, 5);
  EXPECT_EQ(shown(frames7), 5);
  EXPECT_EQ(frameManager->currentFrameId, 5);
  EXPECT_FALSE(G::changeBike);  // cleared after all frame updates

  // A locked bike on show: the preview shows it, the frame stays on the ridden bike.
  G::showBike = 7;
  G::showUnlockBike = true;
  frames(1);
  EXPECT_EQ(shown(models), 7);
  EXPECT_EQ(shown(frames7), 5);
}

TEST_F(BikeViewsTest, ATrialFramesTheTriedBikeUntilTheChosenBikeChanges) {
  GameObject* frameRoot = nullptr;
  const auto frames7 = seven("Frame", frameRoot);
  G::choseBike = 1;
  G::isTrySkin = true;
  G::tryBikeId = 6;
  auto* frameManager = attach<FrameManager>(frameRoot, &FrameManager::frameList, frames7);
  EXPECT_EQ(shown(frames7), 6);
  EXPECT_EQ(frameManager->currentFrameId, 6);

  // The new choice must win over the trial of bike 6 that the frame was started with.
  G::instance->ChoseBike(3);
  frames(1);
  EXPECT_EQ(shown(frames7), 3);

  // A trial chosen in the menu frames the bike on show, once.
  G::showBike = 4;
  G::isTrySkinInMainPanel = true;
  frames(1);
  EXPECT_EQ(shown(frames7), 4);
  EXPECT_FALSE(G::isTrySkinInMainPanel);
}

TEST_F(BikeViewsTest, LevelLooksUseTheTriedBikeAndItsRiderColoursButTheGameLookDoesNot) {
  GameObject* skinRoot = nullptr;
  const auto looks = seven("Skin", skinRoot);
  GameObject* head = GameObject::create("Head", skinRoot->transform());
  auto* headShape = head->addComponent<CircleRenderer>();
  GameObject* torso = GameObject::create("Torso", skinRoot->transform());
  auto* torsoShape = torso->addComponent<PolygonRenderer>();

  // The setup of attach is repeated by hand because this manager needs colours and renderers as
  // well as its objects before it starts.
  skinRoot->setActive(false);
  auto* skin = skinRoot->addComponent<SkinManager>();
  for (int i = 0; i < 7; ++i) {
    skin->bikeSkin[static_cast<std::size_t>(i)] = looks[static_cast<std::size_t>(i)];
    // The colour gives away the index used: bike 5 is index 4, so the head's red becomes 0.4. The
    // body uses green, so swapped tables would be noticed.
    skin->characterHead[static_cast<std::size_t>(i)] = Color{0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f};
    skin->characterBody[static_cast<std::size_t>(i)] = Color{0.0f, 0.1f * static_cast<float>(i), 0.0f, 1.0f};
  }
  skin->headMesh = headShape;
  skin->bodyMesh.emplace_back(torsoShape);
  G::choseBike = 2;
  G::isTrySkin = true;
  G::tryBikeId = 5;
  skinRoot->setActive(true);
  EXPECT_EQ(shown(looks), 5);
  EXPECT_FLOAT_EQ(headShape->color.r, 0.4f);
  EXPECT_FLOAT_EQ(torsoShape->color.g, 0.4f);

  GameObject* gameRoot = nullptr;
  const auto gameLooks = seven("GameSkin", gameRoot);
  // The trial of bike 5 is still on here, yet the game look must show the chosen bike 2.
  attach<GameBikeManager>(gameRoot, &GameBikeManager::bikeSkin, gameLooks);
  EXPECT_EQ(shown(gameLooks), 2);
}

}  // namespace
