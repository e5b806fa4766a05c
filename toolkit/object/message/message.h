#pragma once

#include <map>
#include <memory>

#include "toolkit/core/string.h"

namespace zntkit {

class KFbxLocalizationProvider;

// Named text fields, one of which names the message's class.
class KFbxMessage {
public:
    static constexpr char kClassField[] = "KFbxMessageClass";

    explicit KFbxMessage(const char* class_name) { SetField(kClassField, class_name); }
    virtual ~KFbxMessage() = default;

    virtual const char* GetTypeName() const { return "KFbxMessage"; }

    // A field that exists keeps its value.
    void SetField(const char* name, const char* value) { fields_.try_emplace(name, value); }
    // False, with `value` untouched, when there is no such field.
    bool GetField(TextView name, KString& value) const;

private:
    std::map<KString, KString> fields_;
};

// A message for a log: a template whose "{name}" placeholders stand for other fields.
class KFbxLogMsg : public KFbxMessage {
public:
    static constexpr char kTemplateField[] = "KFbxLogMsgRawMessage";
    static constexpr char kIdField[] = "KFbxLogMsgID";

    using KFbxMessage::KFbxMessage;
    static std::unique_ptr<KFbxLogMsg> CreateError(const char* text_template, const char* id);

    const char* GetTypeName() const override { return "KFbxLogMsg"; }
    // False without a template, which leaves the buffer alone, and when the text had to be cut to fit.
    bool FormatMessage(char* buffer, int size, KFbxLocalizationProvider* localization = nullptr) const;
    // That of the message's class; "LOG" for a class that isn't registered.
    KString GetCategory() const;
};

// The process-wide categories of log message classes. Safe on any thread.
class KFbxLogMsgRegistry {
public:
    // Replaces the category of a class that has one.
    static void Register(const char* class_name, const char* category);
    static void Unregister(const char* class_name) noexcept;
    // Empty for a class that isn't registered.
    static KString FindCategory(const char* class_name);

    // For the first manager and the last.
    static void RegisterBuiltInClasses();
    static void UnregisterBuiltInClasses() noexcept;
};

}  // namespace zntkit
