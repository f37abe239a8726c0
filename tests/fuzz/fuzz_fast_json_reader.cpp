// The quick JSON reader of scene data on arbitrary text: when it reads a text, the
// document is exactly the one nlohmann's parser makes (numbers of the same kinds);
// when it does not, nothing is lost (nlohmann's parser reads it or reports the error).

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/fast_json_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text(data, size);
  nlohmann::json quick;
  if (!readJsonQuickly(text, quick)) return 0;
  nlohmann::json reference;
  try {
    reference = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    fuzz::check(false, std::string("read quickly but nlohmann refuses it: ") + e.what());
    return 0;
  }
  fuzz::check(quick == reference && quick.dump() == reference.dump(), "the quick document differs from nlohmann's");
  return 0;
}
