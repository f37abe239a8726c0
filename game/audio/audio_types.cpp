/*
 * Makes MusicManager known to the TypeRegistry, so that scene data can fill its clip table and its
 * argument-free operations can be looked up by name. One guarded function does it all, with the
 * name "MusicManager" as the sign that the work is already done.
 */
#include "game/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_types.h"
#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "game/audio/music_manager.h"

void registerGameAudioTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "MusicManager" is gone.
  if (TypeRegistry::find("MusicManager") != nullptr) return;
  // Registered ahead of the component, whose clipList holds the engine's AudioClip type.
  registerAudioTypes();
  // The strings are the lookup keys and must stay as spelled when a C++ member is renamed.
  // PlaySound and PlayLoudSound take arguments and have no entry here.
  TypeRegistry::component<MusicManager>("MusicManager")
      .field("clipList", &MusicManager::clipList)
      .method<&MusicManager::PlayBkMusic>("PlayBkMusic")
      .method<&MusicManager::PauseBKMusic>("PauseBKMusic")
      .method<&MusicManager::StopBKMusic>("StopBKMusic")
      .method<&MusicManager::PlayClickSound>("PlayClickSound")
      .method<&MusicManager::MutePlayerLoudSound>("MutePlayerLoudSound")
      .method<&MusicManager::PauseSound>("PauseSound")
      .method<&MusicManager::PlayCountingSound>("PlayCountingSound")
      .method<&MusicManager::PauseCountingSound>("PauseCountingSound")
      .method<&MusicManager::MuteCounterSound>("MuteCounterSound")
      .method<&MusicManager::recoveyCounterSound>("recoveyCounterSound")
      .method<&MusicManager::PlayEngineSound>("PlayEngineSound")
      .method<&MusicManager::MuteEngineSound>("MuteEngineSound");
}
