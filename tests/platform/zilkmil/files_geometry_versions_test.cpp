// Geometry records across record versions: files written with the earlier geometry records
// (elementary surfaces in record form; pcurves as 2D B-splines, unbounded lines among them) still
// read, and the records of the engine's own forms (2D lines, circles, trimmed 2D curves, frames
// with their handedness, the surfaces of an intersection curve) refuse hostile values, nesting
// beyond the limit, truncation and flipped bytes with nothing loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::CheckFaults;
using zilkmil::testing::ListOf;
using zilkmil::testing::MakeBox;
using zilkmil::testing::MassAmount;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::ReadParts;
using zilkmil::testing::SaveBody;
using zilkmil::testing::SphereSheet;
using zilkmil::testing::TempFolder;
using zilkmil::testing::TorusSheet;
using zilkmil::testing::Utf16;
using zilkmil::testing::WriteBytes;

namespace {

using zilktest::KernelModel;

class GeometryVersions : public ZilkmilSession {
 protected:
  ZILKMILResult Save(int body, const std::string& path, int mode) {
    return SaveBody(body, path, mode);
  }
  std::vector<int> Read(const std::string& path, int format, ZILKMILResult* result = nullptr) {
    return ReadParts(path, format, result);
  }
  // Reads bytes that must be refused, with the partition left as it was.
  void ExpectRefused(const std::string& bytes, int format) {
    const std::string path = folder_.File("hostile");
    WriteBytes(path, bytes);
    const std::string before = test::DumpPartition(partition_);
    ZILKMILResult r = kResultOk;
    EXPECT_TRUE(Read(path, format, &r).empty());
    EXPECT_NE(r, kResultOk);
    EXPECT_EQ(test::DumpPartition(partition_), before) << "nothing half-loaded";
  }
  TempFolder folder_;
};

// The two sheets the version-2 data files hold, made afresh.
std::vector<int> FreshSheets() {
  return {SphereSheet(), TorusSheet()};
}

// The face surfaces of the version-1 data files, made afresh in face order.
std::vector<int> FreshElementarySurfaces() {
  ZILKMILDualAxisDef frame;
  frame.location = {0.5, -1, 2};
  frame.axis = {0, 1, 1};
  frame.ref_direction = {1, 0, 0};
  std::vector<int> s(6, 0);
  ZILKMILPlaneDef plane;
  plane.basis = frame;
  EXPECT_EQ(ZILKMILCreatePlane(&plane, &s[0]), kResultOk);
  ZILKMILCylinderDef cylinder;
  cylinder.basis = frame;
  cylinder.radius = 1.5;
  EXPECT_EQ(ZILKMILCreateCylinder(&cylinder, &s[1]), kResultOk);
  ZILKMILConeDef cone;
  cone.basis = frame;
  cone.radius = 2;
  cone.half_angle = 0.4;
  EXPECT_EQ(ZILKMILCreateCone(&cone, &s[2]), kResultOk);
  ZILKMILSphereDef sphere;
  sphere.basis = frame;
  sphere.radius = 2.5;
  EXPECT_EQ(ZILKMILCreateSphere(&sphere, &s[3]), kResultOk);
  ZILKMILTorusDef torus;
  torus.basis = frame;
  torus.major_radius = 4;
  torus.minor_radius = 1.5;
  EXPECT_EQ(ZILKMILCreateTorus(&torus, &s[4]), kResultOk);
  plane.basis.location = {1, 2, 3};
  EXPECT_EQ(ZILKMILCreatePlane(&plane, &s[5]), kResultOk);
  return s;
}

ZILKMILVector At(int surface, double u, double v) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p), kResultOk);
  return p[0];
}

}  // namespace

TEST_F(GeometryVersions, Version1ElementarySurfacesStillRead) {
  const std::vector<int> fresh = FreshElementarySurfaces();
  for (const char* name : {"elementary_v1.x_t", "elementary_v1.x_b"}) {
    SCOPED_TRACE(name);
    const int format = std::string(name).back() == 't' ? kFormatText : kFormatBinary;
    const std::vector<int> parts = Read(KernelModel(name), format);
    ASSERT_EQ(parts.size(), 1u);
    const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, parts[0]);
    ASSERT_EQ(faces.size(), fresh.size());
    for (size_t i = 0; i < faces.size(); ++i) {
      int surface = 0, cls = 0, expected_cls = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(faces[i], &surface), kResultOk);
      ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), kResultOk);
      ASSERT_EQ(ZILKMILEntityGetClass(fresh[i], &expected_cls), kResultOk);
      EXPECT_EQ(cls, expected_cls) << i;
      for (double u : {0.1, 0.9, 2.5})
        for (double v : {0.2, 0.7}) EXPECT_EQ(At(surface, u, v), At(fresh[i], u, v)) << i;
    }
  }
}

