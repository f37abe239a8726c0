#pragma once

// Small scenes for the physics tests: a flat ground strip and bodies with one shape.

#include <vector>

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace physics_test {

// A static edge chain from (x0, y) to (x1, y) on `layer`.
inline EdgeCollider2D* makeGround(float y = 0.0f, int layer = 0, float x0 = -50.0f, float x1 = 50.0f) {
  GameObject* ground = GameObject::create("Ground");
  ground->setLayer(layer);
  auto* edge = ground->addComponent<EdgeCollider2D>();
  edge->setPoints({{x0, y}, {0.0f, y}, {x1, y}});
  return edge;
}

inline Rigidbody2D* makeBox(Vec2 position, Vec2 size = {1.0f, 1.0f}, int layer = 0, const char* name = "Box") {
  GameObject* o = GameObject::create(name);
  o->setLayer(layer);
  o->transform()->setPosition(position);
  o->addComponent<BoxCollider2D>()->setSize(size);
  return o->addComponent<Rigidbody2D>();
}

inline Rigidbody2D* makeBall(Vec2 position, float radius = 0.5f, int layer = 0, const char* name = "Ball") {
  GameObject* o = GameObject::create(name);
  o->setLayer(layer);
  o->transform()->setPosition(position);
  auto* body = o->addComponent<Rigidbody2D>();
  o->addComponent<CircleCollider2D>()->setRadius(radius);
  return body;
}

// Runs whole physics steps (one frame of exactly one fixed step each).
inline void steps(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) engine.frame(0.02);
}

}  // namespace physics_test
