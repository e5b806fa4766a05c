#pragma once

namespace zntkit {

// Makes the classes of the import layer and of the layers below available to managers created from now on.
// Any thread may call it, any number of times. The manager's services come from toolkit/startup/.
void RegisterImportClasses();

}  // namespace zntkit
