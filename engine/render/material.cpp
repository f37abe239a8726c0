/*
 * Keeps a material's parameters as two lists of name and value pairs, floats apart from vectors,
 * each searched from the front by exact name. Setting overwrites a match or appends, so a name
 * appears once per list.
 */
#include "engine/render/material.h"

void Material::setFloat(std::string_view name, float value) {
  for (auto& [key, v] : floats_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  floats_.emplace_back(std::string(name), value);
}

float Material::getFloat(std::string_view name, float fallback) const {
  for (const auto& [key, v] : floats_) {
    if (key == name) return v;
  }
  return fallback;
}

// Tells a stored 0 from an unset name, which getFloat with its default fallback cannot.
bool Material::hasFloat(std::string_view name) const {
  for (const auto& entry : floats_) {
    if (entry.first == name) return true;
  }
  return false;
}

void Material::setVector(std::string_view name, Vec4 value) {
  for (auto& [key, v] : vectors_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  vectors_.emplace_back(std::string(name), value);
}

Vec4 Material::getVector(std::string_view name, Vec4 fallback) const {
  for (const auto& [key, v] : vectors_) {
    if (key == name) return v;
  }
  return fallback;
}

bool Material::hasVector(std::string_view name) const {
  for (const auto& entry : vectors_) {
    if (entry.first == name) return true;
  }
  return false;
}
