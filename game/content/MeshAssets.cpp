/*
 * Turns the mesh descriptions in JSON into engine meshes and serves them by name. LoadAssets reads
 * the index and passes each listed file to AddFile; ParseMeshFile checks it, and ParsePart expands
 * each described part into its row, turned and mirrored copies before the engine builds them into
 * one mesh. Content faults are collected and logged rather than ending the load, and a faulty mesh
 * is replaced by a pink box of the same name. Lookups go through Find, which may return null, or
 * Get, which supplies a box instead.
 */
#include "game/content/MeshAssets.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/render/MeshShapes.h"
#include "game/content/Assets.h"

namespace fairground {

namespace {

using engine::MeshPart;
using engine::MeshShape;
using engine::Vec3;
// Ordered, so a file's meshes come out in the order it describes them.
using json = nlohmann::ordered_json;

constexpr const char* kIndexFile = "meshes/index.json";
constexpr double kMaxSize = 100;  // metres: nothing in a park is larger

// A fault in one field; thrown inside the parser of one mesh and caught there.
struct FieldError {
  std::string field, what;
};

// Keys starting with an underscore are notes for the asset's author. They are skipped at file,
// mesh and part level, and among the mesh names.
bool IsComment(const std::string& key) { return !key.empty() && key.front() == '_'; }

// A stream prints 100 and 0.001 as written, where std::to_string would give 100.000000.
std::string Format(double d) {
  std::ostringstream out;
  out << d;
  return out.str();
}

// Anything that is not a number becomes NaN, so a wrong type and a value out of range fail the
// same test and share one message. Both limits are allowed values.
float Number(const json& v, const std::string& field, double lo, double hi) {
  const double d = v.is_number() ? v.get<double>() : std::nan("");
  if (!std::isfinite(d) || d < lo || d > hi) {
    std::string what = "needs a number from ";
    what.append(Format(lo)).append(" to ").append(Format(hi));
    throw FieldError{field, what};
  }
  return static_cast<float>(d);
}

Vec3 Triple(const json& v, const std::string& field, double lo, double hi) {
  if (!v.is_array() || v.size() != 3) throw FieldError{field, "needs 3 numbers"};
  return {Number(v[0], field, lo, hi), Number(v[1], field, lo, hi), Number(v[2], field, lo, hi)};
}

// The range is checked in long long before narrowing, so 5000000000 is refused instead of wrapping
// into an int. A value written as 4.0 is refused too, because JSON holds it as a float.
int Count(const json& v, const std::string& field, int lo, int hi) {
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
    std::string what = "needs a whole number from ";
    what.append(std::to_string(lo)).append(" to ").append(std::to_string(hi));
    throw FieldError{field, what};
  }
  return v.get<int>();
}

// Copies of a part: along a row, then round an axis of the mesh (upright unless told), then
// mirrored.
struct Copies {
  // Counts include the original, so 1 means no extra copies.
  int rowCount = 1;
  Vec3 rowStep;
  int around = 1;
  char axis = 'y';  // what "around" turns about
  bool mirrorX = false, mirrorZ = false;
};

// Appends one described part and its copies to `out`, or throws FieldError at the first fault. The
// copies multiply: a row of 2, 4 around and mirror "xz" give 2 x 4 x 4 = 32 parts.
void ParsePart(const json& p, const std::string& at, std::vector<MeshPart>& out) {
  if (!p.is_object()) throw FieldError{at, "needs an object"};
  MeshPart part;
  Copies copies;
  if (!p.contains("shape")) throw FieldError{at + ".shape", "is missing"};
  if (!p.contains("color")) throw FieldError{at + ".color", "is missing"};
  for (const auto& [key, v] : p.items()) {
    const std::string field = at + "." + key;
    if (IsComment(key)) continue;
    if (key == "shape") {
      auto shape = v.is_string() ? engine::MeshShapeFromName(v.get<std::string>()) : std::nullopt;
      if (!shape)
        throw FieldError{field, "needs one of box, sphere, dome, cylinder, cone, torus, wedge"};
      part.shape = *shape;
    } else if (key == "at") {
      part.position = Triple(v, field, -kMaxSize, kMaxSize);
    } else if (key == "size") {
      // The lower limit keeps each dimension above zero, so no part is flat or inside out.
      part.size = Triple(v, field, 0.001, kMaxSize);
    } else if (key == "rot") {
      part.rotation = Triple(v, field, -720, 720);
    } else if (key == "color") {
      const Vec3 c = Triple(v, field, 0, 1);
      part.color = {c.x, c.y, c.z, 1};
    } else if (key == "sides") {
      part.params.sides = Count(v, field, engine::ShapeParams::kMinSides, engine::ShapeParams::kMaxSides);
    } else if (key == "top") {
      part.params.top = Number(v, field, 0, 4);
    } else if (key == "tube") {
      part.params.tube = Number(v, field, 0.02, 0.5);
    } else if (key == "ridge") {
      part.params.ridge = Number(v, field, -0.5, 0.5);
    } else if (key == "around") {
      copies.around = Count(v, field, 1, 64);
    } else if (key == "axis") {
      const std::string a = v.is_string() ? v.get<std::string>() : "";
      if (a != "x" && a != "y" && a != "z") throw FieldError{field, "needs \"x\", \"y\" or \"z\""};
      copies.axis = a.front();
    } else if (key == "row") {
      if (!v.is_object() || !v.contains("count") || !v.contains("step"))
        throw FieldError{field, "needs {\"count\": N, \"step\": [x, y, z]}"};
      copies.rowCount = Count(v.at("count"), field + ".count", 1, 64);
      copies.rowStep = Triple(v.at("step"), field + ".step", -kMaxSize, kMaxSize);
    } else if (key == "mirror") {
      const std::string m = v.is_string() ? v.get<std::string>() : "";
      if (m != "x" && m != "z" && m != "xz") throw FieldError{field, "needs \"x\", \"z\" or \"xz\""};
      // "xz" sets both flags, which later also adds the copy mirrored in both directions.
      copies.mirrorX = m.find('x') != std::string::npos;
      copies.mirrorZ = m.find('z') != std::string::npos;
    } else {
      throw FieldError{field, "is not a field of a part"};
    }
  }
  // A shape's own setting on another shape is a slip worth naming.
  auto onlyFor = [&](const char* key, MeshShape shape, const char* shapes) {
    // This has to wait until the loop is done: keys come in file order, so "top" may be read
    // before "shape".
    if (p.contains(key) && part.shape != shape)
      throw FieldError{at + "." + key, std::string("is only for ") + shapes};
  };
  onlyFor("top", MeshShape::Cylinder, "cylinders");
  onlyFor("tube", MeshShape::Torus, "tori");
  onlyFor("ridge", MeshShape::Wedge, "wedges");
  // An axis beside an explicit "around" of 1 is refused as well, since nothing would turn.
  if (p.contains("axis") && copies.around == 1) throw FieldError{at + ".axis", "goes with \"around\""};

  for (int r = 0; r < copies.rowCount; ++r) {
    for (int a = 0; a < copies.around; ++a) {
      MeshPart c = part;
      // The row is laid out before the turn, so a row leading outwards becomes spokes: 3 steps
      // along x with 6 around y make 6 spokes of 3 parts.
      c.position = part.position + copies.rowStep * static_cast<float>(r);
      if (copies.around > 1) {
        // Dividing by the count leaves out the full circle, which would repeat the first copy: 4
        // around gives 0, 90, 180 and 270 degrees.
        const float angle = 360.0f * static_cast<float>(a) / static_cast<float>(copies.around);
        const engine::Quat turn = engine::Quat::Euler(copies.axis == 'x' ? angle : 0,
                                                      copies.axis == 'y' ? angle : 0,
                                                      copies.axis == 'z' ? angle : 0);
        // The turn is about the mesh's origin, so a part away from the axis travels round it.
        c.position = turn * c.position;
        // The turn stands on the left so that it applies after the part's own rotation. The result
        // goes back to Euler angles because that is how a MeshPart holds its rotation.
        c.rotation = (turn * engine::Quat::Euler(c.rotation)).EulerAngles();
      }
      out.push_back(c);
      // Mirrored copies face the other way: the shape is flipped, and so is its turn.
      auto mirrored = [&](bool x, bool z) {
        MeshPart m = c;
        if (x) m.position.x = -m.position.x;
        if (z) m.position.z = -m.position.z;
        if (z) m.params.ridge = -m.params.ridge;  // a lean-to leans the other way
        const engine::Quat q = engine::Quat::Euler(c.rotation);
        // Reflecting a rotation in a plane keeps the axis component along the plane's normal
        // and negates the others.
        engine::Quat r = q;
        // With x mirrored, a turn of 30 degrees about y becomes -30, while a turn about x is
        // unchanged.
        if (x) r = {r.x, -r.y, -r.z, r.w};
        if (z) r = {-r.x, -r.y, r.z, r.w};
        m.rotation = r.EulerAngles();
        out.push_back(m);
      };
      if (copies.mirrorX) mirrored(true, false);
      if (copies.mirrorZ) mirrored(false, true);
      // A part at (2, 0, 3) now stands at (-2, 0, 3), (2, 0, -3) and (-2, 0, -3) too. Of its
      // rotation, the two reflections together keep the y component and negate x and z.
      if (copies.mirrorX && copies.mirrorZ) mirrored(true, true);
    }
  }
}

}  // namespace

