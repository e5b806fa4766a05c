#pragma once

#include <cstdint>

#include "toolkit/object/class_id.h"
#include "toolkit/object/connection/connection_point_filter.h"
#include "toolkit/object/property/property_handle.h"

namespace zntkit {

// Decides which connections of a property count. A query made by Create is reference counted. One on the
// stack costs no allocation: a point that keeps its filter gets a counted copy.
class KFbxQuery {
public:
    KFbxQuery() = default;
    KFbxQuery(const KFbxQuery&) = delete;
    KFbxQuery& operator=(const KFbxQuery&) = delete;
    virtual ~KFbxQuery() = default;

    // Tells the kinds of query apart.
    virtual std::uint32_t GetUniqueId() const { return 340976176; }
    virtual bool IsValid(const KFbxPropertyHandle& /*property*/) const { return true; }
    virtual bool IsValidConnection(const KFbxPropertyHandle& property, ConnectionType /*type*/) const {
        return IsValid(property);
    }
    virtual bool IsEqual(const KFbxQuery& /*other*/) const { return false; }

    // What the connection operations of a property take.
    KFbxConnectionPointFilter* GetFilter() { return &filter_; }
    // Releases a counted query; the last release deletes it.
    void Unref();

protected:
    // A new query of the same meaning.
    virtual KFbxQuery* Copy() const { return new KFbxQuery; }
    template <class Query>
    static Query* Counted(Query* query) {
        if (query) query->reference_count_ = 1;
        return query;
    }

private:
    class KFbxInternalFilter final : public KFbxConnectionPointFilter {
    public:
        explicit KFbxInternalFilter(KFbxQuery& query) : query_(query) {}

        KFbxConnectionPointFilter* Ref() override;
        void Unref() override { query_.Unref(); }
        std::uint32_t GetUniqueId() const override { return query_.GetUniqueId(); }
        bool IsValid(const KFbxConnectionPoint& point) const override;
        bool IsValidConnection(const KFbxConnectionPoint& point, ConnectionType type) const override;
        bool IsEqual(const KFbxConnectionPointFilter& other) const override;

    private:
        KFbxQuery& query_;
    };

    KFbxInternalFilter filter_{*this};
    int reference_count_ = 0;  // stays 0 on the stack
};

// Selects the objects of a class and of the classes registered below it.
class KFbxQueryClassId final : public KFbxQuery {
public:
    explicit KFbxQueryClassId(KFbxClassId class_id) : class_id_(class_id) {}
    // Null when memory is exhausted.
    static KFbxQueryClassId* Create(KFbxClassId class_id);

    std::uint32_t GetUniqueId() const override { return 341256069; }
    bool IsValid(const KFbxPropertyHandle& property) const override;
    bool IsEqual(const KFbxQuery& other) const override;

private:
    KFbxQuery* Copy() const override { return new KFbxQueryClassId(class_id_); }

    KFbxClassId class_id_;
};

// Selects the properties that don't stand for an object.
class KFbxQueryProperty final : public KFbxQuery {
public:
    // Null when memory is exhausted.
    static KFbxQueryProperty* Create();

    std::uint32_t GetUniqueId() const override { return 154436099; }
    bool IsValid(const KFbxPropertyHandle& property) const override { return !property.IsRoot(); }
    bool IsEqual(const KFbxQuery& /*other*/) const override { return true; }

private:
    KFbxQuery* Copy() const override { return new KFbxQueryProperty; }
};

}  // namespace zntkit
