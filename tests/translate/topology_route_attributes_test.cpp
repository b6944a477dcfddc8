// Names, colours and layers of an XCAF document made in code, written to STEP, read by the peer and
// brought over by the topology route: with attribute transfer on they arrive on the same bodies
// and faces, layers only with layer transfer on, and nothing with both off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../platform/peer/peer_xcaf_fixture.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_unit.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"

namespace {

ZILKFileHandle TaFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// The sample's numbers per number of the read-back part file. The import context of a target
// without a unit of its own takes the source's numbers unscaled (its unit morph is the identity),
// so the part file holds the source's millimetre numbers as they were.
double TaMillimetres(ZILKDocument* /*document*/) {
  return 1.0;
}

// A kernel face's key as the fixture keys the engine's: centre of mass and area, in millimetres.
peer_xcaf::FaceKey TaKey(int entity, double mm) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0, mass = 0.0, periphery = 0.0, inertia[9];
  ZILKMILVector centre;
  EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, &mass, &centre, inertia,
                                &periphery, 1),
            zilkmil::kResultOk);
  peer_xcaf::FaceKey key;
  key.centre[0] = centre.x * mm;
  key.centre[1] = centre.y * mm;
  key.centre[2] = centre.z * mm;
  key.area = amount * mm * mm;
  return key;
}

// What the read-back part file says of one entity.
peer_xcaf::Expected TaFound(ZILKAttributeExporter* attributes, const ZILKIdentifier& id) {
  peer_xcaf::Expected found;
  ZILKString name;
  if (attributes->GetName(id, name).IsSuccess()) found.name = name.ToUTF8();
  // Names written with the old one after a ';' compare by their own part.
  found.name = found.name.substr(0, found.name.find(';'));
  double rgba[4] = {-1, 0, 0, 0};
  if (attributes->GetColor(id, rgba).IsSuccess())
    for (int i = 0; i < 3; ++i) found.rgb[i] = rgba[i];
  ZILKString layer;
  auto* toolkit = dynamic_cast<ZILKKTRAttributeExporter*>(attributes);
  if (toolkit != nullptr && toolkit->GetLayerName(id, layer).IsSuccess())
    found.layer = layer.ToUTF8();
  return found;
}

struct TaCase {
  const char* name;
  bool attributes, layers;
};

class TopologyRouteAttributes : public ::testing::TestWithParam<TaCase> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }
  peer_xcaf::Folder folder_;
};

