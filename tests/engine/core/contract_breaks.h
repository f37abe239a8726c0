#pragma once

// Counts contract breaks instead of stopping at them, while it lives, so a test can
// check in any build type that a call was reported and refused.

#include <string>
#include <vector>

#include "engine/core/contract.h"

class ContractBreaks {
 public:
  ContractBreaks() : previous_(contract::setHandler(&record)) { seen().clear(); }
  ~ContractBreaks() { contract::setHandler(previous_); }
  ContractBreaks(const ContractBreaks&) = delete;
  ContractBreaks& operator=(const ContractBreaks&) = delete;

  // The conditions that failed, in order; cleared by take().
  std::vector<std::string> take() { return std::exchange(seen(), {}); }

 private:
  static std::vector<std::string>& seen() {
    static std::vector<std::string> conditions;
    return conditions;
  }
  static void record(const char* condition, const contract::Where&) { seen().emplace_back(condition); }

  contract::Handler previous_;
};
