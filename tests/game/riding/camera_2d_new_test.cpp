#include "game/riding/camera_2d_new.h"

#include "engine/core/transform.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class Camera2DNewTest : public RidingEngineTest {
 protected:
  Camera2DNewTest() {
    GameObject* tracked = GameObject::create("Tracked");
    tracked->transform()->setPosition({10.0f, 2.0f, 0.0f});
    body = tracked->addComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Kinematic);
    body->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    cameraObject = GameObject::create("Camera");
    follow = cameraObject->addComponent<Camera2DNew>();
    follow->SetCameraToMove(cameraObject->transform());
    follow->SetObjectToTrack(body);
  }

  Rigidbody2D* body = nullptr;
  GameObject* cameraObject = nullptr;
  Camera2DNew* follow = nullptr;
};

TEST_F(Camera2DNewTest, OffsetGrowsWithTheAverageSpeedUnclamped) {
  struct Case {
    float speed;
    Vec3 offset;
  };
  const Case cases[] = {{0.0f, {0, 1, -5}}, {13.0f, {0, 2.5f, -8}}, {26.0f, {0, 4, -11}}};
  for (const Case& c : cases) {
    follow->velocityAverage.Clear();
    body->setVelocity({0.0f, c.speed});
    follow->UpdateCamera();
    const Vec3 expected = body->transform()->position() + c.offset;
    const Vec3 camera = cameraObject->transform()->position();
    EXPECT_NEAR(camera.x, expected.x, 1e-4f) << c.speed;
    EXPECT_NEAR(camera.y, expected.y, 1e-4f) << c.speed;
    EXPECT_NEAR(camera.z, expected.z, 1e-4f) << c.speed;
  }
}

TEST_F(Camera2DNewTest, AverageCoversTheLastThirtyFrames) {
  body->setVelocity({13.0f, 0.0f});
  for (int i = 0; i < 30; ++i) follow->UpdateCamera();
  body->setVelocity({0.0f, 0.0f});
  for (int i = 0; i < 15; ++i) follow->UpdateCamera();  // half the window at rest
  EXPECT_EQ(follow->velocityAverage.Count(), 30);
  EXPECT_NEAR(follow->velocityAverage.AverageX(), 6.5f, 1e-4f);
}

TEST_F(Camera2DNewTest, BodyWithoutInterpolationLeavesTheCameraButStillSamples) {
  body->setInterpolation(RigidbodyInterpolation2D::None);
  cameraObject->transform()->setPosition({1, 2, 3});
  body->setVelocity({4.0f, 0.0f});
  follow->UpdateCamera();
  EXPECT_EQ(cameraObject->transform()->position(), Vec3(1, 2, 3));
  EXPECT_EQ(follow->velocityAverage.Count(), 1);
}

TEST_F(Camera2DNewTest, NothingToTrackDoesNothing) {
  follow->SetObjectToTrack(nullptr);
  follow->UpdateCamera();
  EXPECT_EQ(follow->velocityAverage.Count(), 0);
}

TEST_F(Camera2DNewTest, FollowsAfterTheFrameUpdates) {
  body->setVelocity({0.0f, 0.0f});
  engine.runFrames(2);
  const Vec3 camera = cameraObject->transform()->position();
  EXPECT_NEAR(camera.x, 10.0f, 1e-4f);
  EXPECT_NEAR(camera.y, 3.0f, 1e-4f);
  EXPECT_NEAR(camera.z, -5.0f, 1e-4f);
}
}  // namespace
