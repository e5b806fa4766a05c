#pragma once

#include "tests/support/manager_fixture.h"
#include "toolkit/scene/registration.h"

namespace zntkit {

// A manager that knows every class of the scene layer.
class SceneLayerTest : public ManagerTest {
protected:
    SceneLayerTest() : ManagerTest(RegisterSceneClasses) {}
};

}  // namespace zntkit
