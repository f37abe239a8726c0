// The replay decoder on arbitrary bytes: it refuses what it cannot read with a reason
// and never reads past the image; what it accepts survives an encode and a second
// decode unchanged.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "game/replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that ASan sees any read past the end.
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  const std::optional<Replay> replay = Replay::decode(bytes, error);
  if (!replay) {
    fuzz::check(!error.empty(), "a refused replay has an error text");
    return 0;
  }
  fuzz::check(replay->poses.size() == replay->steps() * replay->parts.size(), "whole steps of poses");
  fuzz::check(replay->poseChecks.size() == (replay->steps() + Replay::kStepsPerCheck - 1) / Replay::kStepsPerCheck,
              "one check per block of steps");
  const std::optional<Replay> again = Replay::decode(replay->encode(), error);
  fuzz::check(again.has_value(), "an encoded replay decodes");
  fuzz::check(again && *again == *replay, "encode then decode keeps the replay");
  return 0;
}
