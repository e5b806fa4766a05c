// The tables below the readers that a file's names and numbers fill, each given keys aimed at the standard
// library's hash and a twin of random keys of the same lengths and count. The work of finding every key, the
// sum over the buckets of their sizes squared, stays near the twin's: the aimed keys would share one bucket
// and cost about as many times more as there are keys.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/colliding_keys.h"
#include "toolkit/core/renaming_strategy.h"
#include "toolkit/object/property/property_entry.h"
#include "toolkit/object/property/property_outline.h"
#include "toolkit/pointcache/cache_file_iff_io.h"
#include "toolkit/scene/document/document.h"

namespace zntkit {
namespace {

constexpr std::size_t kKeyCount = 2000;

enum class Keys { kAimed, kTwin };

template <class Table>
std::size_t WorkToFindEveryKey(const Table& table) {
    std::size_t work = 0;
    for (std::size_t bucket = 0; bucket < table.bucket_count(); ++bucket)
        work += table.bucket_size(bucket) * table.bucket_size(bucket);
    return work;
}

// Names that collide where the hashed text is the name alone, as each of these tables took it.
std::vector<std::string> Names(Keys keys) {
    return keys == Keys::kAimed ? test::CollidingNames(kKeyCount) : test::TwinNames(kKeyCount);
}

template <class Table, class Insert>
std::size_t FillWithNames(Keys keys, Table table, Insert insert) {
    const std::vector<std::string> names = Names(keys);
    for (const std::string& name : names)
        insert(table, name);
    return WorkToFindEveryKey(table);
}

// A file's times or ids: multiples of the table's count of buckets, which the standard hash, the number
// itself, puts into one; or as many drawn at random.
template <class Table>
std::size_t FillWithNumbers(Keys keys) {
    Table table;
    table.reserve(kKeyCount);
    const auto buckets = static_cast<typename Table::key_type>(table.bucket_count());
    std::mt19937 random(kKeyCount);
    for (std::size_t i = 1; table.size() < kKeyCount; ++i) {
        const auto key = keys == Keys::kAimed ? static_cast<typename Table::key_type>(i) * buckets
                                              : static_cast<typename Table::key_type>(random() >> 2);
        table.try_emplace(key);
    }
    return WorkToFindEveryKey(table);
}

struct TableRow {
    const char* table;
    std::size_t (*work)(Keys keys);
};

const TableRow kTableRows[] = {
    {"a property page's children by parent and name",
     [](Keys keys) {
         return FillWithNames(keys, PropertyOutline::NameTable(), [](auto& table, const std::string& name) {
             table.emplace(PropertyOutline::NameKey(1, name), 0);
         });
     }},
    {"the names that renaming has met",
     [](Keys keys) {
         return FillWithNames(
             keys, UsedNames::Table(&KHookResource()),
             [](auto& table, const std::string& name) { table.try_emplace(KString(name), 0); });
     }},
    {"the first spelling of each name whatever its case",
     [](Keys keys) {
         return FillWithNames(keys, KFbxRenamingStrategy::SpellingTable(),
                              [](auto& table, const std::string& name) { table.try_emplace(name, name); });
     }},
    {"a document's take descriptions by name",
     [](Keys keys) {
         return FillWithNames(keys, KFbxDocument::TakeInfoTable(), [](auto& table, const std::string& name) {
             table.try_emplace(KString(name), nullptr);
         });
     }},
    {"an enum property's items",
     [](Keys keys) {
         return FillWithNames(keys, EnumList::Texts(),
                              [](auto& table, const std::string& name) { table.emplace(name); });
     }},
    {"a point cache's blocks by time", FillWithNumbers<awCacheFileIffIO::BlockOffsets>},
};

TEST(KeyedTables, AimedKeysCostNoMoreThanTwiceTheirRandomTwins) {
    for (const TableRow& row : kTableRows) {
        const std::size_t aimed = row.work(Keys::kAimed);
        const std::size_t twin = row.work(Keys::kTwin);
        EXPECT_GE(twin, kKeyCount) << row.table;
        EXPECT_LE(aimed, 2 * twin) << row.table << ": " << aimed << " against " << twin;
    }
}

}  // namespace
}  // namespace zntkit
