#include "tests/support/cached_model.h"

#include "tests/support/fbx6_fields.h"

namespace zntkit::test {

std::string CachedModel(const std::string& cache_name) {
    using namespace fbx6;
    const Block objects{
        Model("Flag", "Mesh",
              {{"Vertices", Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0})}, {"PolygonVertexIndex", Ints({0, 1, -3})}}),
        {"Deformer", "Deformer::Wind", "VertexCacheDeformer",
         Block{Properties({Property("ChannelName", "KString", "", kCachedChannel)})}},
        {"Cache", "Cache::Wind", "",
         Block{Properties({Property("CacheFileName", "KString", "", cache_name)})}},
    };
    const Block connections{Connect("Model::Flag"), Connect("Deformer::Wind", "Model::Flag"),
                            Connect("Cache::Wind", "Deformer::Wind")};
    return BuildFbx(
        Scene(objects, connections, {{"Takes", Block{{"Current", "Gust"}, Take("Gust", 0.25, {})}}}),
        {.encoding = FbxEncoding::kAscii});
}

}  // namespace zntkit::test
