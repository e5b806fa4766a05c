#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/manager_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/io/import/importer.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/io/import/options/format_options.h"
#include "toolkit/io/import/plugin_registry.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/startup/startup.h"

namespace zntkit {

// Imports files as the loader does, with the reader that their extension names:
//
//     ASSERT_TRUE(Import("locked.fbx", bytes, WithOption(fbx_option::kPassword, "secret")));
//     EXPECT_NE(FindNode("Cube"), nullptr);
class ImportTest : public ManagerTest {
protected:
    // Changes the options that the reader proposes.
    using AdjustOptions = std::function<void(KFbxStreamOptions&)>;

    ImportTest() : ManagerTest(RegisterToolkit) {}

    template <class T>
    static AdjustOptions WithOption(const char* name, T value) {
        return [=](KFbxStreamOptions& options) {
            ASSERT_TRUE(options.GetOption(name).IsValid()) << name;
            options.GetOption(name).Set(value);
        };
    }

    // Writes the file into `folder` first.
    testing::AssertionResult Import(std::string_view name, std::string_view content,
                                    const AdjustOptions& adjust = {}) {
        return ImportFile(folder.Write(name, content), adjust);
    }

    // Gives `importer` and `scene` new objects; earlier scenes live on until the test ends.
    testing::AssertionResult ImportFile(const std::string& path, const AdjustOptions& adjust = {}) {
        if (importer) importer->Destroy();
        importer = Make<KFbxImporter>();
        scene = Make<KFbxScene>();
        if (int format = 0; manager->GetIOPluginRegistry()->DetectReaderFileFormat(path, format))
            importer->SetFileFormat(format);
        if (importer->Initialize(path) && ReadScene(adjust)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << importer->GetLastErrorString();
    }

    KFbxIO::Error ImportError() const { return static_cast<KFbxIO::Error>(importer->GetLastErrorID()); }
    std::string ImportMessage() const { return importer->GetMessage().CStr(); }

    // The first node of that name, level by level from the root; null when there is none.
    KFbxNode* FindNode(std::string_view name) const {
        std::vector<KFbxNode*> nodes{scene->GetRootNode()};
        for (std::size_t next = 0; next < nodes.size(); ++next) {
            if (nodes[next]->GetName() == name) return nodes[next];
            for (KFbxNode* child : nodes[next]->Sources<KFbxNode>())
                nodes.push_back(child);
        }
        return nullptr;
    }

    // Null when the node is missing or carries something else.
    template <class Attribute>
    Attribute* FindAttribute(std::string_view node_name) const {
        const KFbxNode* node = FindNode(node_name);
        return node ? node->GetSrc<Attribute>() : nullptr;
    }

    static std::vector<std::string> ChildNames(const KFbxNode* parent) {
        std::vector<std::string> names;
        if (!parent) return names;
        for (const KFbxNode* child : parent->Sources<KFbxNode>())
            names.emplace_back(child->GetName());
        return names;
    }

    test::TempFolder folder;
    KFbxImporter* importer = nullptr;
    KFbxScene* scene = nullptr;

private:
    bool ReadScene(const AdjustOptions& adjust) {
        if (!adjust) return importer->Import(scene);
        const Owned<KFbxStreamOptions> options = importer->GetImportOptions();
        if (!options) return false;
        adjust(*options);
        return importer->Import(scene, options.get());
    }
};

}  // namespace zntkit
