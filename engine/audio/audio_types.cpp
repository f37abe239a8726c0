/*
 * Connects the audio classes to scene loading: a loader turns .wav files into AudioClip assets,
 * and the properties and playback calls of AudioSource are bound to the names that scene data
 * uses.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/asset.h"
#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"

void registerAudioTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "AudioSource" is gone.
  if (TypeRegistry::find("AudioSource") != nullptr) return;

  // Sits behind the same check as the type, so a repeated call does not add the loader twice.
  AssetDatabase::addLoader(std::type_index(typeid(AudioClip)), {".wav"},
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                             return AudioClip::loadWav(file, error);
                           });

  // This name must match the one looked up above, or a repeated call would register everything
  // again.
  TypeRegistry::component<AudioSource>("AudioSource")
      .setter("clip", &AudioSource::setClip)
      .setter("loop", &AudioSource::setLoop)
      .setter("mute", &AudioSource::setMute)
      .setter("volume", &AudioSource::setVolume)
      .setter("playOnAwake", &AudioSource::setPlayOnAwake)
      .method<&AudioSource::play>("Play")
      .method<&AudioSource::pause>("Pause")
      .method<&AudioSource::unPause>("UnPause")
      .method<&AudioSource::stop>("Stop");
}
