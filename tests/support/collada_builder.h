// The text of Collada documents, put together from the parts that a test is about.
#pragma once

#include <string>

namespace zntkit::test::dae {

using Text = const std::string&;

inline std::string Element(Text name, Text content, Text attributes = "") {
    return "<" + name + " " + attributes + ">" + content + "</" + name + ">";
}

inline std::string Source(Text id, Text values, int count, int stride = 1, Text array = "float_array") {
    const std::string accessor = Element(
        "accessor", "", "count='" + std::to_string(count) + "' stride='" + std::to_string(stride) + "'");
    return Element("source", Element(array, values) + Element("technique_common", accessor),
                   "id='" + id + "'");
}

inline std::string Names(Text id, Text names, int count) {
    return Source(id, names, count, 1, "Name_array");
}

inline std::string Input(Text semantic, Text source, int offset = 0, Text more = "") {
    return "<input semantic='" + semantic + "' source='#" + source + "' offset='" + std::to_string(offset) +
           "' " + more + "/>";
}

// "triangles", "polylist" or "polygons", whose control points are at offset 0.
inline std::string Primitive(Text kind, Text content, Text symbol = "") {
    return Element(kind, Input("VERTEX", "vertices") + content,
                   symbol.empty() ? "" : "material='" + symbol + "'");
}

inline std::string Triangle(Text symbol = "") {
    return Primitive("triangles", "<p>0 1 2</p>", symbol);
}

inline const std::string kSquarePoints = Source("points", "0 0 0  1 0 0  1 1 0  0 1 0", 4, 3);

inline std::string Geometry(Text id, Text content = Triangle(), Text points = kSquarePoints,
                            Text vertex_inputs = "") {
    const std::string vertices =
        Element("vertices", Input("POSITION", "points") + vertex_inputs, "id='vertices'");
    return Element("library_geometries",
                   Element("geometry", Element("mesh", points + vertices + content), "id='" + id + "'"));
}

inline std::string Effect(Text id, Text model, Text parameters) {
    return Element("effect", Element("profile_COMMON", Element("technique", Element(model, parameters))),
                   "id='" + id + "'");
}

inline std::string Color(Text parameter, Text rgba, Text attributes = "") {
    return Element(parameter, Element("color", rgba), attributes);
}

inline std::string Material(Text id, Text effect) {
    return Element("material", "<instance_effect url='#" + effect + "'/>", "id='" + id + "'");
}

inline std::string Shading(Text effects, Text materials, Text images = "") {
    return Element("library_materials", materials) + Element("library_effects", effects) +
           Element("library_images", images);
}

inline std::string Camera(Text id, Text parameters, Text more_optics = "") {
    const std::string optics = Element("technique_common", Element("perspective", parameters)) + more_optics;
    return Element("library_cameras", Element("camera", Element("optics", optics), "id='" + id + "'"));
}

inline std::string Light(Text id, Text type, Text parameters, Text more = "") {
    return Element(
        "library_lights",
        Element("light", Element("technique_common", Element(type, parameters)) + more, "id='" + id + "'"));
}

inline std::string Bind(Text symbol, Text material) {
    return "<instance_material symbol='" + symbol + "' target='#" + material + "'/>";
}

// `kind` is "geometry", "controller", "camera" or "light".
inline std::string Instance(Text kind, Text id, Text bindings = "") {
    return Element("instance_" + kind,
                   bindings.empty() ? "" : Element("bind_material", Element("technique_common", bindings)),
                   "url='#" + id + "'");
}

inline std::string Node(Text id, Text content = "", Text attributes = "") {
    return Element("node", content, "id='" + id + "' " + attributes);
}

// A visual scene, and the "scene" element that shows it.
inline std::string Scene(Text nodes) {
    return Element("library_visual_scenes", Element("visual_scene", nodes, "id='main'")) +
           "<scene><instance_visual_scene url='#main'/></scene>";
}

// One channel, whose keys are the sources "times" and "values".
inline std::string Animation(Text target, Text sources, Text more_inputs = "") {
    const std::string sampler =
        Element("sampler", Input("INPUT", "times") + Input("OUTPUT", "values") + more_inputs, "id='sampler'");
    return Element(
        "library_animations",
        Element("animation", sources + sampler + "<channel source='#sampler' target='" + target + "'/>"));
}

inline std::string Document(Text content, Text asset = "", Text version = "1.4.1") {
    return Element("COLLADA", Element("asset", asset) + content,
                   "xmlns='http://www.collada.org/2005/11/COLLADASchema' version='" + version + "'");
}

}  // namespace zntkit::test::dae
