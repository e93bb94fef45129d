// The mesh description format of assets/meshes: what a good file builds, what each kind of bad
// input says (file and field) and draws instead, and that every shipped file loads clean with
// the meshes content asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/content/Assets.h"
#include "game/content/GameAssets.h"
#include "game/content/MeshAssets.h"
#include "game/building/UpgradationData.h"
#include "game/core/GameTypes.h"

using namespace fairground;

namespace {

constexpr const char* kFile = "meshes/test.json";

// A stall and its sign: a box, a mirrored pair of faceted posts, a wedge roof, a ring of six
// round lamps, and a row of three flags on the sign, which moves on its own.
constexpr const char* kStall = R"({
  "_about": "comments are keys that start with an underscore",
  "meshes": {
    "Stall": {"parts": [
      {"shape": "box", "at": [0, 0.5, 0], "size": [2, 1, 1], "color": [1, 0, 0]},
      {"shape": "cylinder", "at": [1.5, 1, 0.4], "size": [0.2, 2, 0.2], "sides": 6, "mirror": "x", "color": [0, 0, 1]},
      {"shape": "wedge", "at": [0, 2.25, 0], "size": [3.2, 0.5, 1.4], "ridge": 0.2, "color": [1, 1, 1]},
      {"shape": "sphere", "at": [0.5, 3, 0], "size": [0.2, 0.2, 0.2], "sides": 8, "around": 6, "color": [1, 1, 0]}
    ]},
    "Stall Sign": {"parts": [
      {"shape": "cone", "at": [0, 0, 0], "size": [0.3, 0.6, 0.3], "sides": 5, "row": {"count": 3, "step": [0.5, 0, 0]}, "color": [0, 1, 0]}
    ]}
  }
})";

