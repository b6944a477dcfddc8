// The name and string attributes on a real part and an assembly placing it, through the native
// text and binary files and into a new connector session.
#include <functional>

#include "ps_atttext_fixture.h"
#include "util/attributes/zilkgenericattlayername.h"
#include "zilktest/file_test_support.h"

namespace {

// Which entity of the assembly's tree a text sits on.
enum class RoundTripAt { kBody, kFace, kEdge, kVertex, kCoedge, kAssembly, kInstance };

// One text class under test, the entity it is written on and the pair of calls that write and read
// it. The callbacks take an entity tag as an argument, so one row serves both the tree that is
// written and the tree read back from the file, whose tags are looked up anew.
struct RoundTripText {
  const char* name;
  RoundTripAt at;
  ZILKString text;
  std::function<bool(int, const ZILKString&)> set;
  std::function<bool(int, ZILKString&)> get;
};

// The setter and the getter of a row must pass the same name: a string class binds to the first
// name given to Instance and ignores later ones until a Clear.
constexpr char kRoundTripStringName[] = "ATTRIB_GENERIC_NAME";
constexpr char kRoundTripUnicodeStringName[] = "ATTRIB_GENERIC_UNICODE_ROUNDTRIP";

// Builds rows whose texts come back unchanged, so that the test can compare with the written text
// directly. The 3000-character text goes only to classes that store UTF-8 or size their buffer,
// the 25-character one also to those with the fixed 1024-unit buffer. Alias, id, string and part
// definition get plain ASCII because they turn other characters into '?'.
std::vector<RoundTripText> RoundTripTexts() {
  const ZILKString longText = AttTextNonAscii(3000);
  const ZILKString shortText = AttTextNonAscii(25);
  return {
      {"name", RoundTripAt::kBody, longText,
       [](int e, const ZILKString& t) { return Ps_AttName::Instance().Set(e, t); },
       [](int e, ZILKString& t) {
         char* raw = nullptr;
         if (!Ps_AttName::Instance().Get(e, raw)) return false;
         t = ZILKString(raw);
         // The name arrives in a kernel buffer that the caller has to release, and only after the
         // text has been copied out of it.
         EXPECT_EQ(ZILKMILMemoryRelease(raw), zilkmil::kResultOk);
         return true;
       }},
      {"unicode name", RoundTripAt::kBody, longText,
       [](int e, const ZILKString& t) { return ZILKGenericAttUnicodeName::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return ZILKGenericAttUnicodeName::Instance().Get(e, t); }},
      {"unicode name of a coedge", RoundTripAt::kCoedge, shortText,
       [](int e, const ZILKString& t) { return ZILKGenericAttUnicodeName::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return ZILKGenericAttUnicodeName::Instance().Get(e, t); }},
      {"material", RoundTripAt::kFace, longText,
       [](int e, const ZILKString& t) { return ZILKGenericAttMaterial::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return ZILKGenericAttMaterial::Instance().Get(e, t); }},
      {"alias", RoundTripAt::kFace, ZILKString(L"Face 17 alias-B"),
       [](int e, const ZILKString& t) { return Ps_AttAlias::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return Ps_AttAlias::Instance().Get(e, t); }},
      {"unicode alias", RoundTripAt::kEdge, shortText,
       [](int e, const ZILKString& t) { return Ps_AttUnicodeAlias::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return Ps_AttUnicodeAlias::Instance().Get(e, t); }},
      {"id", RoundTripAt::kVertex, ZILKString(L"ID-000042"),
       [](int e, const ZILKString& t) { return Ps_AttId::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return Ps_AttId::Instance().Get(e, t); }},
      {"unicode id", RoundTripAt::kInstance, shortText,
       [](int e, const ZILKString& t) { return Ps_AttUniCodeId::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return Ps_AttUniCodeId::Instance().Get(e, t); }},
      {"string", RoundTripAt::kBody, ZILKString(L"PRODUCT-7 rev C"),
       [](int e, const ZILKString& t) {
         return Ps_AttString::Instance(kRoundTripStringName).Set(e, t);
       },
       [](int e, ZILKString& t) { return Ps_AttString::Instance(kRoundTripStringName).Get(e, t); }},
      {"unicode string", RoundTripAt::kEdge, shortText,
       [](int e, const ZILKString& t) {
         return Ps_AttUnicodeString::Instance(kRoundTripUnicodeStringName).Set(e, t);
       },
       [](int e, ZILKString& t) {
         // This getter takes a pointer to the output where the other classes take a reference.
         return Ps_AttUnicodeString::Instance(kRoundTripUnicodeStringName).Get(e, &t);
       }},
      {"storage path", RoundTripAt::kAssembly, longText,
       [](int e, const ZILKString& t) { return Ps_AttStoragePath::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return Ps_AttStoragePath::Instance().Get(e, t); }},
      {"layer name", RoundTripAt::kVertex, shortText,
       [](int e, const ZILKString& t) { return ZILKGenericAttLayerName::Instance().Set(e, t); },
       [](int e, ZILKString& t) { return ZILKGenericAttLayerName::Instance().Get(e, t); }},
      {"layer unicode name", RoundTripAt::kInstance, shortText,
       [](int e, const ZILKString& t) {
         return ZILKGenericAttLayerUnicodeName::Instance().Set(e, t);
       },
       [](int e, ZILKString& t) { return ZILKGenericAttLayerUnicodeName::Instance().Get(e, t); }},
      {"part definition", RoundTripAt::kAssembly, ZILKString(L"true"),
       [](int e, const ZILKString& t) {
         return ZILKGenericAttPartDefinition::Instance().Set(e, t);
       },
       [](int e, ZILKString& t) { return ZILKGenericAttPartDefinition::Instance().Get(e, t); }},
  };
}

class AttTextRoundTrip : public TopologySession {
 protected:
  // The entities of an assembly placing one part, picked by fixed positions in the body's lists.
  struct Tree {
    // A tag of 0 stands for an entity that was not found.
    int assembly = 0, instance = 0, body = 0;
    // Finds an entity by its position, not its tag, since tags are not carried from one session to
    // the next here. A text is therefore found again only if the body's lists come back from the
    // file in the order they were written.
    int At(RoundTripAt at) const {
      switch (at) {
        case RoundTripAt::kBody:
          return body;
        case RoundTripAt::kFace:
          return Pick(ZILKMILBodyGetFaces, 17);
        case RoundTripAt::kEdge:
          return Pick(ZILKMILBodyGetEdges, 40);
        case RoundTripAt::kVertex:
          return Pick(ZILKMILBodyGetVertices, 9);
        case RoundTripAt::kCoedge:
          return Pick(ZILKMILBodyGetCoedges, 101);
        case RoundTripAt::kAssembly:
          return assembly;
        case RoundTripAt::kInstance:
          return instance;
      }
      return 0;
    }
    // Positions count from zero, so 17 picks the eighteenth face. A list that is too short gives
    // 0, which the callers' assertions catch, instead of a read past its end.
    int Pick(ZILKMILResult (*query)(int, int*, int**), size_t index) const {
      const std::vector<int> all = List(query, body);
      return index < all.size() ? all[index] : 0;
    }
  };

