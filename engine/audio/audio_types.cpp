#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/asset.h"
#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"

namespace {
// Scene fields go through the setters, so a value bound later still reaches a voice.
template <class V, void (AudioSource::*Setter)(V)>
void bindSetter(AudioSource& source, const nlohmann::json& value, LoadContext& context) {
  std::remove_cvref_t<V> parsed{};
  FieldCodec<std::remove_cvref_t<V>>::read(value, parsed, context);
  (source.*Setter)(std::move(parsed));
}
}  // namespace

void registerAudioTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;

  AssetDatabase::addLoader(std::type_index(typeid(AudioClip)), {".wav"},
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                             return AudioClip::loadWav(file, error);
                           });

  TypeRegistry::component<AudioSource>("AudioSource")
      .custom("clip", bindSetter<std::shared_ptr<AudioClip>, &AudioSource::setClip>)
      .custom("loop", bindSetter<bool, &AudioSource::setLoop>)
      .custom("mute", bindSetter<bool, &AudioSource::setMute>)
      .custom("volume", bindSetter<float, &AudioSource::setVolume>)
      .custom("playOnAwake", bindSetter<bool, &AudioSource::setPlayOnAwake>)
      .method<&AudioSource::play>("Play")
      .method<&AudioSource::pause>("Pause")
      .method<&AudioSource::unPause>("UnPause")
      .method<&AudioSource::stop>("Stop");
}
