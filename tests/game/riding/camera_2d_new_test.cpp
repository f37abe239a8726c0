/*
 * Checks where the follow camera places itself: an offset from the tracked body that grows with
 * its average speed, then a correction that lowers the camera and moves it back to keep ground in
 * view. Most tests call UpdateCamera directly, and each call adds one velocity sample, so the
 * number of calls matters. The second fixture adds a flat ground and a lens, and works out the
 * visible height itself to compare with the camera's settings.
 */
#include "game/riding/camera_2d_new.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "tests/game/riding/ground_in_view.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class Camera2DNewTest : public RidingEngineTest {
 protected:
  Camera2DNewTest() {
    GameObject* tracked = GameObject::create("Tracked");
    tracked->transform()->setPosition({10.0f, 2.0f, 0.0f});
    body = tracked->addComponent<Rigidbody2D>();
    // A kinematic body does not fall, so its height stays where the test puts it.
    body->setBodyType(RigidbodyType2D::Kinematic);
    // Without interpolation UpdateCamera would not place the camera at all.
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

// The offset is linear: a speed of 13 adds 1.5 to the height and 3 to the distance, and 26 adds
// exactly twice that, with no upper limit.
TEST_F(Camera2DNewTest, OffsetGrowsWithTheAverageSpeedUnclamped) {
  struct Case {
    float speed;
    Vec3 offset;
  };
  const Case cases[] = {{0.0f, {0, 1, -5}}, {13.0f, {0, 2.5f, -8}}, {26.0f, {0, 4, -11}}};
  for (const Case& c : cases) {
    // Samples from the case before would otherwise be averaged into this one.
    follow->velocityAverage.Clear();
    // The velocity points straight up, which shows that the size of the speed counts and not just
    // its horizontal part.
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
  // Of the 45 samples only the last 30 remain: 15 at 13 and 15 at 0, which average 6.5.
  for (int i = 0; i < 15; ++i) follow->UpdateCamera();  // half the window at rest
  EXPECT_EQ(follow->velocityAverage.Count(), 30);
  EXPECT_NEAR(follow->velocityAverage.AverageX(), 6.5f, 1e-4f);
}

// The sample is taken before the interpolation check stops the placement, so the average stays
// current.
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
  // No direct call here: the component has to be run by the engine's own frame. At rest the offset
  // is (0, 1, -5) from the body at (10, 2, 0).
  engine.runFrames(2);
  const Vec3 camera = cameraObject->transform()->position();
  EXPECT_NEAR(camera.x, 10.0f, 1e-4f);
  EXPECT_NEAR(camera.y, 3.0f, 1e-4f);
  EXPECT_NEAR(camera.z, -5.0f, 1e-4f);
}
// A flat ground at y = 0 on layer 9 and a body high above it, at rest.
class Camera2DNewGroundTest : public Camera2DNewTest {
 protected:
  static constexpr int kGroundLayer = 9;

  Camera2DNewGroundTest() {
    GameObject* ground = GameObject::create("Ground");
    ground->setTag("Ground");
    ground->setLayer(kGroundLayer);
    ground->addComponent<EdgeCollider2D>()->setPoints({{-500.0f, 0.0f}, {500.0f, 0.0f}});
    // The correction depends on the view's height, which needs a lens with a field of view.
    lens = cameraObject->addComponent<Camera>();
    follow->GroundLayers = LayerMask::of(kGroundLayer);
    follow->GroundEaseSeconds = 0.0f;  // at once, so one placement shows the whole correction
  }

  // Places the camera for the body at height `y`; the view's bottom and top at z = 0.
  void placeAbove(float y) {
    body->transform()->setPosition({10.0f, y, 0.0f});
    // Makes the moved body known to physics before the camera looks for the ground under it.
    Physics2D::syncTransforms();
    follow->UpdateCamera();
    const Vec3 eye = cameraObject->transform()->position();
    // The camera sits at a negative z and looks along the axis, so its distance to the plane at z
    // = 0 is -eye.z. At z = -5 and a field of view of 60 degrees, half the height is 5 * 0.577,
    // about 2.89.
    const float halfHeight = -eye.z * std::tan(lens->fieldOfView * 0.5f * kDegToRad);
    bottom = eye.y - halfHeight;
    top = eye.y + halfHeight;
  }
  float viewHeight() const { return top - bottom; }

  Camera* lens = nullptr;
  float bottom = 0.0f;
  float top = 0.0f;
};

// The plain offset already shows enough ground, so no correction is added.
TEST_F(Camera2DNewGroundTest, NearTheGroundThePlacementIsLeftAlone) {
  placeAbove(1.0f);
  EXPECT_EQ(cameraObject->transform()->position(), Vec3(10.0f, 2.0f, -5.0f));
  EXPECT_EQ(follow->groundCorrection(), Vec2(0.0f, 0.0f));
}

// Lowering alone is enough at height 3. At 10 it would push the body into the top margin, so the
// camera also has to move back and widen the view.
TEST_F(Camera2DNewGroundTest, HighUpTheCameraIsLoweredThenMovedBackUntilTheGroundShows) {
  struct Case {
    float height;
    bool movedBack;
  };
  for (const Case c : {Case{3.0f, false}, Case{10.0f, true}}) {
    SCOPED_TRACE(c.height);
    placeAbove(c.height);
    // With a bottom at -1 and a top at 9, the ground's share would be 1/10.
    EXPECT_NEAR((0.0f - bottom) / viewHeight(), follow->GroundInViewFraction, 1e-3f);  // the ground's share
    EXPECT_LE(c.height, top - follow->TrackedBodyTopMargin * viewHeight() + 1e-3f);    // the body's margin
    EXPECT_EQ(cameraObject->transform()->position().x, 10.0f);
    EXPECT_EQ(cameraObject->transform()->position().z < -5.0f + -1e-3f, c.movedBack);
    EXPECT_NEAR(groundShownFraction(*lens), follow->GroundInViewFraction, 1e-3f);
  }
}

// From 60 the distance limit is reached first. The body's place in view then comes before the
// ground's share, which is not checked here.
TEST_F(Camera2DNewGroundTest, MovingBackStopsAtTheLimitAndKeepsTheBodyInView) {
  placeAbove(60.0f);
  EXPECT_NEAR(cameraObject->transform()->position().z, -5.0f - follow->GroundMaxZoomOut, 1e-3f);
  EXPECT_LE(60.0f, top - follow->TrackedBodyTopMargin * viewHeight() + 1e-3f);
  EXPECT_GT(60.0f, bottom);
}

TEST_F(Camera2DNewGroundTest, TheCorrectionEasesInOverItsTime) {
  follow->GroundEaseSeconds = 0.2f;
  engine.frame(1.0 / 60);  // a frame time for the ease
  placeAbove(10.0f);
  const Vec2 first = follow->groundCorrection();
  // Sixty more frames last a full second, five times the ease time, so the correction has settled
  // by the end.
  for (int i = 0; i < 60; ++i) {
    engine.frame(1.0 / 60);
    placeAbove(10.0f);
  }
  const Vec2 settled = follow->groundCorrection();
  // In the correction, x is how far the camera is lowered and y how far it is moved back.
  EXPECT_GT(first.x, 0.0f);
  EXPECT_LT(first.x, 0.2f * settled.x);  // one frame of 0.2 s moves it less than a fifth
  EXPECT_GT(settled.y, 0.0f);
}

// With no layer to search there is no correction, even at a height of 40.
TEST_F(Camera2DNewGroundTest, WithoutGroundLayersTheCameraKeepsItsPlacement) {
  follow->GroundLayers = LayerMask::none();
  placeAbove(40.0f);
  EXPECT_EQ(cameraObject->transform()->position(), Vec3(10.0f, 41.0f, -5.0f));
}

}  // namespace