// The box carries the name that was asked for, so it can be stored and found just like the real
// mesh.
std::shared_ptr<const engine::Mesh> FallbackMesh(const std::string& name) {
  MeshPart box;
  box.position = {0, 1, 0};
  box.size = {2, 2, 2};
  box.color = {0.85f, 0.4f, 0.75f, 1};  // an unmistakable pink: something is missing
  auto mesh = engine::BuildPartsMesh(name, {box});
  return std::make_shared<const engine::Mesh>(std::move(*mesh));
}

// Faults have three reaches. Invalid JSON or a missing mesh list yields errors and no meshes; an
// unknown key at the top is reported but reading goes on; a fault inside one mesh costs only that
// mesh, which becomes a fallback box.
MeshFileResult ParseMeshFile(std::string_view text, const std::string& file) {
  MeshFileResult result;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    result.errors.push_back(file + ": not valid JSON (at byte " + std::to_string(e.byte) + ")");
    return result;
  }
  if (!doc.is_object() || !doc.contains("meshes") || !doc.at("meshes").is_object() ||
      doc.at("meshes").empty()) {
    result.errors.push_back(file + ": meshes: needs an object of named meshes");
    return result;
  }
  for (const auto& [key, v] : doc.items())
    if (key != "meshes" && !IsComment(key))
      result.errors.push_back(file + ": " + key + ": is not a field of a mesh file");

  for (const auto& [name, m] : doc.at("meshes").items()) {
    if (IsComment(name)) continue;
    // The list belongs to one mesh, so parts gathered before a fault are dropped with it.
    std::vector<MeshPart> parts;
    std::size_t described = 0;
    try {
      if (!m.is_object() || !m.contains("parts") || !m.at("parts").is_array() ||
          m.at("parts").empty())
        throw FieldError{name + ".parts", "needs a list of parts"};
      for (const auto& [key, v] : m.items())
        if (key != "parts" && !IsComment(key))
          throw FieldError{name + "." + key, "is not a field of a mesh"};
      const json& list = m.at("parts");
      for (std::size_t i = 0; i < list.size(); ++i)
        ParsePart(list[i], name + ".parts[" + std::to_string(i) + "]", parts);
      // Counts parts as written, not their copies: a row of 5 is one. It reaches partCount only
      // once the mesh has been built.
      described = list.size();
      auto mesh = engine::BuildPartsMesh(name, parts);
      if (!mesh) {
        throw FieldError{name + ".parts", "make more than " +
                                              std::to_string(engine::Mesh::kMaxVertices) +
                                              " vertices; use fewer parts or sides"};
      }
      result.meshes.push_back(std::make_shared<const engine::Mesh>(std::move(*mesh)));
      result.partCount += described;
    } catch (const FieldError& e) {
      result.errors.push_back(file + ": " + e.field + ": " + e.what);
      result.meshes.push_back(FallbackMesh(name));
    }
  }
  return result;
}

