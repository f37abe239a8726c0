#include "engine/ui/ui_types.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/data/field_codec.h"
#include "engine/data/method_binding.h"
#include "engine/data/type_registry.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/progress_bar/progress_bar.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace {
// An enum field written as its name or as its number.
template <class E>
E readEnum(const nlohmann::json& j, std::initializer_list<std::pair<const char*, E>> names, LoadContext& context) {
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    std::string known;
    for (const auto& [name, value] : names) {
      if (text == name) return value;
      known += known.empty() ? name : std::string(", ") + name;
    }
    throw LoadError("expected one of " + known + ", got \"" + text + "\"");
  }
  int raw = 0;
  FieldCodec<int>::read(j, raw, context);
  for (const auto& entry : names) {
    if (static_cast<int>(entry.second) == raw) return entry.second;
  }
  throw LoadError("no such value: " + std::to_string(raw));
}

template <class V>
V readValue(const nlohmann::json& j, LoadContext& context) {
  V v{};
  FieldCodec<V>::read(j, v, context);
  return v;
}

void registerRectTransform() {
  TypeRegistry::component<RectTransform>("RectTransform")
      .custom("anchorMin",
              [](RectTransform& t, const nlohmann::json& j, LoadContext& c) { t.setAnchorMin(readValue<Vec2>(j, c)); })
      .custom("anchorMax",
              [](RectTransform& t, const nlohmann::json& j, LoadContext& c) { t.setAnchorMax(readValue<Vec2>(j, c)); })
      .custom("pivot",
              [](RectTransform& t, const nlohmann::json& j, LoadContext& c) { t.setPivot(readValue<Vec2>(j, c)); })
      .custom("anchoredPosition", [](RectTransform& t, const nlohmann::json& j,
                                     LoadContext& c) { t.setAnchoredPosition(readValue<Vec2>(j, c)); })
      .custom("sizeDelta",
              [](RectTransform& t, const nlohmann::json& j, LoadContext& c) { t.setSizeDelta(readValue<Vec2>(j, c)); })
      .custom("rotation", [](RectTransform& t, const nlohmann::json& j,
                             LoadContext& c) { t.setLocalRotation(readValue<float>(j, c)); })
      .custom("scale", [](RectTransform& t, const nlohmann::json& j, LoadContext& c) {
        Vec3 s = readValue<Vec3>(j, c);
        if (j.is_array() && j.size() == 2) s.z = 1.0f;
        t.setLocalScale(s);
      });
}

void registerGraphics() {
  TypeRegistry::component<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .field("material", &Graphic::material);
  TypeRegistry::component<Image>("Image")
      .base<Graphic>("Graphic")
      .custom("shape",
              [](Image& image, const nlohmann::json& j, LoadContext& c) {
                image.shape = readEnum<ImageShape>(j,
                                                   {{"Rectangle", ImageShape::Rectangle},
                                                    {"Circle", ImageShape::Circle},
                                                    {"Star", ImageShape::Star},
                                                    {"Polygon", ImageShape::Polygon}},
                                                   c);
              })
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
      .custom("alignment",
              [](Text& text, const nlohmann::json& j, LoadContext& c) {
                text.alignment = readEnum<TextAnchor>(j,
                                                      {{"UpperLeft", TextAnchor::UpperLeft},
                                                       {"UpperCenter", TextAnchor::UpperCenter},
                                                       {"UpperRight", TextAnchor::UpperRight},
                                                       {"MiddleLeft", TextAnchor::MiddleLeft},
                                                       {"MiddleCenter", TextAnchor::MiddleCenter},
                                                       {"MiddleRight", TextAnchor::MiddleRight},
                                                       {"LowerLeft", TextAnchor::LowerLeft},
                                                       {"LowerCenter", TextAnchor::LowerCenter},
                                                       {"LowerRight", TextAnchor::LowerRight}},
                                                      c);
              })
      .field("richText", &Text::richText)
      .field("lineSpacing", &Text::lineSpacing);
}

void registerWidgets() {
  TypeRegistry::component<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
  TypeRegistry::component<Button>("Button").base<Selectable>("Selectable").field("onClick", &Button::onClick);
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
      .custom("movementType",
              [](ScrollRect& s, const nlohmann::json& j, LoadContext& c) {
                s.movementType = readEnum<ScrollMovementType>(j,
                                                              {{"Unrestricted", ScrollMovementType::Unrestricted},
                                                               {"Elastic", ScrollMovementType::Elastic},
                                                               {"Clamped", ScrollMovementType::Clamped}},
                                                              c);
              })
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate);
  TypeRegistry::component<GridLayoutGroup>("GridLayoutGroup")
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .custom("constraint",
              [](GridLayoutGroup& g, const nlohmann::json& j, LoadContext& c) {
                g.constraint = readEnum<GridConstraint>(j,
                                                        {{"Flexible", GridConstraint::Flexible},
                                                         {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                         {"FixedRowCount", GridConstraint::FixedRowCount}},
                                                        c);
              })
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .field("paddingLeft", &GridLayoutGroup::paddingLeft)
      .field("paddingTop", &GridLayoutGroup::paddingTop);
  TypeRegistry::component<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
  TypeRegistry::component<EventSystem>("EventSystem");
  TypeRegistry::component<RectMask2D>("RectMask2D");
}
}  // namespace

void registerUiTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  registerRectTransform();
  registerGraphics();
  registerWidgets();
  ProgressBar::registerType();
}
