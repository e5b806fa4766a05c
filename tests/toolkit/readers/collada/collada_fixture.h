/*
 * Gives the reader tests one way to import a document held in a string and to read back what was
 * reported. Load wraps the content in a document, LoadDocument imports it under a fresh
 * notification list, and Messages reads that list, so a load must come before Messages.
 */
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/collada_builder.h"
#include "tests/support/import_fixture.h"
#include "toolkit/object/message/notification_list.h"
#include "toolkit/readers/collada/reporter.h"

namespace zntkit::test::dae {

using testing::ElementsAre;

// Compares component by component within 1e-5, which leaves room for rounding.
inline auto Near(double x, double y, double z) {
    return testing::Pointwise(testing::DoubleNear(1e-5), KFbxDouble3{x, y, z});
}

// Imports documents and gathers what the reader has to say about them.
class ColladaTest : public ImportTest {
protected:
    struct Refusal {
        std::string content;
        // The whole message without its "ERROR: " prefix; a part of it does not match.
        std::string error;
    };

    testing::AssertionResult LoadDocument(Text document) {
        auto list = std::make_unique<SilentList>();
        // The entry must be added before the list is handed over to the manager.
        list->AddEntry(collada::Reporter::kGeneralEntry, "Collada", "", 0);
        manager->SetUserNotification(std::move(list));
        return Import("model.dae", document) << testing::PrintToString(Messages());
    }
    testing::AssertionResult Load(Text content) { return LoadDocument(Document(content)); }

    // Of the last document.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& [entry, detail] : manager->GetUserNotification()->GetOutputLog())
            messages.emplace_back(detail < 0 ? "(repeated)" : entry->details[detail].CStr());
        return messages;
    }

    void ExpectRefused(const std::vector<Refusal>& refusals) {
        for (const auto& [content, error] : refusals) {
            EXPECT_FALSE(Load(content)) << error;
            EXPECT_THAT(Messages(), testing::Contains("ERROR: " + error));
        }
    }

private:
    class SilentList : public KFbxNotificationList {
        void WriteOut() noexcept override {}
        void Close() noexcept override {}
        bool OnEnd() noexcept override { return true; }
    };
};

}  // namespace zntkit::test::dae
