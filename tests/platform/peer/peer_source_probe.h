// Reading a STEP file through the peer document for the source-side tests: loading, the
// exporters it hands out, the faces of a body through the B-rep exporter's queries, and checks of
// the attributes answered on them against what an XCAF case put there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_brep_exporter.h"
#include "peer_xcaf_fixture.h"
#include "source/peer_source_model.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_document.h"

namespace peer_xcaf {

// Reads a STEP file through ZILKPeerDocument and compares what its exporters answer with an
// expected attribute case. LoadStep comes first and gives back an empty handle when setting the
// file or loading fails, so test the handle before dereferencing it. ExpectAttributeCase then
// drives the other helpers: it gets the B-rep exporter, lists each body's faces, maps each face
// identifier back to its shape, and checks name, colour and layer. Bodies are paired with the case
// by index, faces by the key of their shape.
inline ZILKDocumentHandle LoadStep(const std::string& path) {
  ZILKDocumentHandle document(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  if (document->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
          .IsFailure() ||
      document->DoLoad().IsFailure()) {
    document.Reset();
  }
  return document;
}

// Keep the returned handle for as long as `typed` is used, since `typed` is a plain pointer to the
// same object. It is null both when the request fails and when the representation is of another
// class.
template <class Exporter>
inline ZILKHandle<ZILKExportRepresentation> ExporterOf(ZILKDocument& document, const char* type,
                                                       Exporter*& typed) {
  ZILKExportRepresentation* made = nullptr;
  const ZILPResult result = document.GetVantorExportRep(ZILKRepType(type), made);
  ZILKHandle<ZILKExportRepresentation> held(made);
  typed = result.IsSuccess() ? dynamic_cast<Exporter*>(made) : nullptr;
  return held;
}

// The shape behind a face identifier of the document's B-rep exporter.
inline TopoDS_Shape FaceShapeOf(ZILKDocument& document, const ZILKIdentifier& face) {
  // The cast is unchecked, so the document passed in must be a ZILKPeerDocument.
  const ZILKPeerSourceModel& model = static_cast<ZILKPeerDocument&>(document).SourceModel();
  int index = 0;
  // An identifier the model does not know as a face yields a null shape, which ExpectAttributeCase
  // asserts against.
  if (!model.Find(face.GetEntityValue(), ZILKPeerSourceKind::kFace, index)) return {};
  return model.Faces()[index].face;
}

// The faces of a body, through its lumps' volumes and its sheet shells.
inline std::vector<ZILKIdentifier> FacesOf(ZILKBRepExporter& brep, const ZILKIdentifier& body) {
  // Shells of volumes are gathered first, then sheet shells. A query that fails drops its item
  // silently, so a loss shows only as a face count that differs from the case's.
  std::vector<ZILKIdentifier> shells, faces;
  int lumps = 0, count = 0;
  if (brep.GetNumberOfLumpsFromBody(body, lumps).IsFailure()) lumps = 0;
  for (int l = 0; l < lumps; ++l) {
    ZILKIdentifier lump, volume, shell;
    // Only volume 0 of each lump is asked for.
    if (brep.GetLumpFromBodyAt(body, l, lump).IsFailure() ||
        brep.GetVolumeFromLumpAt(lump, 0, volume).IsFailure() ||
        brep.GetNumberOfShellsFromVolume(volume, count).IsFailure()) {
      continue;
    }
    for (int s = 0; s < count; ++s) {
      if (brep.GetShellFromVolumeAt(volume, s, shell).IsSuccess()) shells.push_back(shell);
    }
  }
  // `count` still holds the last volume's shell number here, so a failed call has to zero it or
  // the loop would run on a stale value.
  if (brep.GetNumberOfShellsFromBody(body, count).IsFailure()) count = 0;
  for (int s = 0; s < count; ++s) {
    ZILKIdentifier shell;
    if (brep.GetShellFromBodyAt(body, s, shell).IsSuccess()) shells.push_back(shell);
  }
  for (const ZILKIdentifier& shell : shells) {
    if (brep.GetNumberOfFacesFromShell(shell, count).IsFailure()) continue;
    for (int f = 0; f < count; ++f) {
      ZILKIdentifier face;
      if (brep.GetFaceFromShellAt(shell, f, face).IsSuccess()) faces.push_back(face);
    }
  }
  return faces;
}

// Asks the attribute exporter about one entity and compares with what was put on it.
inline void ExpectAttributes(ZILKAttributeExporter& exporter, const ZILKIdentifier& entity,
                             const Expected& expected) {
  ZILKString name;
  const ZILPResult named = exporter.GetName(entity, name);
  // An empty expected name means GetName must fail; success with an empty string does not pass.
  if (expected.name.empty()) {
    EXPECT_TRUE(named.IsFailure()) << Utf8(name);
  } else if (named.IsSuccess()) {
    EXPECT_EQ(Utf8(name), expected.name);
  } else {
    ADD_FAILURE() << "no name, expected " << expected.name;
  }
  double rgba[4] = {-1, -1, -1, -1};
  const ZILPResult coloured = exporter.GetColor(entity, rgba);
  // A negative first component stands for no colour: with rgb[0] at -1 GetColor must fail, with 0
  // or more it must succeed.
  EXPECT_EQ(coloured.IsSuccess(), expected.rgb[0] >= 0);
  if (coloured.IsSuccess() && expected.rgb[0] >= 0) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgba[i], expected.rgb[i], 1e-6) << i;
    EXPECT_NEAR(rgba[3], 1.0, 1e-6);
  }
  int layer = -1;
  const ZILPResult layered = exporter.GetLayer(entity, layer);
  EXPECT_EQ(layered.IsSuccess(), !expected.layer.empty());
  auto* extended = dynamic_cast<ZILKKTRAttributeExporter*>(&exporter);
  // The assertion leaves only this function, so the caller goes on to its next entity.
  ASSERT_NE(extended, nullptr);
  ZILKString layerName;
  if (layered.IsSuccess() && extended->GetLayerName(layer, layerName).IsSuccess()) {
    EXPECT_EQ(Utf8(layerName), expected.layer);
    // A file keeps no current layer.
    bool current = true;
    EXPECT_TRUE(extended->GetLayerState(entity, current).IsSuccess());
    // This branch is also reached when a layer was answered but its name could not be read.
    EXPECT_FALSE(current);
  } else if (!expected.layer.empty()) {
    ADD_FAILURE() << "no layer, expected " << expected.layer;
  }
}

