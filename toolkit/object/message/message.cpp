/*
 * Stores messages as named text fields, turns the template of a log message into its final text,
 * and keeps a process-wide table from message class to category. Formatting picks a template,
 * translated where possible, then replaces its placeholders with the message's own fields. A
 * message records its class but not its category, so GetCategory looks that up on each call and
 * follows later changes to the table. The table's functions take its mutex themselves.
 */
#include "toolkit/object/message/message.h"

#include <mutex>
#include <string>

#include "toolkit/core/lasting.h"
#include "toolkit/object/localization_provider.h"

namespace zntkit {
namespace {

constexpr char kDefaultCategory[] = "LOG";
constexpr char kErrorClass[] = "KFbxLogMsg:Error";

constexpr std::pair<const char*, const char*> kBuiltInCategories[] = {
    {"KFbxLogMsg", kDefaultCategory},    {"KFbxLogMsg:Debug", "DEBUG"},      {"KFbxLogMsg:Info", "INFO"},
    {"KFbxLogMsg:Warning", "WARNING"},   {"KFbxLogMsg:Fatal", "FATAL"},      {kErrorClass, "ERROR"},
    {"KFbxLogMsg:Progress", "PROGRESS"}, {"KFbxLogMsg:BeginOp", "BEGIN-OP"}, {"KFbxLogMsg:EndOp", "END-OP"},
    {"KFbxLogMsg:Journal", "JOURNAL"},
};

struct Categories {
    std::mutex mutex;
    // The transparent std::less<> lets find take a std::string_view, so a lookup builds no
    // std::string.
    std::map<std::string, KString, std::less<>> by_class;
};

Categories& GetCategories() {
    static Lasting<Categories> categories;
    return *categories;
}

const char* FindTranslation(KFbxLocalizationProvider* localization, const KString& key) {
    return localization && !key.IsEmpty() ? localization->FindTranslation(key.CStr()) : nullptr;
}

KString Translate(KFbxLocalizationProvider* localization, const KString& text) {
    const char* translation = FindTranslation(localization, text);
    return translation ? KString(translation) : text;
}

// Each pass removes at least one character, so the loop ends. With a field "name" holding "cube",
// "{name}" becomes "cube", an unknown "{other}" stays as written, and "\{name}" comes out as
// "{name}". Inserted values aren't scanned again, so braces in them stay.
std::string FillPlaceholders(std::string_view rest, const KFbxMessage& message,
                             KFbxLocalizationProvider* localization) {
    std::string text;
    while (!rest.empty()) {
        const std::size_t close = rest.starts_with('{') ? rest.find('}') : std::string_view::npos;
        // Plain characters land here, and so does a "{" that no "}" follows, which is copied as it
        // is.
        if (close == std::string_view::npos) {
            if (rest.starts_with("\\{")) rest.remove_prefix(1);
            text += rest.front();
            rest.remove_prefix(1);
            continue;
        }
        if (KString value; message.GetField(rest.substr(1, close - 1), value)) {
            text += Translate(localization, value).View();
        } else {
            text += rest.substr(0, close + 1);
        }
        rest.remove_prefix(close + 1);
    }
    return text;
}

}  // namespace

bool KFbxMessage::GetField(TextView name, KString& value) const {
    const auto found = fields_.find(KString(name));
    if (found == fields_.end()) return false;
    value = found->second;
    return true;
}

std::unique_ptr<KFbxLogMsg> KFbxLogMsg::CreateError(const char* text_template, const char* id) {
    auto message = std::make_unique<KFbxLogMsg>(kErrorClass);
    message->SetField(kTemplateField, text_template);
    message->SetField(kIdField, id);
    return message;
}

bool KFbxLogMsg::FormatMessage(char* buffer, int size, KFbxLocalizationProvider* localization) const {
    KString text_template;
    GetField(kTemplateField, text_template);
    if (!buffer || size < 1 || text_template.IsEmpty()) return false;

    KString id;
    GetField(kIdField, id);
    // A translation found under the id wins over one found under the template's text; without
    // either, the template is used as it stands.
    const char* by_id = FindTranslation(localization, id);
    const std::string text = FillPlaceholders(by_id ? KString(by_id) : Translate(localization, text_template),
                                              *this, localization);

    // One byte is kept for the terminator, which copy doesn't write. With size 5, "Hello!" becomes
    // "Hell" plus the terminator, and the answer is false because 4 isn't 6.
    const std::size_t length = text.copy(buffer, static_cast<std::size_t>(size) - 1);
    buffer[length] = '\0';
    return length == text.size();
}

KString KFbxLogMsg::GetCategory() const {
    KString class_name;
    GetField(kClassField, class_name);
    const KString category = KFbxLogMsgRegistry::FindCategory(class_name.CStr());
    // A class registered with an empty category ends up here too.
    return category.IsEmpty() ? kDefaultCategory : category;
}

void KFbxLogMsgRegistry::Register(const char* class_name, const char* category) {
    Categories& categories = GetCategories();
    const std::lock_guard lock(categories.mutex);
    categories.by_class[std::string(TextView(class_name))] = category;
}

void KFbxLogMsgRegistry::Unregister(const char* class_name) noexcept {
    Categories& categories = GetCategories();
    const std::lock_guard lock(categories.mutex);
    const auto found = categories.by_class.find(std::string_view(TextView(class_name)));
    if (found != categories.by_class.end()) categories.by_class.erase(found);
}

// Answers by value, so the caller keeps no reference into the table once the lock is released.
KString KFbxLogMsgRegistry::FindCategory(const char* class_name) {
    Categories& categories = GetCategories();
    const std::lock_guard lock(categories.mutex);
    const auto found = categories.by_class.find(std::string_view(TextView(class_name)));
    return found != categories.by_class.end() ? found->second : KString();
}

// The lock is taken anew for each class, so another thread can see the table partly filled.
void KFbxLogMsgRegistry::RegisterBuiltInClasses() {
    for (const auto& [class_name, category] : kBuiltInCategories) {
        Register(class_name, category);
    }
}

void KFbxLogMsgRegistry::UnregisterBuiltInClasses() noexcept {
    for (const auto& [class_name, category] : kBuiltInCategories) {
        Unregister(class_name);
    }
}

}  // namespace zntkit
