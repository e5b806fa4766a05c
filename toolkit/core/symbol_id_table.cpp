#include "toolkit/core/symbol_id_table.h"

#include <mutex>

#include "platform/lasting_blocks.h"
#include "toolkit/core/lasting.h"
#include "toolkit/core/tree_map.h"

namespace zntkit {

int KSymbolIdTable::GetId(TextView first, TextView second) {
    static Lasting<std::mutex> mutex;
    static Lasting<KRedBlackTree<std::pair<KString, KString>, int>> ids;

    const std::lock_guard lock(*mutex);
    // Every pair keeps its id for the life of the process.
    const platform::LastingBlocks lasting;
    return ids->Insert({second, first}, ids->GetCount() + 1).first->second;
}

}  // namespace zntkit
