/*
 * Writes messages to the user notification list of the manager, which is asked for anew on each
 * call and may be absent.
 */
#include "toolkit/readers/collada/reporter.h"

#include "toolkit/object/manager.h"
#include "toolkit/object/message/notification_list.h"

namespace zntkit::collada {
namespace {

constexpr int kMissingMaterialLevel = 2;

}  // namespace

void Reporter::AddMissingMaterial(std::string_view symbol, std::string_view node_name) {
    KFbxNotificationList* list = manager_.GetUserNotification();
    if (!list) return;
    // Unlike the general entry, this one is added here, ahead of the detail that names the symbol
    // and the node.
    list->AddEntry(kMissingMaterialEntry, "Missing material/texture",
                   "The plug-in has detected the following problems while reading or writing the file: ",
                   kMissingMaterialLevel);
    list->AddDetail(kMissingMaterialEntry,
                    Join("Material named ", symbol, " not found for node ", node_name));
}

void Reporter::Add(const KString& text) {
    if (KFbxNotificationList* list = manager_.GetUserNotification()) list->AddDetail(kGeneralEntry, text);
}

}  // namespace zntkit::collada
