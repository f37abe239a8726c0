#pragma once

// A quick reader for the JSON of scene data, building the same nlohmann::json document
// nlohmann's own parser builds, several times faster (nlohmann's lexer goes through an
// input adapter byte by byte and copies every token). It takes only what it reads the
// same way: on anything else (a syntax error, "\u" escapes, a byte-order mark, a number
// with more than 18 digits or beyond a double, nesting deeper than 200) it returns
// false and leaves the text to nlohmann::json::parse, whose document or error then
// stands.

#include <string_view>

#include <nlohmann/json.hpp>

// Parses `text` into `doc` and returns true, or returns false (with `doc` unspecified)
// when the text must go to nlohmann::json::parse instead.
bool readJsonQuickly(std::string_view text, nlohmann::json& doc);
