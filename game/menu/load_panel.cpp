/*
 * Runs two timers from the same delay side by side. The coroutine begun in start waits it out and
 * then loads the main scene, while update fills the slider from frame times. Neither checks the
 * other, so both must keep using delayLoadPlayingScene.
 */
#include "game/menu/load_panel.h"

#include <string>

#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/state/global_values_manager.h"

void LoadPanel::start() {
  if (Text* text = progressText.get()) text->text.clear();
  startCoroutine(loadMain());
}

Routine LoadPanel::loadMain() {
  co_await WaitForSeconds{delayLoadPlayingScene};
  auto operation = SceneManager::loadSceneAsync(SceneNames::Main);
  co_await WaitUntilDone{operation};
}

void LoadPanel::update() {
  Slider* slider = loadSlider.get();
  if (slider == nullptr) return;
  Text* text = progressText.get();
  // No delay (bad scene data) means a full bar at once rather than a division by zero.
  if (slider->value() < 1.0f && delayLoadPlayingScene > 0.0f) {
    // With a delay of 3 s, a frame of 0.03 s adds 0.01.
    proValue = (1.0f / delayLoadPlayingScene) * Time::deltaTime();
    slider->setValue(slider->value() + proValue);
    // The cast cuts off the fraction: 0.256 reads 25.
    if (text != nullptr) text->text = std::to_string(static_cast<int>(slider->value() * 100.0f));
  } else {
    slider->setValue(1.0f);
    if (text != nullptr) text->text = "100";
  }
}