TEST_F(GeometryVersions, Version2BSplinePCurvesStillRead) {
  const std::vector<int> fresh = FreshSheets();
  for (const char* name : {"sheets_v2.x_t", "sheets_v2.x_b"}) {
    SCOPED_TRACE(name);
    const int format = std::string(name).back() == 't' ? kFormatText : kFormatBinary;
    const std::vector<int> parts = Read(KernelModel(name), format);
    ASSERT_EQ(parts.size(), fresh.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(ListOf(ZILKMILBodyGetFaces, parts[i]).size(),
                ListOf(ZILKMILBodyGetFaces, fresh[i]).size());
      EXPECT_EQ(ListOf(ZILKMILBodyGetEdges, parts[i]).size(),
                ListOf(ZILKMILBodyGetEdges, fresh[i]).size());
      EXPECT_EQ(CheckFaults(parts[i]), CheckFaults(fresh[i])) << i;
      const double area = MassAmount(fresh[i]);
      EXPECT_NEAR(MassAmount(parts[i]), area, area * 1e-9) << i;
    }
  }
}

// A cylinder with caps: its file holds a cylinder and planes, 2D line and circle pcurves.
class HostileEngineForms : public GeometryVersions {
 protected:
  void SetUp() override {
    GeometryVersions::SetUp();
    int body = 0;
    ASSERT_EQ(ImportBrepFile(KernelModel("cylinder_r3_h20.brep").c_str(), &body), kResultOk);
    for (int format : {kFormatText, kFormatBinary}) {
      const std::string path = folder_.File("good" + std::to_string(format));
      ASSERT_EQ(Save(body, path, format), kResultOk);
      (format == kFormatText ? text_ : binary_) = ReadBytes(path);
    }
  }
  // The text of the first record that starts with `head` (after "geometry <id>"), from the blank
  // before `head` up to the end of the line.
  size_t Find(const std::string& head, size_t* length) const {
    size_t at = 0;
    while ((at = text_.find(head, at)) != std::string::npos) {
      const size_t line = text_.rfind('\n', at) + 1;
      if (text_.compare(line, 9, "geometry ") == 0 && text_.find(' ', line + 9) == at) break;
      ++at;
    }
    if (at == std::string::npos) return at;
    *length = text_.find('\n', at) - at;
    return at;
  }
  std::string Replaced(const std::string& head, const std::string& tail) const {
    size_t length = 0;
    const size_t at = Find(head, &length);
    EXPECT_NE(at, std::string::npos) << head << "\n" << text_;
    if (at == std::string::npos) return text_;
    std::string bad = text_;
    bad.replace(at, length, tail);
    return bad;
  }
  std::string text_, binary_;
};