// Every body and face of a loaded attribute case, through the B-rep exporter's identifiers.
inline void ExpectAttributeCase(ZILKDocument& document, const AttributeCase& made) {
  ZILKBRepExporter* brep = nullptr;
  const auto held = ExporterOf(document, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(brep->GetAttributeExporter(attributes).IsSuccess());
  ASSERT_NE(attributes, nullptr);
  int bodies = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  // Equal counts make it valid to index made.bodies with b below.
  ASSERT_EQ(bodies, static_cast<int>(made.bodies.size()));
  for (int b = 0; b < bodies; ++b) {
    SCOPED_TRACE(made.bodies[b].expected.name);
    ZILKIdentifier body;
    ASSERT_TRUE(brep->GetBodyAt(b, body).IsSuccess());
    ExpectAttributes(*attributes, body, made.bodies[b].expected);
    const std::vector<ZILKIdentifier> faces = FacesOf(*brep, body);
    ASSERT_EQ(faces.size(), made.bodies[b].faces.size());
    for (const ZILKIdentifier& face : faces) {
      const TopoDS_Shape shape = FaceShapeOf(document, face);
      ASSERT_FALSE(shape.IsNull());
      const FaceKey key = KeyOf(shape);
      const Expected* expected = nullptr;
      for (const auto& candidate : made.bodies[b].faces) {
        if (SameKey(candidate.first, key)) expected = &candidate.second;
      }
      ASSERT_NE(expected, nullptr);
      ExpectAttributes(*attributes, face, *expected);
    }
  }
}

}  // namespace peer_xcaf