TEST(MeshFile, AGoodFileBuildsEachMeshFromItsPartsWithTheirCopiesColoursAndBounds) {
  const MeshFileResult r = ParseMeshFile(kStall, kFile);
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_EQ(r.meshes.size(), 2u);
  EXPECT_EQ(r.partCount, 5u);
  const engine::Mesh& stall = *r.meshes[0];
  const engine::Mesh& sign = *r.meshes[1];
  EXPECT_EQ(stall.name, "Stall");
  EXPECT_EQ(sign.name, "Stall Sign");
  // Each flat face has corners of its own, shared by its triangles: a box 6 faces of 4, a wedge
  // 3 of 4 and 2 of 3, a six-sided cylinder 6 sides and 2 caps of 6, a five-sided cone 5 side
  // triangles (its apex collapses the quads) and a base of 5.
  EXPECT_EQ(engine::UnitShape(engine::MeshShape::Box).vertices.size(), 24u);
  EXPECT_EQ(engine::UnitShape(engine::MeshShape::Box).triangleCount(), 12u);
  EXPECT_EQ(engine::UnitShape(engine::MeshShape::Wedge).vertices.size(), 18u);
  engine::ShapeParams six;
  six.sides = 6;
  EXPECT_EQ(engine::UnitShape(engine::MeshShape::Cylinder, six).vertices.size(), 36u);
  EXPECT_EQ(engine::UnitShape(engine::MeshShape::Cylinder, six).triangleCount(), 20u);
  engine::ShapeParams eight;
  eight.sides = 8;
  const std::size_t lamp = engine::UnitShape(engine::MeshShape::Sphere, eight).vertices.size();
  EXPECT_EQ(stall.vertices.size(), 24 + 2 * 36 + 18 + 6 * lamp);
  EXPECT_EQ(sign.vertices.size(), 3 * 20u);
  for (const engine::Mesh* m : {&stall, &sign}) {
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (std::uint16_t i : m->indices) ASSERT_LT(i, m->vertices.size());
  }

  // Bounds: the mirrored posts reach x = ±1.6, the roof's eaves ±1.6 too, the lamps' ring 0.6
  // from the middle at the top; the box stands on the ground.
  EXPECT_NEAR(stall.bounds.min().x, -1.6f, 1e-4f);
  EXPECT_NEAR(stall.bounds.max().x, 1.6f, 1e-4f);
  EXPECT_NEAR(stall.bounds.min().y, 0, 1e-4f);
  EXPECT_NEAR(stall.bounds.max().y, 3.1f, 1e-3f);
  EXPECT_NEAR(stall.bounds.max().z, 0.7f, 1e-4f);
  // The row of flags runs 1 m along x from the sign's origin (a five-sided base reaches its
  // full radius on +x only).
  EXPECT_NEAR(sign.bounds.min().x, 0.15f * std::cos(0.8f * engine::kPi), 1e-3f);
  EXPECT_NEAR(sign.bounds.max().x, 1.15f, 1e-3f);

  // Each part keeps its colour in its vertices: the box red, the posts blue, the lamps yellow.
  std::set<std::array<std::uint8_t, 4>> colours;
  for (const engine::MeshVertex& v : stall.vertices) colours.insert(v.color);
  EXPECT_EQ(colours, (std::set<std::array<std::uint8_t, 4>>{
                         {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {255, 255, 0, 255}}));
  // Both posts, mirrored or not, face outwards: every triangle's winding agrees with its normal.
  for (std::size_t t = 0; t < stall.triangleCount(); ++t) {
    const engine::Vec3 a = stall.corner(t, 0).position, b = stall.corner(t, 1).position,
                       c = stall.corner(t, 2).position;
    ASSERT_GT(engine::Dot(engine::Cross(b - a, c - a), stall.corner(t, 0).normal), 0) << t;
  }
}

TEST(MeshFile, RoundPartsWithoutSidesTakeAsFewFacetsAsTheirSizeShows) {
  // Within 2.5 cm of the circle: a lamp post or a knob 8 facets, anything larger the old 12;
  // a part that names its sides keeps them.
  struct Case {
    const char* part;
    engine::MeshShape shape;
    int sides;
  };
  using engine::MeshShape;
  const Case cases[] = {
      {R"({"shape": "cylinder", "size": [0.12, 2.4, 0.12], "color": [1, 1, 1]})", MeshShape::Cylinder, 8},
      {R"({"shape": "sphere", "size": [0.6, 0.3, 0.5], "color": [1, 1, 1]})", MeshShape::Sphere, 8},
      {R"({"shape": "sphere", "size": [0.7, 0.3, 0.5], "color": [1, 1, 1]})", MeshShape::Sphere, 12},
      {R"({"shape": "cone", "size": [0.9, 1, 0.9], "color": [1, 1, 1]})", MeshShape::Cone, 12},
      {R"({"shape": "torus", "size": [1.6, 0.2, 1.6], "color": [1, 1, 1]})", MeshShape::Torus, 12},
      {R"({"shape": "cylinder", "size": [5, 0.2, 5], "color": [1, 1, 1]})", MeshShape::Cylinder, 12},
      {R"({"shape": "cylinder", "size": [0.12, 2.4, 0.12], "sides": 16, "color": [1, 1, 1]})",
       MeshShape::Cylinder, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const MeshFileResult r =
        ParseMeshFile(std::string(R"({"meshes": {"Part": {"parts": [)") + c.part + "]}}}", kFile);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    engine::ShapeParams params;
    params.sides = c.sides;
    EXPECT_EQ(r.meshes.at(0)->vertices.size(), engine::UnitShape(c.shape, params).vertices.size());
  }
}

TEST(MeshFile, EachBadInputNamesItsFileAndFieldAndItsMeshIsDrawnAsTheFallbackBox) {
  const std::size_t fallback = FallbackMesh("x")->vertices.size();
  auto kiosk = [](const std::string& part) {
    return R"({"meshes": {"Kiosk": {"parts": [)" + part +
           R"(]}, "Good": {"parts": [{"shape": "box", "color": [1, 1, 1]}]}}})";
  };
  struct Case {
    std::string text, error;
    bool meshesKept;  // the file's meshes are there (Kiosk as the fallback)
  };
  const Case cases[] = {
      {"{\"meshes\": {", "meshes/test.json: not valid JSON (at byte 13)", false},
      {R"({"mesh": {}})", "meshes/test.json: meshes: needs an object of named meshes", false},
      {R"({"meshes": {"Kiosk": {"parts": []}, "Good": {"parts": [{"shape": "box", "color": [1, 1, 1]}]}}})",
       "meshes/test.json: Kiosk.parts: needs a list of parts", true},
      {R"({"meshes": {"Kiosk": {"parts": [{"shape": "box", "color": [1, 1, 1]}], "pivot": [0, 0, 0]}, "Good": {"parts": [{"shape": "box", "color": [1, 1, 1]}]}}})",
       "meshes/test.json: Kiosk.pivot: is not a field of a mesh", true},
      {kiosk(R"({"shape": "pyramid", "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[0].shape: needs one of box, sphere, dome, cylinder, cone, "
       "torus, wedge",
       true},
      {kiosk(R"({"shape": "box"})"), "meshes/test.json: Kiosk.parts[0].color: is missing", true},
      {kiosk(R"({"color": [1, 1, 1]})"), "meshes/test.json: Kiosk.parts[0].shape: is missing", true},
      {kiosk(R"({"shape": "box", "color": [1, 1, 1], "colour": [1, 0, 0]})"),
       "meshes/test.json: Kiosk.parts[0].colour: is not a field of a part", true},
      {kiosk(R"({"shape": "box", "color": [1, 2, 1]})"),
       "meshes/test.json: Kiosk.parts[0].color: needs a number from 0 to 1", true},
      {kiosk(R"({"shape": "box", "color": [1, 1, 1]}, {"shape": "box", "size": [1, -1, 1], "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[1].size: needs a number from 0.001 to 100", true},
      {kiosk(R"({"shape": "box", "at": [1, 2], "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[0].at: needs 3 numbers", true},
      {kiosk(R"({"shape": "cylinder", "sides": 100, "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[0].sides: needs a whole number from 3 to 48", true},
      {kiosk(R"({"shape": "box", "top": 0.5, "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[0].top: is only for cylinders", true},
      {kiosk(R"({"shape": "box", "mirror": "y", "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[0].mirror: needs \"x\", \"z\" or \"xz\"", true},
      {kiosk(R"({"shape": "box", "row": {"count": 3}, "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts[0].row: needs {\"count\": N, \"step\": [x, y, z]}", true},
      // 48-sided spheres, 64 round and 64 along: far more vertices than 16-bit indices reach.
      {kiosk(R"({"shape": "sphere", "sides": 48, "around": 64, "row": {"count": 64, "step": [0, 1, 0]}, "color": [1, 1, 1]})"),
       "meshes/test.json: Kiosk.parts: make more than 65535 vertices; use fewer parts or sides",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MeshFileResult r = ParseMeshFile(c.text, kFile);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], c.error);
    if (!c.meshesKept) {
      EXPECT_TRUE(r.meshes.empty());
      continue;
    }
    // The spoilt mesh is the fallback under its own name; its neighbour is untouched.
    ASSERT_EQ(r.meshes.size(), 2u);
    EXPECT_EQ(r.meshes[0]->name, "Kiosk");
    EXPECT_EQ(r.meshes[0]->vertices.size(), fallback);
    EXPECT_NEAR(r.meshes[0]->bounds.min().y, 0, 1e-4f);
    EXPECT_EQ(r.meshes[1]->name, "Good");
    EXPECT_EQ(r.meshes[1]->vertices.size(), engine::UnitShape(engine::MeshShape::Box).vertices.size());
  }
}

TEST(MeshLibrary, AMeshDescribedTwiceKeepsTheFirstAndAMissingOneIsTheFallback) {
  MeshLibrary library;
  library.AddFile(kStall, "meshes/a.json");
  library.AddFile(R"({"meshes": {"Stall": {"parts": [{"shape": "box", "color": [1, 1, 1]}]}}})",
                  "meshes/b.json");
  ASSERT_EQ(library.errors().size(), 1u);
  EXPECT_EQ(library.errors()[0], "meshes/b.json: Stall: is described twice (the first one stays)");
  EXPECT_GT(library.Find("Stall")->vertices.size(), 36u);
  EXPECT_EQ(library.Find("Nothing"), nullptr);
  const auto missing = library.Get("Nothing", "a test");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->name, "Nothing");
  EXPECT_EQ(missing->vertices.size(), FallbackMesh("x")->vertices.size());
  EXPECT_EQ(library.Get("Nothing", "another test"), missing) << "one stand-in per name";
}

// Every "mesh" a park asset names that is not one of the engine's own shapes.
void CollectMeshNames(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (const auto& [key, v] : j.items()) {
      if (key == "mesh" && v.is_string() && !engine::MeshKindFromName(v.get<std::string>()))
        out.insert(v.get<std::string>());
      CollectMeshNames(v, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectMeshNames(v, out);
  }
}

TEST(MeshLibrary, EveryShippedFileLoadsCleanWithEveryMeshTheParkAsksFor) {
  const MeshLibrary library = MeshLibrary::LoadAssets();
  for (const std::string& e : library.errors()) ADD_FAILURE() << e;
  // The index lists every file of the folder, so none is left out unseen.
  std::set<std::string> onDisk, listed(library.files().begin(), library.files().end());
  for (const auto& f : std::filesystem::directory_iterator(AssetPath("meshes")))
    if (f.path().filename() != "index.json") onDisk.insert("meshes/" + f.path().filename().string());
  EXPECT_EQ(listed, onDisk);

  std::set<std::string> wanted;
  for (int k = 0; k < kPropertyTypeCount; ++k)
    wanted.insert(PropertyTypeName(static_cast<PropertyType>(k)));
  for (const char* asset : {"park/rides.json", "park/layout.json"})
    CollectMeshNames(LoadJsonAsset(asset), wanted);
  for (const std::string& name : wanted) EXPECT_TRUE(library.Find(name)) << name;
}

}  // namespace
