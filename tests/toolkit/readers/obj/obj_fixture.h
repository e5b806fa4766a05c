#pragma once

#include <gmock/gmock.h>

#include "tests/support/import_fixture.h"
#include "toolkit/geometry/mesh/mesh.h"

namespace zntkit {

class ObjTest : public ImportTest {
protected:
    // The corners of the unit square in the plane z = 0, counter-clockwise from the origin.
    static inline const std::string kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

    testing::AssertionResult Read(std::string_view content) { return Import("m.obj", content); }

    // An empty one, with a failure, when there is none.
    KFbxMesh& Mesh(std::string_view name = "default") {
        if (KFbxMesh* mesh = FindAttribute<KFbxMesh>(name)) return *mesh;
        ADD_FAILURE() << "no mesh " << name;
        return *Make<KFbxMesh>();
    }

    template <class T>
    static std::vector<std::remove_const_t<T>> Items(std::span<T> items) {
        return {items.begin(), items.end()};
    }
};

}  // namespace zntkit
