/*
 * Forwards typed reads and writes to the engine's settings store. The active store is looked up on
 * each call, so none is cached here.
 */
#include "sdk/qm_local_storage.h"

#include "engine/platform/settings_store.h"

void QMLocalStorage::setIntItem(const std::string& key, int value) {
  SettingsStore& store = SettingsStore::active();
  store.setInt(key, value);
  // Saving must follow the set, or the new value would miss this write; each setter costs one
  // save, which matters when storing many keys in a row.
  store.save();
}

void QMLocalStorage::setStringItem(const std::string& key, const std::string& value) {
  SettingsStore& store = SettingsStore::active();
  store.setString(key, value);
  store.save();
}

void QMLocalStorage::setFloatItem(const std::string& key, float value) {
  SettingsStore& store = SettingsStore::active();
  store.setFloat(key, value);
  store.save();
}

int QMLocalStorage::getIntItem(const std::string& key, int default_value) {
  return SettingsStore::active().getInt(key, default_value);
}

std::string QMLocalStorage::getStringItem(const std::string& key, const std::string& default_value) {
  return SettingsStore::active().getString(key, default_value);
}

float QMLocalStorage::getFloatItem(const std::string& key, float default_value) {
  return SettingsStore::active().getFloat(key, default_value);
}
