#pragma once

#include <forward_list>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/animation/take_node.h"
#include "toolkit/core/keyed_hash.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/time.h"
#include "toolkit/object/object.h"

namespace zntkit {

class KError;
struct KFCurveEvent;

inline constexpr char kDefaultTakeName[] = "Default";

// The base of every animatable object: its takes, of which one is current. Take 0 is the default take, whose
// curves hold the values that the object has without animation. Setting a property sets the default value of
// its curves in that take and in the current one; setting that of a default-take curve sets the property.
//
// An object that is never animated allocates nothing for any of this.
class KFbxTakeNodeContainer : public KFbxObject {
    ZNT_OBJECT(KFbxTakeNodeContainer)

    // Ties the default value of a curve to a property, or to one of its components.
    struct PropertyLink {
        KFbxPropertyHandle property;
        int component;
        KFCurve* curve;
        KFbxTakeNodeContainer* container;
    };

    // Copies the names, the takes and which one is current; neither property values nor links.
    void Copy(const KFbxTakeNodeContainer& other);

    // Takes. What fails answers null or false and reports to the error object.

    int GetTakeNodeCount() const { return default_take_deferred_ ? 1 : static_cast<int>(Takes().size()); }
    KFbxTakeNode* GetTakeNode(int index);
    const char* GetTakeNodeName(int index) const;
    KFbxTakeNode* GetDefaultTakeNode() { return GetTakeNode(0); }
    KFbxTakeNode* GetCurrentTakeNode() { return GetTakeNode(current_take_); }
    const char* GetCurrentTakeNodeName() const { return GetTakeNodeName(current_take_); }
    // On failure the default take becomes current.
    virtual bool SetCurrentTakeNode(const char* name);
    virtual bool SetCurrentTakeNode(int index);
    // The new take starts as a copy of the default take, and doesn't become current.
    KFbxTakeNode* CreateTakeNode(const char* name);
    // Makes take 0 current even when the default take exists already.
    KFbxTakeNode* AddDefaultTakeNode();
    bool RemoveTakeNode(int index);
    // Widens the two times to hold the keys of the current take. False, leaving them, when it has none.
    virtual bool GetAnimationInterval(KTime& start, KTime& stop);

    // The channels of properties.

    // In this object's current take, whatever the scene's is; null when there is none. Cheap enough for every
    // frame.
    KFCurveNode* FindCurrentPropertyChannel(const KFbxPropertyHandle& property) const;
    // Does nothing for a property that isn't animatable.
    void CreatePropertyChannel(const KFbxPropertyHandle& property, KFbxTakeNode* take);
    void CreatePropertyChannelInTakes(const KFbxPropertyHandle& property, const char* take_name);
    // Makes the property's value the default of the channel's curves, adding the components and curves it
    // lacks.
    static void SetDefaultsFromProperty(KFCurveNode& channel, const KFbxPropertyHandle& property);
    void ApplyPropertyValueToTake(const KFbxPropertyHandle& property, KFbxTakeNode* take) override;

    // The link ends with the curve. Null for an invalid property or a null curve.
    const PropertyLink* LinkCurveToProperty(const KFbxPropertyHandle& property, int component,
                                            KFCurve* curve);
    void UnlinkCurve(const PropertyLink* link);
    void UnlinkAllCurves();

    KFbxTakeNodeContainer* GetTakeNodeContainer() override { return this; }
    bool PropertyNotify(PropertyEvent event, const KFbxPropertyHandle& property) override;
    void PropertyRemoved(const KFbxPropertyHandle& property) override;
    KFCurveNode* FindPropertyCurveNode(const KFbxPropertyHandle& property, const char* take_name) override;
    KFCurveNode* CreatePropertyCurveNode(const KFbxPropertyHandle& property, const char* take_name) override;
    KFCurve* FindPropertyCurve(const KFbxPropertyHandle& property, const char* channel,
                               const char* take_name) override;

protected:
    // Where failures are reported, with code 0; a class that has an error object names it in its Construct.
    void SetErrorObject(KError* error) { take_error_ = error; }

    // Adds the default take.
    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;
    std::vector<double> EvaluatePropertyChannels(const KFbxPropertyHandle& property, KTime time) override;

private:
    static constexpr int kNoTake = -1;

    using TakeList = std::vector<std::unique_ptr<KFbxTakeNode>>;

    // The takes and the curves linked to properties, which only an animated object has. Most objects never
    // are, so this is made with the first take or link.
    struct Animation {
        TakeList takes;
        // The index of each take by its name, which a take keeps for life.
        using Indices = HookMap<std::string_view, int, KeyedTextHash, std::equal_to<>>;
        Indices indices;
        std::forward_list<PropertyLink> links;
    };

    static void OnLinkedCurveChanged(KFCurve* curve, KFCurveEvent* event, void* link);
    void ReportTakeError(const char* text) const;
    int FindTakeIndex(const char* name) const;
    // Null for a take that doesn't exist or is still deferred.
    KFbxTakeNode* PeekTake(int index) const;
    KFCurveNode* PeekRoot(int index) const;
    void MakeDeferredTake();
    // Appends the take and indexes its name; changes nothing when it throws.
    void AppendTake(std::unique_ptr<KFbxTakeNode> take);
    std::span<const std::unique_ptr<KFbxTakeNode>> Takes() const {
        return animation_ ? std::span(animation_->takes) : std::span<const std::unique_ptr<KFbxTakeNode>>();
    }
    Animation& EditAnimation() {
        if (!animation_) animation_ = std::make_unique<Animation>();
        return *animation_;
    }

    std::unique_ptr<Animation> animation_;  // null until the first take or link
    KError* take_error_ = nullptr;
    int current_take_ = kNoTake;
    // The default take counts as the only one, but is made only when it is first asked for.
    bool default_take_deferred_ = false;
};

}  // namespace zntkit
