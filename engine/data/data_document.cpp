/*
 * Turns JSON text into a document and returns failures as text. loadObjectsDocument reads a file
 * and passes its contents to parseObjectsDocument, which has parseDataJson do the parsing and then
 * checks the top-level shape. The document is fit for use only when the returned string is empty.
 * releaseDataJson is the separate teardown.
 */
#include "engine/data/data_document.h"

#include <optional>

#include "engine/core/whole_file.h"
#include "engine/data/fast_json_reader.h"
#include "engine/data/field_codec.h"

namespace {

// The document itself is depth 0, so containers down to depth 256 are emptied here.
constexpr int kMaxReleaseDepth = 256;

void releaseItems(nlohmann::json& value, int depth) {
  if (depth > kMaxReleaseDepth) return;
  if (value.is_array()) {
    auto& items = value.get_ref<nlohmann::json::array_t&>();
    for (nlohmann::json& item : items) {
      if (item.is_structured()) releaseItems(item, depth + 1);
    }
    items.clear();
  } else if (value.is_object()) {
    auto& members = value.get_ref<nlohmann::json::object_t&>();
    for (auto& member : members) {
      if (member.second.is_structured()) releaseItems(member.second, depth + 1);
    }
    members.clear();
  }
}

}  // namespace

void releaseDataJson(nlohmann::json& doc) {
  releaseItems(doc, 0);
  doc = nullptr;
}

std::string parseDataJson(const std::string& fileName, std::string_view text, nlohmann::json& doc) {
  if (readJsonQuickly(text, doc)) return "";
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors are parse_error; a number beyond a double's range is out_of_range.
    return fileName + ": " + describeJsonError(e);
  }
  return "";
}

std::string parseObjectsDocument(const std::string& fileName, std::string_view text, nlohmann::json& doc) {
  if (std::string error = parseDataJson(fileName, text, doc); !error.empty()) return error;
  if (!doc.is_object()) return fileName + ": expected an object with \"objects\", got " + describeJsonKind(doc);
  // Checked before the missing key, so {"object": []} is reported as "object: unknown key", which
  // points at the misspelling.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "objects") return fileName + ": " + it.key() + ": unknown key";
  }
  const auto objects = doc.find("objects");
  if (objects == doc.end()) return fileName + ": objects: missing";
  if (!objects->is_array()) return fileName + ": objects: expected a list, got " + describeJsonKind(*objects);
  return "";
}

std::string loadObjectsDocument(const std::filesystem::path& file, const std::string& fileName, nlohmann::json& doc) {
  const std::optional<std::string> text = readWholeFile(file);
  if (!text) return fileName + ": cannot be read";
  return parseObjectsDocument(fileName, *text, doc);
}