void MeshLibrary::Error(std::string message) {
  // Logging comes first because the next line moves the message away.
  engine::Log::Error(message);
  errors_.push_back(std::move(message));
}

void MeshLibrary::AddFile(std::string_view text, const std::string& file) {
  files_.push_back(file);
  MeshFileResult parsed = ParseMeshFile(text, file);
  for (std::string& e : parsed.errors) Error(std::move(e));
  for (auto& mesh : parsed.meshes) {
    // The name is copied because the next statement moves the mesh pointer, yet the message below
    // still needs it. A fallback box holds its name like any other mesh, so a later good
    // description under that name is turned away as well.
    const std::string name = mesh->name;
    if (!meshes_.emplace(name, std::move(mesh)).second)
      Error(file + ": " + name + ": is described twice (the first one stays)");
  }
}

MeshLibrary MeshLibrary::LoadAssets() { return LoadAssets(*OpenBuiltInAssets()); }

MeshLibrary MeshLibrary::LoadAssets(const engine::AssetReader& assets) {
  MeshLibrary library;
  const std::optional<std::string> index = LoadTextAsset(assets, kIndexFile);
  json files;
  // With exceptions switched off, malformed text gives a discarded value, which the check below
  // handles together with a missing index or a wrong layout.
  if (index) files = json::parse(*index, nullptr, false);
  if (!index || files.is_discarded() || !files.is_object() || !files.contains("files") ||
      !files.at("files").is_array()) {
    library.Error(std::string(kIndexFile) + ": files: needs the list of mesh files");
    return library;
  }
  for (const json& f : files.at("files")) {
    // A bad entry or a missing file costs only itself; the remaining files are still loaded.
    if (!f.is_string()) {
      library.Error(std::string(kIndexFile) + ": files: needs file names");
      continue;
    }
    const std::string file = "meshes/" + f.get<std::string>();
    if (auto text = LoadTextAsset(assets, file))
      library.AddFile(*text, file);
    else
      library.Error(file + ": is missing");
  }
  return library;
}

// Null means the name is unknown, and nothing is logged, so this suits callers who can do without
// the mesh.
std::shared_ptr<const engine::Mesh> MeshLibrary::Find(const std::string& name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : it->second;
}

// Returns a mesh for any name. An unknown one is logged with its first requester and given a box
// kept in fallbacks_, so later requests share that box without another message. The method writes
// to that cache although it is const.
std::shared_ptr<const engine::Mesh> MeshLibrary::Get(const std::string& name,
                                                     std::string_view wantedBy) const {
  if (auto mesh = Find(name)) return mesh;
  auto& fallback = fallbacks_[name];
  if (!fallback) {
    std::string message = "meshes: no mesh is named '" + name + "' (wanted by ";
    message.append(wantedBy).append(")");
    engine::Log::Error(message);
    fallback = FallbackMesh(name);
  }
  return fallback;
}

}  // namespace fairground
