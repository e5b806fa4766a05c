#pragma once

namespace zntkit {

// Which of the two lists of connections of a property is meant.
enum class ConnectionSide { kSources, kDestinations };

}  // namespace zntkit
