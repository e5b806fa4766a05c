#pragma once

#include <cstddef>

namespace zntkit {

class KFbxObject;

// Where an object's bulk content goes while it is off-loaded. Both operations answer the number of bytes
// moved.
class KFbxStream {
public:
    virtual ~KFbxStream() = default;
    virtual std::size_t Write(const void* bytes, std::size_t count) = 0;
    virtual std::size_t Read(void* bytes, std::size_t count) = 0;
};

// Keeps the off-loaded content of a document's objects.
class KFbxPeripheral {
public:
    virtual ~KFbxPeripheral() = default;
    virtual bool LoadContentOf(KFbxObject& object) = 0;
};

}  // namespace zntkit
