#pragma once

// The status words of the services' level reports, the one place they are written.

namespace QmLevelStatus {
inline constexpr const char* Start = "start";
inline constexpr const char* Complete = "complete";
inline constexpr const char* Fail = "fail";
inline constexpr const char* Skip = "skip";
}  // namespace QmLevelStatus
