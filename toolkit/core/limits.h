#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>

// What a file may ask of the library. Each limit lies far above what real scenes need and far below what
// would exhaust the host's stack or memory.
namespace zntkit::limits {

// Levels of blocks, chunks or elements that are read by recursion.
inline constexpr int kMaxNestingDepth = 256;

// Attributes and namespace declarations of one XML element. libxml2 takes time quadratic in their number.
inline constexpr int kMaxXmlAttributes = 256;

// XML namespace declarations in scope, summed over an element and all the elements that hold it. libxml2
// searches them for the prefix of every prefixed name, from the innermost out, at about 6 ns a declaration.
// Real documents declare a few, at their root. At the limit, with each name taking the outermost prefix, a
// document of nothing but empty prefixed elements takes about twelve times as long as with one declaration
// (1.4 s against 0.12 s for 6 MB), and one of elements of 255 prefixed attributes three and a half times.
inline constexpr int kMaxXmlNamespacesInScope = 256;

// Distinct strings that libxml2 keeps in the dictionary of one XML document: every element, attribute,
// prefix, namespace, declaration, target and reference name, and the values of up to three bytes and the
// blank texts beside them. Its table stops growing at a few thousand chains, each of which then grows with
// every new string, so that the time goes with the square of their number: 300,000 distinct names of any
// kind took 2.5 to 3.5 seconds in documents of 3 to 7 MB. Up to this many its chains stay as short as it
// keeps them while it grows; the largest document of the Collada conformance suite holds 187, and a large
// scene adds at most the thousand or so numbers of up to three digits.
inline constexpr int kMaxXmlNames = 8192;

// Groups inside one another in an IFF file, and the bytes of a text there whose size the file doesn't give.
inline constexpr int kMaxIffGroupDepth = 32;
inline constexpr std::size_t kMaxUnsizedIffTextLength = 4096;

// Samples or keys that are generated, rather than read, for one curve.
inline constexpr int kMaxSampleCount = 1 << 24;

// Samples that merging layers and time warps may generate for all the channels of an FBX file.
inline constexpr long long kMaxBakedFbxSamples = 1 << 25;

// Node transforms that are evaluated to sample all the text points of a scene; each sample keeps 64 bytes.
inline constexpr int kMaxTextPointEvaluations = 1 << 22;

// Bytes in the name of a material library that an OBJ file asks for.
inline constexpr std::size_t kMaxLibraryNameLength = 4096;

// Control points that a patch may claim beyond those that it lists.
inline constexpr int kMaxUnlistedPatchPoints = 256;

// Layers of one geometry.
inline constexpr int kMaxLayerCount = 1024;

// Control points of one patch, NURBS surface or NURBS curve, and the order of the latter two.
inline constexpr int kMaxGridControlPoints = 1 << 20;
inline constexpr int kMaxNurbsOrder = 1024;

// The work that cutting the polygons of one file ear by ear may do, all together, counted in corners tested:
// 64 for each byte of the file, but never less than 64 Mi, which takes a tenth of a second or so. A polygon
// of n corners, r of which bend back, takes about n times r, so ordinary polygons need a few for each byte
// that holds them; only huge ones, whose cost grows with the square of the bytes that they take, can spend
// it. What is left of the polygons then fans out from one corner, as a convex one does.
inline constexpr long long kClippingWorkPerFileByte = 64;
inline constexpr long long kMinClippingWork = 64LL << 20;

constexpr long long MaxClippingWork(long long file_bytes) {
    constexpr long long kLargestFile = std::numeric_limits<long long>::max() / kClippingWorkPerFileByte;
    return std::max(std::min(file_bytes, kLargestFile) * kClippingWorkPerFileByte, kMinClippingWork);
}

// What tessellating the surfaces of one scene may generate, shapes and skins included: about five million
// triangles.
inline constexpr int kMaxGeneratedGeometryBytes = 512 << 20;

// What a file may have repeated at no cost in bytes, by instances, references or shared keys, and what the
// records of a frame may repeat of one mesh: 1,024 bytes for each byte of the file, about what zlib can
// inflate one byte to, but never less than 64 MiB nor more than 2 GiB (about ten million triangles). A
// Collada document counts its instances, its further sets of one input and the keys that its channels share;
// an FBX file the points and normals that each shape takes from its base, the objects that are made from
// references, the layer elements that several layers name, the properties that templates add to each object
// of their class, and the images of thumbnails, which take a size that a template may give; a 3D Studio file
// the vertices and faces of instanced meshes.
inline constexpr long long kRepeatedBytesPerFileByte = 1024;
inline constexpr long long kMinRepeatedBytes = 64LL << 20;
inline constexpr long long kMaxRepeatedBytes = 2LL << 30;

constexpr long long MaxRepeatedBytes(long long file_bytes) {
    const long long bytes = std::min(file_bytes, kMaxRepeatedBytes) * kRepeatedBytesPerFileByte;
    return std::clamp(bytes, kMinRepeatedBytes, kMaxRepeatedBytes);
}

// What the compressed arrays of an FBX file may inflate to, all together: 64 bytes for each byte of the file,
// but never less than 16 MiB. Points, indices and coordinates compress 2 to 13 times, and even a flat grid
// whose normals, tangents, materials and smoothing are each one value for the whole mesh inflates to about
// 22 times its arrays. Only an array of one value, on its own, compresses a thousand times; the floor holds
// such arrays in small files.
inline constexpr long long kInflatedBytesPerFileByte = 64;
inline constexpr long long kMinInflatedBytes = 16LL << 20;

constexpr long long MaxInflatedBytes(long long file_bytes) {
    constexpr long long kLargestFile = std::numeric_limits<long long>::max() / kInflatedBytesPerFileByte;
    return std::max(std::min(file_bytes, kLargestFile) * kInflatedBytesPerFileByte, kMinInflatedBytes);
}

// What the images that an FBX file embeds as TIFF may take when they are decoded and written back
// uncompressed, all together: by the measure of the compressed arrays, since a compressed image is one such
// array.
constexpr long long MaxConvertedImageBytes(long long file_bytes) {
    return MaxInflatedBytes(file_bytes);
}

// Pixels of a thumbnail of custom size.
inline constexpr int kMaxThumbnailPixels = 2048 * 2048;

// Bytes of the pixels of one image: 16,384 by 16,384 in 8-bit RGBA.
inline constexpr std::size_t kMaxImageBytes = std::size_t{1} << 30;

// A shader file whose includes are followed stays below this size.
inline constexpr int kMaxShaderBytes = 5 << 20;

// The keys of cameras and lights of a 3D Studio file that share a name.
inline constexpr std::size_t kMaxRepeated3dsKeys = std::size_t{1} << 20;

// One string and the items of one array stay below 2 GiB, so that an int can index their bytes.
inline constexpr std::size_t kMaxStringLength = 0x7FFF'FFFE;
inline constexpr std::size_t kMaxArrayBytes = 0x7FFF'FFF0;

// Bytes of one line of an OBJ or MTL file, and of one statement continued over several, which are held whole
// as one string.
inline constexpr std::size_t kMaxLineLength = kMaxStringLength;

// A section of an FBX file is held in memory and addressed by 32-bit offsets.
inline constexpr long long kMaxFbxSectionBytes = 0xFFFF'FF00;

}  // namespace zntkit::limits
