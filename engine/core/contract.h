#pragma once

// Contract breaks: calls a caller must never make (an index out of range, a layer
// outside 0..31, a call that needs an Engine while none exists). Debug builds stop at
// the break; release builds log it and the call is refused, with a result that says
// nothing happened (null, false, empty, the state kept):
//
//   Transform* Transform::child(int index) const {
//     if (!ENGINE_EXPECT(index >= 0 && index < childCount())) return nullptr;
//     ...
//
// Tests swap the handler (contract::setHandler) to see breaks in any build.

namespace contract {

// Where a check stands in the source. (std::source_location is not there for every
// compiler the project builds with: clang 14 over libstdc++ 12 lacks it.)
struct Where {
  const char* file;
  int line;
  const char* function;
};

using Handler = void (*)(const char* condition, const Where& where);

// Installs `handler` (nullptr: the default one) and returns the previous handler.
Handler setHandler(Handler handler);

// Reports a break to the handler. The default logs "contract broken: CONDITION
// (FILE:LINE, FUNCTION)" as an error, then aborts in debug builds.
void broken(const char* condition, const Where& where);

inline bool check(bool holds, const char* condition, const Where& where) {
  if (!holds) broken(condition, where);
  return holds;
}

}  // namespace contract

// True when `condition` holds; otherwise reports the break and yields false.
#define ENGINE_EXPECT(condition) \
  (::contract::check(static_cast<bool>(condition), #condition, ::contract::Where{__FILE__, __LINE__, __func__}))

// The Engine calls that need one check this first.
#define ENGINE_EXPECT_ENGINE() ENGINE_EXPECT(::Engine::exists())
