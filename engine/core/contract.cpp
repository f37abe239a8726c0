#include "engine/core/contract.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace contract {
namespace {

void defaultHandler(const char* condition, const std::source_location& where) {
  Log::error(std::string("contract broken: ") + condition + " (" + where.file_name() + ":" +
             std::to_string(where.line()) + ", " + where.function_name() + ")");
#ifndef NDEBUG
  std::abort();
#endif
}

Handler current = &defaultHandler;

}  // namespace

Handler setHandler(Handler handler) {
  const Handler previous = current;
  current = handler != nullptr ? handler : &defaultHandler;
  return previous;
}

void broken(const char* condition, const std::source_location& where) { current(condition, where); }

}  // namespace contract