// The checks of one case, its files written in `folder`.
void TaRun(const TaCase& k, const peer_xcaf::Folder& folder) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  peer_xcaf::AttributeCase made = peer_xcaf::MakeAttributeCase();
  const std::string step = folder.File("dressed.step");
  ASSERT_TRUE(peer_xcaf::WriteStep(made.document, step));
  peer_xcaf::Close(made.document);

  const std::string out = folder.File("dressed.x_t");
  {
    ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
    ASSERT_TRUE(source->SetFileHandle(TaFile(step)).IsSuccess());
    ASSERT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocument* target = nullptr;
    ASSERT_EQ(CreateTargetDocument(&target), 0);
    ZILKDocumentHandle held(target);
    ASSERT_TRUE(held->SetFileHandle(TaFile(out)).IsSuccess());
    ZILKConverter converter;
    ASSERT_TRUE(converter.SetOption(ZILKString("TranslateAttributes"), k.attributes).IsSuccess());
    ASSERT_TRUE(converter.SetOption(ZILKString("TranslateLayersAndFilters"), k.layers).IsSuccess());
    const ZILPResult result = ZILKTranslation::Run(&converter, source, held);
    ASSERT_TRUE(result.IsSuccess())
        << "translation answered code " << std::hex << result.Code() << ".";
  }

  ZILKDocument* read = nullptr;
  ASSERT_EQ(CreateSourceDocument(&read), 0);
  ZILKDocumentHandle back(read);
  ASSERT_TRUE(back->SetFileHandle(TaFile(out)).IsSuccess());
  ASSERT_TRUE(back->DoLoadHeader().IsSuccess());
  ASSERT_TRUE(back->DoLoad().IsSuccess());
  ZILKExportRepresentation* rep = nullptr;
  ASSERT_TRUE(back->GetVantorExportRep(ZILKRepType(zilk_rep_type::kBRep), rep).IsSuccess());
  ZILKHandle<ZILKExportRepresentation> heldRep(rep);
  auto* exporter = dynamic_cast<ZILKBRepExporter*>(rep);
  ASSERT_NE(exporter, nullptr);
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(exporter->GetAttributeExporter(attributes).IsSuccess());
  ASSERT_NE(attributes, nullptr);

  const double mm = TaMillimetres(back.Get());
  int bodies = 0;
  ASSERT_TRUE(exporter->GetNumberOfBodies(bodies).IsSuccess());
  ASSERT_EQ(bodies, static_cast<int>(made.bodies.size()));
  int facesSeen = 0;
  for (int b = 0; b < bodies; ++b) {
    ZILKIdentifier body;
    ASSERT_TRUE(exporter->GetBodyAt(b, body).IsSuccess());
    const int bodyTag = Ps_TagValue(body.GetEntity());
    // The body is told by its faces: the source body every face of which it has.
    std::vector<int> faceTags;
    int n = 0;
    int* list = nullptr;
    ASSERT_EQ(ZILKMILBodyGetFaces(bodyTag, &n, &list), zilkmil::kResultOk);
    faceTags.assign(list, list + n);
    ASSERT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
    auto hasFace = [](const peer_xcaf::AttributeCase::Body& body, const peer_xcaf::FaceKey& key) {
      return std::any_of(body.faces.begin(), body.faces.end(),
                         [&](const auto& f) { return peer_xcaf::SameKey(f.first, key); });
    };
    const peer_xcaf::AttributeCase::Body* expected = nullptr;
    for (const auto& candidate : made.bodies) {
      if (candidate.faces.size() != faceTags.size()) continue;
      if (std::all_of(faceTags.begin(), faceTags.end(),
                      [&](int face) { return hasFace(candidate, TaKey(face, mm)); }))
        expected = &candidate;
    }
    ASSERT_NE(expected, nullptr) << "body " << b << " of " << faceTags.size()
                                 << " faces, the first at " << TaKey(faceTags[0], mm).centre[0]
                                 << " " << TaKey(faceTags[0], mm).centre[1] << " "
                                 << TaKey(faceTags[0], mm).centre[2] << " area "
                                 << TaKey(faceTags[0], mm).area << ", unit " << mm;
    const peer_xcaf::Expected got = TaFound(attributes, body);
    SCOPED_TRACE(expected->expected.name);
    EXPECT_EQ(got.name, k.attributes ? expected->expected.name : "");
    EXPECT_EQ(got.layer, k.layers ? expected->expected.layer : "");
    if (k.attributes && expected->expected.rgb[0] >= 0) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.rgb[i], expected->expected.rgb[i], 1e-6);
    } else if (!k.attributes) {
      EXPECT_LT(got.rgb[0], 0.0) << "no colour";
    }
    for (int face : faceTags) {
      const peer_xcaf::FaceKey key = TaKey(face, mm);
      const peer_xcaf::Expected* want = nullptr;
      for (const auto& [faceKey, e] : expected->faces)
        if (peer_xcaf::SameKey(faceKey, key)) want = &e;
      ASSERT_NE(want, nullptr) << "a face of the source";
      ++facesSeen;
      const peer_xcaf::Expected found = TaFound(
          attributes, ZILKIdentifier(Ps_TagPointer<void>(face), ZILKBRepExporter::ZILKBRepTypeFace,
                                     nullptr, "Ps_FaceTag"));
      EXPECT_EQ(found.name, k.attributes ? want->name : "");
      EXPECT_EQ(found.layer, k.layers ? want->layer : "");
      if (k.attributes && want->rgb[0] >= 0) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(found.rgb[i], want->rgb[i], 1e-6);
      } else if (!k.attributes) {
        EXPECT_LT(found.rgb[0], 0.0) << "no colour";
      }
    }
  }
  int expectedFaces = 0;
  for (const auto& body : made.bodies) expectedFaces += static_cast<int>(body.faces.size());
  EXPECT_EQ(facesSeen, expectedFaces);
}

TEST_P(TopologyRouteAttributes, ArriveOnTheSameBodiesAndFaces) {
  const TaCase& k = GetParam();
  TaRun(k, folder_);
}

const TaCase kTaCases[] = {
    {"AttributesAndLayers", true, true},
    {"AttributesOnly", true, false},
    {"Nothing", false, false},
};

INSTANTIATE_TEST_SUITE_P(Transfer, TopologyRouteAttributes, ::testing::ValuesIn(kTaCases),
                         [](const ::testing::TestParamInfo<TaCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