  // Rebuilds the tree from the assembly tag alone by following its single instance to the part it
  // places. With no instance or more than one, the body stays 0 and the test stops at its check of
  // that tag.
  static Tree TreeOf(int assembly) {
    Tree tree;
    tree.assembly = assembly;
    const std::vector<int> instances = List(ZILKMILAssemblyGetInstances, assembly);
    if (instances.size() != 1) return tree;
    tree.instance = instances[0];
    ZILKMILInstanceDef placed;
    EXPECT_EQ(ZILKMILInstanceGetData(tree.instance, &placed), zilkmil::kResultOk);
    tree.body = placed.part;
    return tree;
  }
};

// Each pass writes all texts, saves, restarts the connector and compares. Only the path and the
// expected texts cross the restart; the tags in the written tree are not used after it.
TEST_F(AttTextRoundTrip, TextsSurviveNativeFilesAndANewSession) {
  using zilkmil::testing::ReadParts;
  using zilkmil::testing::SaveBody;
  const zilkmil::testing::TempFolder folder;
  const std::vector<RoundTripText> texts = RoundTripTexts();
  for (int format : {kFormatText, kFormatBinary}) {
    SCOPED_TRACE(format == kFormatText ? "text" : "binary");
    Tree written;
    // The import sits inside the loop because the restart in the first pass ends the session its
    // part belonged to.
    written.body = Import("/usr/share/opencascade/data/occ/Bottom.brep");
    ASSERT_NE(written.body, 0);
    // Pins the sample part, since the positions used by the tree assume its lists are long enough.
    ASSERT_EQ(List(ZILKMILBodyGetFaces, written.body).size(), 323u);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&written.assembly), zilkmil::kResultOk);
    ZILKMILInstanceDef placed;
    placed.part = written.body;
    placed.assembly = written.assembly;
    ASSERT_EQ(ZILKMILInstanceCreate(&placed, &written.instance), zilkmil::kResultOk);
    // All texts are set before the save, and most entities carry several: the body holds the name,
    // the Unicode name and the string at once. The file thus also has to keep different
    // definitions on one entity apart.
    for (const RoundTripText& t : texts) {
      SCOPED_TRACE(t.name);
      const int entity = written.At(t.at);
      ASSERT_NE(entity, 0);
      ASSERT_TRUE(t.set(entity, t.text));
    }
    const std::string path = folder.File(format == kFormatText ? "texts.x_t" : "texts.x_b");
    // Only the assembly is handed over for saving; the placed body has to reach the file through
    // its instance.
    ASSERT_EQ(SaveBody(written.assembly, path, format), zilkmil::kResultOk);

    ASSERT_EQ(ConnectorShutdown(), 0);
    ASSERT_EQ(ConnectorStartup(), 0);
    // The binary file meets definitions this session registered first; the text file brings
    // them into a session that has none yet.
    if (format == kFormatBinary) {
      for (const RoundTripText& t : texts) {
        ZILKString unused;
        // Tag 0 names no entity, so the read must fail; what matters is that each class is used
        // before the file is read.
        EXPECT_FALSE(t.get(0, unused));
      }
    }
    const std::vector<int> parts = ReadParts(path, format);
    // The assembly alone counts as a part read; the body is reached through it.
    ASSERT_EQ(parts.size(), 1u);
    const Tree read = TreeOf(parts[0]);
    ASSERT_NE(read.body, 0);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, read.body).size(), 323u);
    for (const RoundTripText& t : texts) {
      SCOPED_TRACE(t.name);
      ZILKString back;
      // An entity missing from the read tree shows up here as well, because a read on tag 0
      // returns false.
      ASSERT_TRUE(t.get(read.At(t.at), back));
      EXPECT_EQ(back, t.text);
    }
  }
}

}  // namespace
