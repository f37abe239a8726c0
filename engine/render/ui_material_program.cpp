#include "engine/render/ui_material_program.h"

#include <array>
#include <string>

#include "engine/core/log.h"

namespace {
struct Entry {
  std::string name;
  const UiMaterialProgram* program = nullptr;
};

// A fixed table: looked up for every material-drawn image of every frame, so it stays
// small, flat and allocation-free to search.
std::array<Entry, UiMaterialProgram::kMaxPrograms>& programs() {
  static std::array<Entry, UiMaterialProgram::kMaxPrograms> table;
  return table;
}
}  // namespace

void UiMaterialProgram::add(std::string_view name, const UiMaterialProgram& program) {
  for (Entry& e : programs()) {
    if (e.program == nullptr || e.name == name) {
      e.name = std::string(name);
      e.program = &program;
      return;
    }
  }
  Log::error("UI material program \"" + std::string(name) + "\" refused: already " + std::to_string(kMaxPrograms) +
             " programs");
}

const UiMaterialProgram* UiMaterialProgram::find(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const Entry& e : programs()) {
    if (e.program == nullptr) return nullptr;
    if (e.name == name) return e.program;
  }
  return nullptr;
}
