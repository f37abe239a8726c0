/*
 * Sends failed contract checks to one replaceable handler that is never null, so broken() can call
 * it without a test.
 */
#include "engine/core/contract.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace contract {
namespace {

void defaultHandler(const char* condition, const Where& where) {
  Log::error(std::string("contract broken: ") + condition + " (" + where.file + ":" + std::to_string(where.line) +
             ", " + where.function + ")");
#ifndef NDEBUG
  std::abort();
#endif
}

Handler current = &defaultHandler;

}  // namespace

Handler setHandler(Handler handler) {
  const Handler previous = current;
  // Null selects the default again, and a test can hand back whatever setHandler() returned.
  current = handler != nullptr ? handler : &defaultHandler;
  return previous;
}

void broken(const char* condition, const Where& where) { current(condition, where); }

}  // namespace contract
