// The indices by which a channel tree is searched by name and data type. Each answers what the plain search
// would: the first child, or the first node depth first. A node's index describes its children and the tree
// below it. A child appended at the end of that tree extends it, and any other change of the tree drops it.
// Renaming a record that nodes share, perhaps in other trees, makes every index stale. A dropped index waits
// for as many plain searches as a new one, so that changes between searches cost no more than without it.
#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/animation/curve_node.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

namespace zntkit {
namespace {

// Searches before a node is worth an index: most nodes have three children and are searched a few times.
constexpr int kPlainSearches = 32;

std::atomic<std::uint64_t> name_generation{0};

std::uint64_t CurrentGeneration() {
    return name_generation.load(std::memory_order_relaxed);
}

template <class Value>
using NameMap = HookMap<std::string, Value, KeyedTextHash, std::equal_to<>>;

template <class Map, class Key>
auto Lookup(const Map& map, const Key& key) -> const typename Map::mapped_type* {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

template <class Predicate>
int FindChildIndex(std::span<const std::unique_ptr<KFCurveNode>> children, const Predicate& matches) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (matches(*children[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Building or extending an index may fail for want of memory. The search then goes the plain way, and an
// index that can't be kept up is dropped, so that the tree changes whatever happens.
struct KFCurveNode::Index {
    // A node of the tree and its place in depth-first order.
    struct Placed {
        KFCurveNode* node;
        std::size_t rank;
    };

    // Positions of the first child with each name, data type, and both.
    struct Children {
        NameMap<int> by_name;
        std::unordered_map<const KDataType*, int> by_type;
        // Few data types share a name.
        NameMap<std::vector<std::pair<const KDataType*, int>>> by_name_and_type;
        int count = 0;

        void Add(const KFCurveNode& child) {
            by_name.try_emplace(child.GetName(), count);
            by_type.try_emplace(child.GetDataType(), count);
            auto& types = by_name_and_type[child.GetName()];
            if (FindPosition(types, child.GetDataType()) < 0) types.emplace_back(child.GetDataType(), count);
            ++count;
        }

        static int FindPosition(std::span<const std::pair<const KDataType*, int>> types,
                                const KDataType* type) {
            for (const auto& [known, position] : types) {
                if (known == type) return position;
            }
            return -1;
        }
    };

    struct Tree {
        NameMap<Placed> by_name;
        NameMap<Placed> untyped_by_name;
        std::unordered_map<const KDataType*, Placed> by_type;
        std::size_t count = 0;

        // The node and those below it, depth first, on a stack of its own.
        void Add(KFCurveNode& top) {
            std::vector<KFCurveNode*> pending{&top};
            while (!pending.empty()) {
                KFCurveNode* node = pending.back();
                pending.pop_back();
                const Placed placed{node, count++};
                by_name.try_emplace(node->GetName(), placed);
                if (const KDataType* type = node->GetDataType()) {
                    by_type.try_emplace(type, placed);
                } else {
                    untyped_by_name.try_emplace(node->GetName(), placed);
                }
                for (auto child = node->children_.rbegin(); child != node->children_.rend(); ++child)
                    pending.push_back(child->get());
            }
        }
    };

    const Children& ChildrenOf(const KFCurveNode& node) { return BuildOnce(children, node); }
    const Tree& TreeOf(const KFCurveNode& node) { return BuildOnce(tree, node); }

    // Made from the node's children when first asked for.
    template <class Part>
    static const Part& BuildOnce(std::optional<Part>& part, const KFCurveNode& node) {
        if (!part) {
            Part built;
            for (const auto& child : node.children_)
                built.Add(*child);
            part = std::move(built);
        }
        return *part;
    }

    std::uint64_t generation = CurrentGeneration();
    std::optional<Children> children;
    std::optional<Tree> tree;
};

void KFCurveNode::IndexDeleter::operator()(Index* index) const {
    delete index;
}

void KFCurveNode::NoteRenamed() {
    if (names_.use_count() > 1) {
        name_generation.fetch_add(1, std::memory_order_relaxed);
    } else if (holder_) {
        holder_->NoteChildrenChanged();
    }
}

void KFCurveNode::DropIndex() const {
    index_.reset();
    searches_ = 0;
}

KFCurveNode::Index* KFCurveNode::UseIndex() const {
    if (index_ && index_->generation != CurrentGeneration()) DropIndex();
    if (!index_ && searches_ < kPlainSearches) {
        ++searches_;
        return nullptr;
    }
    if (!index_) index_.reset(new (std::nothrow) Index);
    return index_.get();
}

void KFCurveNode::NoteChildAdded(KFCurveNode& child) {
    bool at_end = true;
    for (const KFCurveNode *below = nullptr, *node = this; node; below = node, node = node->holder_) {
        if (below && node->children_.back().get() != below) at_end = false;
        Index* index = node->index_.get();
        if (!index) continue;
        if (!at_end) {
            node->DropIndex();
            continue;
        }
        try {
            if (node == this && index->children) index->children->Add(child);
            if (index->tree) index->tree->Add(child);
        } catch (const std::bad_alloc&) {
            node->DropIndex();
        }
    }
}

void KFCurveNode::NoteChildrenChanged() {
    for (const KFCurveNode* node = this; node; node = node->holder_) {
        if (node->index_) node->DropIndex();
    }
}

// Each search answers the plain way until the node has an index, or when there is no memory for one.
template <class Part, class Indexed, class Plain>
auto KFCurveNode::SearchIndexed(const Part& part, const Indexed& indexed, const Plain& plain) const {
    if (Index* index = UseIndex()) {
        try {
            return indexed((index->*part)(*this));
        } catch (const std::bad_alloc&) {
        }
    }
    return plain();
}

int KFCurveNode::FindIndexByName(std::string_view name) const {
    return SearchIndexed(
        &Index::ChildrenOf,
        [&](const Index::Children& children) {
            const int* found = Lookup(children.by_name, name);
            return found ? *found : -1;
        },
        [&] {
            return FindChildIndex(children_, [&](const KFCurveNode& child) { return child.HasName(name); });
        });
}

KFCurveNode* KFCurveNode::FindChildByDataType(const KDataType* type) const {
    return Get(SearchIndexed(
        &Index::ChildrenOf,
        [&](const Index::Children& children) {
            const int* found = Lookup(children.by_type, type);
            return found ? *found : -1;
        },
        [&] {
            return FindChildIndex(children_,
                                  [&](const KFCurveNode& child) { return child.GetDataType() == type; });
        }));
}

KFCurveNode* KFCurveNode::FindChild(std::string_view name, const KDataType* type) const {
    return Get(SearchIndexed(
        &Index::ChildrenOf,
        [&](const Index::Children& children) {
            const auto* types = Lookup(children.by_name_and_type, name);
            return types ? Index::Children::FindPosition(*types, type) : -1;
        },
        [&] {
            return FindChildIndex(children_, [&](const KFCurveNode& child) {
                return child.HasName(name) && child.GetDataType() == type;
            });
        }));
}

KFCurveNode* KFCurveNode::FindDescendantByName(std::string_view name) const {
    return SearchIndexed(
        &Index::TreeOf,
        [&](const Index::Tree& tree) {
            const Index::Placed* found = Lookup(tree.by_name, name);
            return found ? found->node : nullptr;
        },
        [&] { return FindDescendant([&](const KFCurveNode& node) { return node.HasName(name); }); });
}

KFCurveNode* KFCurveNode::FindDescendantByDataType(const KDataType* type,
                                                   std::string_view untyped_name) const {
    return SearchIndexed(
        &Index::TreeOf,
        [&](const Index::Tree& tree) -> KFCurveNode* {
            const Index::Placed* typed = type ? Lookup(tree.by_type, type) : nullptr;
            const Index::Placed* untyped = Lookup(tree.untyped_by_name, untyped_name);
            if (typed && untyped) return (typed->rank < untyped->rank ? typed : untyped)->node;
            return typed ? typed->node : untyped ? untyped->node : nullptr;
        },
        [&] {
            return FindDescendant([&](const KFCurveNode& node) {
                const KDataType* own = node.GetDataType();
                return own ? own == type : node.HasName(untyped_name);
            });
        });
}

}  // namespace zntkit