TEST_F(HostileEngineForms, BadValuesAndDeepNestingLoadNothing) {
  size_t length = 0;
  ASSERT_NE(Find(" 337 ", &length), std::string::npos) << text_;
  // The first circle pcurve and the cylinder; their surfaces' file ids stay as they were.
  const size_t circle_at = text_.find(" 326 ", text_.find(" 337 "));
  ASSERT_NE(circle_at, std::string::npos);
  const std::string pcurve_head =
      text_.substr(text_.rfind(" 337 ", circle_at), circle_at - text_.rfind(" 337 ", circle_at));
  std::string nested;
  for (int i = 0; i < 20; ++i) nested += " 330 -1 1";
  struct Case {
    const char* name;
    std::string head;
    std::string tail;
  };
  const Case cases[] = {
      {"circle directions parallel", pcurve_head, pcurve_head + " 326 0 0 1 0 2 0 3"},
      {"circle radius negative", pcurve_head, pcurve_head + " 326 0 0 1 0 -0 1 -3"},
      {"circle radius not a number", pcurve_head, pcurve_head + " 326 0 0 1 0 -0 1 nan"},
      {"circle centre infinite", pcurve_head, pcurve_head + " 326 inf 0 1 0 -0 1 3"},
      {"line of no direction", pcurve_head, pcurve_head + " 325 0 0 0 0"},
      {"ellipse minor beyond major", pcurve_head, pcurve_head + " 327 0 0 1 0 -0 1 3 4"},
      {"2D curve of a surface class", pcurve_head, pcurve_head + " 315 0 0 1 0 -0 1 3"},
      {"trimmed backwards", pcurve_head, pcurve_head + " 330 1 0 325 0 0 1 0"},
      {"trimmed beyond its basis", pcurve_head, pcurve_head + " 330 0 2 330 0 1 325 0 0 1 0"},
      {"nesting beyond the limit", pcurve_head, pcurve_head + nested + " 325 0 0 1 0"},
      {"record cut short", pcurve_head, pcurve_head + " 326 0 0 1 0 -0"},
      {"handedness flag 2", " 315 315 ", " 315 315 5 5 -5 0 0 1 1 0 -0 2 3"},
      {"cylinder radius 0", " 315 315 ", " 315 315 5 5 -5 0 0 1 1 0 -0 1 0"},
      {"frame axis zero", " 315 315 ", " 315 315 5 5 -5 0 0 0 1 0 -0 1 3"},
      {"frame along its axis", " 315 315 ", " 315 315 5 5 -5 0 0 1 0 0 1e300 1 3"},
      {"cone angle 0", " 315 315 ", " 316 316 5 5 -5 0 0 1 1 0 -0 1 3 0"},
      {"cone angle a right angle", " 315 315 ",
       " 316 316 5 5 -5 0 0 1 1 0 -0 1 3 -1.5707963267948966"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(Replaced(c.head, c.tail), kFormatText);
  }
  // The untouched file still reads, and so does one whose cylinder is a narrowing cone with a
  // left-handed frame (the engine's own forms, held as they are).
  EXPECT_EQ(Read(folder_.File("good0"), kFormatText).size(), 1u);
  WriteBytes(folder_.File("cone"), Replaced(" 315 315 ", " 316 316 5 5 -5 0 0 1 1 0 -0 0 3 -0.3"));
  EXPECT_EQ(Read(folder_.File("cone"), kFormatText).size(), 1u);
  // An axis whose squared length overflows is still a direction (it once threw out of the reader).
  WriteBytes(folder_.File("huge"), Replaced(" 315 315 ", " 315 315 5 5 -5 0 0 1e300 1 0 -0 1 3"));
  EXPECT_EQ(Read(folder_.File("huge"), kFormatText).size(), 1u);
}

// An edge's circle made an intersection curve on the cylinder: the count and ids of its surfaces
// are checked against the file.
TEST_F(HostileEngineForms, IntersectionCurveSurfacesAreChecked) {
  const size_t cylinder_line = text_.rfind('\n', text_.find(" 315 315 ")) + 1;
  const std::string cylinder =
      text_.substr(cylinder_line + 9, text_.find(' ', cylinder_line + 9) - cylinder_line - 9);
  const size_t pcurve_line = text_.rfind('\n', text_.find(" 337 ")) + 1;
  const std::string pcurve =
      text_.substr(pcurve_line + 9, text_.find(' ', pcurve_line + 9) - pcurve_line - 9);
  size_t length = 0;
  const size_t at = Find(" 326 326 ", &length);
  ASSERT_NE(at, std::string::npos) << text_;
  const std::string circle = text_.substr(at + 4, length - 4);  // the node: " 326 ..."
  auto with = [&](const std::string& surfaces) {
    std::string s = text_;
    s.replace(at, length, " 336 " + surfaces + circle);
    return s;
  };
  WriteBytes(folder_.File("good"), with("1 " + cylinder));
  const std::vector<int> parts = Read(folder_.File("good"), kFormatText);
  ASSERT_EQ(parts.size(), 1u);
  struct Case {
    const char* name;
    std::string surfaces;
  };
  const Case cases[] = {
      {"three surfaces", "3 " + cylinder + " " + cylinder + " " + cylinder},
      {"negative count", "-1"},
      {"the same surface twice", "2 " + cylinder + " " + cylinder},
      {"a pcurve for a surface", "1 " + pcurve},
      {"an id beyond the file", "1 9999"},
      {"id 0", "1 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(with(c.surfaces), kFormatText);
  }
}

TEST_F(HostileEngineForms, TruncatedAndFlippedBinaryLoadsNothingHalf) {
  for (size_t cut = 0; cut < binary_.size(); cut += 1)
    ExpectRefused(binary_.substr(0, cut), kFormatBinary);
  // Flipped bytes may still make a readable file; a refused one loads nothing.
  std::mt19937 random(3361337);
  for (int i = 0; i < 300; ++i) {
    std::string bytes = binary_;
    bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    const std::string path = folder_.File("flipped");
    WriteBytes(path, bytes);
    const std::string before = test::DumpPartition(partition_);
    ZILKMILResult r = kResultOk;
    Read(path, kFormatBinary, &r);
    if (r != kResultOk) {
      EXPECT_EQ(test::DumpPartition(partition_), before) << i;
    }
  }
}
