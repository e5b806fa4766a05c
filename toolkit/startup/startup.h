#pragma once

namespace zntkit {

// Gives managers created from now on every class, reader and service of the kit. Any thread may call it, any
// number of times.
void RegisterToolkit();

}  // namespace zntkit
