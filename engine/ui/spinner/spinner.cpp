#include "engine/ui/spinner/spinner.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"

void Spinner::update() {
  // localRotation() reads within one turn, so a long wait loses no precision.
  Transform* t = transform();
  t->setLocalRotation(t->localRotation() + degreesPerSecond * Time::unscaledDeltaTime());
}

void Spinner::registerType() {
  TypeRegistry::component<Spinner>("Spinner").field("degreesPerSecond", &Spinner::degreesPerSecond);
}
