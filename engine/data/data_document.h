#pragma once

// Reading the JSON files of scene data: scenes, tracks, prefabs and asset records.
// Every failure comes back as one line "FILE: reason" (the file as given), never as
// an exception, so each loader reports it the same way.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Parses `text` into `doc`; the error line, or "" on success. A number too large for
// a double ("1e309") is an error like any syntax error.
std::string parseDataJson(const std::string& fileName, std::string_view text, nlohmann::json& doc);

// A scene, track or prefab file: an object whose only key is "objects", a list.
// The error line, or "" with `doc` filled.
std::string parseObjectsDocument(const std::string& fileName, std::string_view text, nlohmann::json& doc);

// Reads `file` and parses it as parseObjectsDocument does; `fileName` is the name the
// error line starts with.
std::string loadObjectsDocument(const std::filesystem::path& file, const std::string& fileName, nlohmann::json& doc);

// Empties `doc` from the leaves up and leaves it null. nlohmann::json's destructor first
// moves every container's items onto a heap stack of their own (to bound its recursion);
// containers emptied bottom-up skip that copy and that allocation. Documents nested
// deeper than a few hundred levels have their deepest parts left to that destructor.
void releaseDataJson(nlohmann::json& doc);
