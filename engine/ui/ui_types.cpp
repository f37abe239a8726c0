/*
 * Makes the engine's UI components known to the TypeRegistry, so that scene data can name a type
 * and set its members by text keys. The EnumNames specialisations give enum fields their text
 * spelling, and stand ahead of the registrations that use those enums. registerUiTypes() is the
 * entry point: it tests for one known name, then runs the three local groups and lets ProgressBar
 * and Spinner register themselves. Within a group a base type comes before the types that name it,
 * as Graphic does before Image and Text.
 */
#include "engine/ui/ui_types.h"

#include <string>

#include "engine/data/field_codec.h"
#include "engine/data/method_binding.h"
#include "engine/data/type_registry.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/navigation_scope.h"
#include "engine/ui/progress_bar/progress_bar.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/spinner/spinner.h"

// The text is separate from the enumerator: renaming ImageShape::Star in C++ leaves scene data
// valid, while changing the string "Star" changes what the data has to say.
template <>
struct EnumNames<ImageShape> {
  static constexpr EnumName<ImageShape> values[] = {{"Rectangle", ImageShape::Rectangle},
                                                    {"Circle", ImageShape::Circle},
                                                    {"Star", ImageShape::Star},
                                                    {"Polygon", ImageShape::Polygon}};
};
// Each name is the row followed by the column, so "LowerCenter" is the bottom row, centred. Text's
// "alignment" field has this type.
template <>
struct EnumNames<TextAnchor> {
  static constexpr EnumName<TextAnchor> values[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};
// Spellings for ScrollRect's "movementType".
template <>
struct EnumNames<ScrollMovementType> {
  static constexpr EnumName<ScrollMovementType> values[] = {{"Unrestricted", ScrollMovementType::Unrestricted},
                                                            {"Elastic", ScrollMovementType::Elastic},
                                                            {"Clamped", ScrollMovementType::Clamped}};
};
// Spellings for GridLayoutGroup's "constraint"; the count that goes with the two fixed forms is a
// separate key, "constraintCount".
template <>
struct EnumNames<GridConstraint> {
  static constexpr EnumName<GridConstraint> values[] = {{"Flexible", GridConstraint::Flexible},
                                                        {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                        {"FixedRowCount", GridConstraint::FixedRowCount}};
};

namespace {
// These keys are bound to setters rather than to members, so a value from scene data takes the
// same route as a call from code. A new key that needs more than a plain store should be bound in
// this way too.
void registerRectTransform() {
  // Position, rotation and scale are the plain transform's.
  TypeRegistry::component<RectTransform>("RectTransform")
      .base<Transform>("Transform")
      .setter("anchorMin", &RectTransform::setAnchorMin)
      .setter("anchorMax", &RectTransform::setAnchorMax)
      .setter("pivot", &RectTransform::setPivot)
      .setter("anchoredPosition", &RectTransform::setAnchoredPosition)
      .setter("sizeDelta", &RectTransform::setSizeDelta);
}

void registerGraphics() {
  // The three keys here are shared: Image and Text name Graphic as their base instead of listing
  // them again.
  TypeRegistry::component<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .field("material", &Graphic::material);
  // The keys of every shape sit side by side on the one type, so nothing here ties "starPoints" to
  // the Star shape or "cornerRadius" to the Rectangle.
  TypeRegistry::component<Image>("Image")
      .base<Graphic>("Graphic")
      .field("shape", &Image::shape)
      .field("cornerRadius", &Image::cornerRadius)
      .field("starPoints", &Image::starPoints)
      .field("starInnerRatio", &Image::starInnerRatio)
      .field("points", &Image::points)
      .field("outlineColor", &Image::outlineColor)
      .field("outlineWidth", &Image::outlineWidth)
      .field("fillAmount", &Image::fillAmount);
  TypeRegistry::component<Text>("Text")
      .base<Graphic>("Graphic")
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("bold", &Text::bold)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("lineSpacing", &Text::lineSpacing);
}

void registerWidgets() {
  // Base of Button and Slider, which add only their own keys to these.
  TypeRegistry::component<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
  TypeRegistry::component<Button>("Button").base<Selectable>("Selectable").field("onClick", &Button::onClick);
  // The key "value" is stored in initialValue, not in a member of the same name, so keep the two
  // apart when searching from scene data to code.
  TypeRegistry::component<Slider>("Slider")
      .base<Selectable>("Selectable")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::initialValue)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged);
  TypeRegistry::component<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate);
  // "constraint" is an enum field and is spelled as in EnumNames<GridConstraint> above.
  TypeRegistry::component<GridLayoutGroup>("GridLayoutGroup")
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .field("paddingLeft", &GridLayoutGroup::paddingLeft)
      .field("paddingTop", &GridLayoutGroup::paddingTop);
  TypeRegistry::component<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
  // Registered without keys: scene data can name the type, but there is nothing of its own to set.
  TypeRegistry::component<EventSystem>("EventSystem");
  TypeRegistry::component<NavigationScope>("NavigationScope")
      .field("takesKeys", &NavigationScope::takesKeys)
      .field("defaultButton", &NavigationScope::defaultButton)
      .field("cancelButton", &NavigationScope::cancelButton)
      .field("onCancel", &NavigationScope::onCancel);
  TypeRegistry::component<RectMask2D>("RectMask2D");
}
}  // namespace

// One name stands for the whole set, so a second call on a filled registry returns before it
// registers anything twice.
void registerUiTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "RectTransform" is gone.
  if (TypeRegistry::find("RectTransform") != nullptr) return;
  // This group adds the very name that the guard looks for. If it were dropped or renamed here,
  // each call would register all the other types again.
  registerRectTransform();
  registerGraphics();
  registerWidgets();
  // These two keep their field lists with their own classes; called under the same guard, they too
  // run once for each filling of the registry.
  ProgressBar::registerType();
  Spinner::registerType();
}
