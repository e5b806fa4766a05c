#pragma once

#include <gtest/gtest.h>

#include "toolkit/object/manager.h"

namespace zntkit {

// Gives each test a manager of its own, which destroys whatever the test leaves behind.
class ManagerTest : public testing::Test {
protected:
    // Takes the registration function of the layer under test.
    explicit ManagerTest(void (*register_layer)() = nullptr) {
        if (register_layer) register_layer();
        manager = KFbxManager::Create();
    }
    ~ManagerTest() override { manager->Destroy(); }

    template <class T = KFbxObject>
    T* Make(const char* name = "") {
        return T::Create(manager, name);
    }

    KFbxManager* manager;
};

}  // namespace zntkit
