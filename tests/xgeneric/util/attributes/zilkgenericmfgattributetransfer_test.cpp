// The public transfer interface as a program that loads the connector uses it, on a copy of a
// real part: every Get/Is and Set pair reads back what it wrote on an owner of its definition and
// is refused outside the owners; the counter, the growing list and the preset flags behave as
// sequences; every text comes out as an array of its own that ReleaseMemory frees, and every
// kernel array handed out goes back.
#include "xgeneric/zilkgenericmfgattributetransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_system.h"
#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attribtableentry.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "xgeneric/ps_attmfg.h"
#include "xgeneric/ps_attpmi.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil_testing/test_hooks.h"

namespace {

using Xfer = ZILKGenericMfgAttributeTransfer;

// The entities of the fixture a case writes on.
enum class XferRole { kGroup, kFace, kEdge, kCoedge, kBody, kAssembly, kTransform };

std::vector<int> XferList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

// The sample part is read once for the suite; each test works on a copy of it with a group of
// its own, so that the one-write-per-entity values start afresh.
class XferTransfer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(Ps_System::Instance.GetStartCount(), 0) << "an earlier test left the connector on";
    ASSERT_EQ(ConnectorStartup(), 0);
    for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"")) option->ResetToDefault();
    ASSERT_EQ(zilkmil::ImportBrepFile("/usr/share/opencascade/data/occ/Bottom.brep", &s_model),
              zilkmil::kResultOk);
  }
  static void TearDownTestSuite() {
    while (Ps_System::Instance.GetStartCount() > 0) ConnectorShutdown();
    s_model = 0;
  }

  void SetUp() override {
    ASSERT_NE(s_model, 0);
    zilkmil::test::ClearInjections();
    ASSERT_EQ(ZILKMILCopyEntity(s_model, &body_), zilkmil::kResultOk);
    faces_ = XferList(ZILKMILBodyGetFaces, body_);
    edges_ = XferList(ZILKMILBodyGetEdges, body_);
    coedges_ = XferList(ZILKMILBodyGetCoedges, body_);
    ASSERT_GE(faces_.size(), 3u);
    ASSERT_FALSE(edges_.empty());
    ASSERT_FALSE(coedges_.empty());
    ASSERT_EQ(
        ZILKMILGroupCreateFromEntities(body_, zilkmil::kClassGroupClass, 1, &faces_[0], &group_),
        zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly_), zilkmil::kResultOk);
    const ZILKMILMorphDef identity;
    ASSERT_EQ(ZILKMILCreateTransform(&identity, &transform_), zilkmil::kResultOk);
    baseline_ = zilkmil::LiveAllocationCount();
  }
  void TearDown() override {
    EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_) << "a kernel array was not released";
    const int made[] = {body_, assembly_, transform_};
    EXPECT_EQ(ZILKMILDeleteEntity(3, made), zilkmil::kResultOk);
  }

  int Entity(XferRole role) const {
    switch (role) {
      case XferRole::kGroup:
        return group_;
      case XferRole::kFace:
        return faces_[1];
      case XferRole::kEdge:
        return edges_.front();
      case XferRole::kCoedge:
        return coedges_.front();
      case XferRole::kBody:
        return body_;
      case XferRole::kAssembly:
        return assembly_;
      case XferRole::kTransform:
        return transform_;
    }
    return 0;
  }

  static int s_model;
  int body_ = 0, group_ = 0, assembly_ = 0, transform_ = 0;
  std::vector<int> faces_, edges_, coedges_;
  size_t baseline_ = 0;
};

int XferTransfer::s_model = 0;

// ---- Cases of the pair table ---------------------------------------------------------------

struct XferCase {
  std::string name;  // the getter
  XferRole owner;
  XferRole outsider;
  std::function<bool(int)> set;
  std::function<bool(int)> check;  // reads the value back: true when it is the one set
};

int XferClassOf(XferRole role) {
  switch (role) {
    case XferRole::kGroup:
      return zilkmil::kClassGroup;
    case XferRole::kFace:
      return zilkmil::kClassFace;
    case XferRole::kEdge:
      return zilkmil::kClassEdge;
    case XferRole::kCoedge:
      return zilkmil::kClassCoedge;
    case XferRole::kBody:
      return zilkmil::kClassBody;
    case XferRole::kAssembly:
      return zilkmil::kClassAssembly;
    case XferRole::kTransform:
      return zilkmil::kClassTransform;
  }
  return 0;
}

bool XferOwns(const Ps_AttribTableEntry& entry, XferRole role) {
  return std::count(entry.owners, entry.owners + entry.nOwners, XferClassOf(role)) > 0;
}

// The definition's owner among the fixture's entities: the group where it may, else a face,
// else the body; the outsider is the first of the others that may not own it.
XferRole XferOwnerOf(const Ps_AttribTableEntry& entry) {
  for (XferRole role : {XferRole::kGroup, XferRole::kFace}) {
    if (XferOwns(entry, role)) return role;
  }
  return XferRole::kBody;
}
XferRole XferOutsiderOf(const Ps_AttribTableEntry& entry) {
  for (XferRole role :
       {XferRole::kFace, XferRole::kEdge, XferRole::kCoedge, XferRole::kBody, XferRole::kGroup}) {
    if (!XferOwns(entry, role)) return role;
  }
  return XferRole::kTransform;
}

bool XferSame(double a, double b) {
  return a == b;
}
bool XferSame(int a, int b) {
  return a == b;
}
bool XferSame(const ZILKMILVector& a, const ZILKMILVector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

double XferDouble(int seed) {
  return 0.25 + 1.5 * seed;
}
int XferInt(int seed) {
  return 300 + 13 * seed;
}
ZILKMILVector XferVector(int seed) {
  return ZILKMILVector{seed + 0.5, -2.0 * seed, seed * 0.125};
}
// A text of the length, led by the seed, with characters beyond the first plane.
std::wstring XferText(int seed, size_t length) {
  static const wchar_t kPattern[] = L"\u00e9\u4e2d\U0001F600xy ";
  std::wstring text = L"X" + std::to_wstring(seed) + L"-";
  for (size_t i = 0; text.size() < length; ++i) text += kPattern[i % (std::size(kPattern) - 1)];
  text.resize(length);
  return text;
}
std::vector<int> XferInts(int seed) {
  return {seed, 40 + seed, -seed};
}

// A text the getter handed out: its array is always there (empty when the read failed) and
// ReleaseMemory frees it.
bool XferTakeText(bool read, wchar_t*& text, std::wstring& out) {
  if (text == nullptr) {
    ADD_FAILURE() << "no array handed out";
    return false;
  }
  out = text;
  EXPECT_TRUE(Xfer::ReleaseMemory(text));
  EXPECT_EQ(text, nullptr);
  if (!read) {
    EXPECT_TRUE(out.empty()) << "a failed read hands out the empty text";
  }
  return read;
}

template <class T>
XferCase XferScalarCase(std::string name, const Ps_AttribTableEntry& entry, T value,
                        bool (*set)(int, T), bool (*get)(int, T&)) {
  return {std::move(name), XferOwnerOf(entry), XferOutsiderOf(entry),
          [=](int e) { return set(e, value); },
          [=](int e) {
            T read{};
            return get(e, read) && XferSame(read, value);
          }};
}

XferCase XferFlagCase(std::string name, const Ps_AttribTableEntry& entry, bool (*set)(int),
                      bool (*get)(int, bool&)) {
  return {std::move(name), XferOwnerOf(entry), XferOutsiderOf(entry), set, [=](int e) {
            bool read = false;
            return get(e, read) && read;
          }};
}

XferCase XferTextCase(std::string name, XferRole owner, XferRole outsider, std::wstring value,
                      bool (*set)(int, const wchar_t*), bool (*get)(int, wchar_t*&)) {
  return {std::move(name), owner, outsider, [=](int e) { return set(e, value.c_str()); },
          [=](int e) {
            wchar_t* text = nullptr;
            const bool read = get(e, text);
            std::wstring back;
            return XferTakeText(read, text, back) && back == value;
          }};
}

XferCase XferTextCase(std::string name, const Ps_AttribTableEntry& entry, std::wstring value,
                      bool (*set)(int, const wchar_t*), bool (*get)(int, wchar_t*&)) {
  return XferTextCase(std::move(name), XferOwnerOf(entry), XferOutsiderOf(entry), std::move(value),
                      set, get);
}

// The kernel's own array comes back; it is released here with the kernel's call.
XferCase XferListCase(std::string name, const Ps_AttribTableEntry& entry, std::vector<int> values,
                      bool (*set)(int, int, int*), bool (*get)(int, int&, int*&)) {
  return {std::move(name), XferOwnerOf(entry), XferOutsiderOf(entry),
          [=](int e) {
            std::vector<int> given = values;
            return set(e, static_cast<int>(given.size()), given.data());
          },
          [=](int e) {
            int count = -1;
            int* read = nullptr;
            if (!get(e, count, read) || read == nullptr) return false;
            const std::vector<int> back(read, read + count);
            EXPECT_EQ(ZILKMILMemoryRelease(read), zilkmil::kResultOk);
            return back == values;
          }};
}

XferCase XferColourCase(const Ps_AttribTableEntry& entry, int seed) {
  const std::vector<double> rgb = {0.25, 0.0625 * (seed % 16), 1.0};
  return {"GetAttPMITextColorRGB", XferOwnerOf(entry), XferOutsiderOf(entry),
          [=](int e) { return Xfer::SetAttPMITextColorRGB(e, rgb.data()); },
          [=](int e) {
            double read[3] = {-1.0, -1.0, -1.0};
            return Xfer::GetAttPMITextColorRGB(e, read) &&
                   std::vector<double>(read, read + 3) == rgb;
          }};
}

// All nine indexed texts, each its own.
XferCase XferIndexedCase(const Ps_AttribTableEntry& entry, int seed) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < 9; ++i) texts.push_back(XferText(seed * 10 + i, 10 + i));
  return {"GetAttRoughnessFieldAt", XferOwnerOf(entry), XferOutsiderOf(entry),
          [=](int e) {
            bool all = true;
            for (int i = 0; i < 9; ++i)
              all = Xfer::SetAttRoughnessFieldAt(e, i, texts[i].c_str()) && all;
            return all;
          },
          [=](int e) {
            bool all = true;
            for (int i = 0; i < 9; ++i) {
              wchar_t* text = nullptr;
              const bool read = Xfer::GetAttRoughnessFieldAt(e, i, text);
              std::wstring back;
              all = XferTakeText(read, text, back) && back == texts[i] && all;
            }
            return all;
          }};
}

// clang-format off
#define XFER_CASE_Scalar(Class, Get, Set, Type, Value) \
  cases.push_back(XferScalarCase<Type>(#Get, ps_attrib_table::k##Class, Value(seed++), &Xfer::Set, &Xfer::Get));
#define XFER_CASE_MfgDouble(Class, Get, Set) XFER_CASE_Scalar(Class, Get, Set, double, XferDouble)
#define XFER_CASE_MfgInteger(Class, Get, Set) XFER_CASE_Scalar(Class, Get, Set, int, XferInt)
#define XFER_CASE_MfgVector(Class, Get, Set) XFER_CASE_Scalar(Class, Get, Set, ZILKMILVector, XferVector)
#define XFER_CASE_MfgFlag(Class, Get, Set) \
  cases.push_back(XferFlagCase(#Get, ps_attrib_table::k##Class, &Xfer::Set, &Xfer::Get));
#define XFER_CASE_MfgText(Class, Get, Set) \
  cases.push_back(XferTextCase(#Get, ps_attrib_table::k##Class, XferText(seed++, 40), &Xfer::Set, &Xfer::Get));
#define XFER_CASE_LongText(Class, Get, Set) \
  cases.push_back(XferTextCase(#Get, ps_attrib_table::k##Class, XferText(seed++, 3000), &Xfer::Set, &Xfer::Get));
#define XFER_CASE_List(Class, Get, Set) \
  cases.push_back(XferListCase(#Get, ps_attrib_table::k##Class, XferInts(seed++), &Xfer::Set, &Xfer::Get));
#define XFER_CASE_Counter(Class, Get, Set)
#define XFER_CASE_Integer XFER_CASE_MfgInteger
#define XFER_CASE_Double XFER_CASE_MfgDouble
#define XFER_CASE_Height XFER_CASE_MfgDouble
#define XFER_CASE_Vector XFER_CASE_MfgVector
#define XFER_CASE_IntegerList XFER_CASE_List
#define XFER_CASE_Text XFER_CASE_MfgText
#define XFER_CASE_FlagTrueOnly XFER_CASE_MfgFlag
#define XFER_CASE_FlagAssigning XFER_CASE_MfgFlag
#define XFER_CASE_OverLine XFER_CASE_MfgFlag
#define XFER_CASE_Colour(Class, Get, Set) cases.push_back(XferColourCase(ps_attrib_table::k##Class, seed++));
#define XFER_CASE_IndexedText(Class, Get, Set) cases.push_back(XferIndexedCase(ps_attrib_table::k##Class, seed++));
#define XFER_CASE_Extremities(Class, Get, Set)
#define XFER_CASE_Note(Class, Get, Set)

// A pair whose setter is written by hand (or missing) gets a hand-made case below.
#define XFER_MFG_ROW(Class, Name, DefClass, Owners, Types, Names, Registration, Source, Lifetime, Form, Field, PublicSet, PublicGet) \
  ZILKGENERIC_XFER_IF_GENERATED(PublicSet)(XFER_CASE_##Form(Class, PublicGet, PublicSet))
#define XFER_ACCESSOR_ROW(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet) \
  ZILKGENERIC_XFER_IF_GENERATED(PublicSet)(XFER_CASE_##Form(Class, PublicGet, PublicSet))
#define XFER_PMI_ROW(Class, ...) ZILKGENERIC_ACCESSORS_##Class(XFER_ACCESSOR_ROW)
// clang-format on

// Every pair of the interface; the values start from the seed.
std::vector<XferCase> XferCases(int seed) {
  std::vector<XferCase> cases;
  ZILKGENERIC_MFG_DEFINITIONS(XFER_MFG_ROW)
  ZILKGENERIC_PMI_DEFINITIONS(XFER_PMI_ROW)

  // The pairs with an algorithm, or without a Set twin (written through the singleton).
  cases.push_back({"GetAttHoleTopFace", XferRole::kFace, XferRole::kEdge,
                   [](int e) { return Xfer::SetAttHoleTopFace(e); },
                   [](int e) {
                     int count = -1;
                     return Xfer::GetAttHoleTopFace(e, count) && count == 1;
                   }});
  cases.push_back(XferListCase("GetAttManfEntity", ps_attrib_table::kPs_AttManfEntity,
                               XferInts(seed++), &Xfer::SetAttManfEntity, &Xfer::GetAttManfEntity));
  cases.push_back({"GetAttHoleThreadDirection", XferRole::kGroup, XferRole::kFace,
                   [](int e) { return Xfer::SetAttHoleThreadDirection(e, false); },
                   [](int e) {
                     bool direction = true;
                     return Xfer::GetAttHoleThreadDirection(e, direction) && !direction;
                   }});
  cases.push_back({"GetAttCircularPatternInstRot", XferRole::kGroup, XferRole::kFace,
                   [](int e) { return Xfer::SetAttCircularPatternInstRot(e, true); },
                   [](int e) {
                     bool rotate = false;
                     return Xfer::GetAttCircularPatternInstRot(e, rotate) && rotate;
                   }});
  const ZILKMILVector first = XferVector(seed++);
  const ZILKMILVector second = XferVector(seed++);
  cases.push_back(
      {"GetAttDimensionLineExtremities", XferRole::kGroup, XferRole::kFace,
       [=](int e) {
         return ZILKGenericAttribDimensionExtremities::Instance().SetDimensionLineExtremities(
             e, first, second);
       },
       [=](int e) {
         ZILKMILVector a{}, b{};
         return Xfer::GetAttDimensionLineExtremities(e, a, b) && XferSame(a, first) &&
                XferSame(b, second);
       }});
  cases.push_back(XferTextCase("GetAttLabel", XferRole::kGroup, XferRole::kTransform,
                               XferText(seed++, 60), &Xfer::SetAttLabel, &Xfer::GetAttLabel));
  const std::string name = "Part-" + std::to_string(seed++);
  cases.push_back({"GetAttName", XferRole::kFace, XferRole::kTransform,
                   [=](int e) { return Ps_AttName::Instance().Set(e, ZILKString(name.c_str())); },
                   [=](int e) {
                     char* read = nullptr;
                     if (!Xfer::GetAttName(e, read) || read == nullptr) return false;
                     const std::string back = read;
                     EXPECT_EQ(ZILKMILMemoryRelease(read), zilkmil::kResultOk);
                     return back == name;
                   }});
  const int type = XferInt(seed++);
  cases.push_back({"GetAttGroupType", XferRole::kGroup, XferRole::kFace,
                   [=](int e) { return Xfer::SetAttGroupType(e, type); },
                   [=](int e) {
                     int read = -1;
                     return Xfer::GetAttGroupType(e, read) && read == type;
                   }});
  const int tag = XferInt(seed++);
  cases.push_back({"GetAttTag", XferRole::kGroup, XferRole::kCoedge,
                   [=](int e) { return Xfer::SetAttTag(e, tag); },
                   [=](int e) {
                     int read = -1;
                     return Xfer::GetAttTag(e, read) && read == tag;
                   }});
  cases.push_back({"IsAssemblyCutFeature", XferRole::kAssembly, XferRole::kBody,
                   [](int e) { return ZILKGenericAssemblyCutFeatureAttrib::Instance().Mark(e); },
                   [](int e) { return Xfer::IsAssemblyCutFeature(e); }});
  cases.push_back({"IsAssemblyCutTool", XferRole::kBody, XferRole::kFace,
                   [](int e) { return ZILKGenericAssemblyCutToolAttrib::Instance().Mark(e); },
                   [](int e) { return Xfer::IsAssemblyCutTool(e); }});
  return cases;
}

// Each pair reads back what it wrote, also after all the others wrote theirs on the same
// entities; outside the owners of its definition the write is refused and the read fails (a text
// getter still handing out its array).
TEST_F(XferTransfer, EveryPairReadsBackOnItsOwnerAndIsRefusedOutside) {
  const std::vector<XferCase> cases = XferCases(1);
  for (const XferCase& c : cases) {
    ASSERT_NE(c.owner, c.outsider) << c.name;
    EXPECT_TRUE(c.set(Entity(c.owner))) << c.name;
    EXPECT_TRUE(c.check(Entity(c.owner))) << c.name << " right after its write";
  }
  for (const XferCase& c : cases) {
    EXPECT_TRUE(c.check(Entity(c.owner))) << c.name << " after every write";
  }
  for (const XferCase& c : cases) {
    EXPECT_FALSE(c.set(Entity(c.outsider))) << c.name;
    EXPECT_FALSE(c.check(Entity(c.outsider))) << c.name;
  }
}

// ---- Sequences -------------------------------------------------------------------------------

std::vector<int> XferManfEntities(int entity) {
  int count = -1;
  int* tags = nullptr;
  if (!Xfer::GetAttManfEntity(entity, count, tags)) return {};
  std::vector<int> list(tags, tags + count);
  EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  return list;
}

TEST_F(XferTransfer, TopFaceCounterCountsEveryMark) {
  const int face = faces_[2];
  int count = -7;
  EXPECT_FALSE(Xfer::GetAttHoleTopFace(face, count)) << "a face never marked";
  EXPECT_EQ(count, -7);
  EXPECT_TRUE(Xfer::SetAttHoleTopFace(face));
  EXPECT_TRUE(Xfer::SetAttHoleTopFace(face));
  EXPECT_TRUE(Xfer::GetAttHoleTopFace(face, count));
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(Xfer::SetAttHoleTopFace(group_)) << "a group is no top face";
}

// The list only grows, repeats kept; a list the kernel would refuse changes nothing.
TEST_F(XferTransfer, ManufacturingEntityListAppends) {
  int seven_eight[] = {7, 8};
  int nine[] = {9};
  int seven[] = {7};
  EXPECT_TRUE(Xfer::SetAttManfEntity(group_, 2, seven_eight));
  EXPECT_TRUE(Xfer::SetAttManfEntity(group_, 1, nine));
  EXPECT_EQ(XferManfEntities(group_), (std::vector<int>{7, 8, 9}));
  EXPECT_TRUE(Xfer::SetAttManfEntity(group_, 1, seven));
  EXPECT_EQ(XferManfEntities(group_), (std::vector<int>{7, 8, 9, 7}));

  EXPECT_FALSE(Xfer::SetAttManfEntity(group_, 2, nullptr));
  EXPECT_FALSE(Xfer::SetAttManfEntity(group_, -1, seven));
  EXPECT_EQ(XferManfEntities(group_), (std::vector<int>{7, 8, 9, 7}));
  EXPECT_TRUE(Xfer::SetAttManfEntity(group_, 0, nullptr)) << "nothing to append";
  EXPECT_EQ(XferManfEntities(group_), (std::vector<int>{7, 8, 9, 7}));
}

// Appending to an entity whose list is empty writes the new tags alone, and whatever the kernel
// handed out for the empty list goes back.
TEST_F(XferTransfer, AppendingToAnEmptyListKeepsTheKernelsAllocationsBalanced) {
  const int face = faces_[2];
  ASSERT_TRUE(Xfer::SetAttManfEntity(face, 0, nullptr));
  int count = -1;
  int* tags = nullptr;
  ASSERT_TRUE(Xfer::GetAttManfEntity(face, count, tags));
  EXPECT_EQ(count, 0);
  if (tags != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  }

  const size_t before = zilkmil::LiveAllocationCount();
  int more[] = {4, 5};
  EXPECT_TRUE(Xfer::SetAttManfEntity(face, 2, more));
  EXPECT_EQ(zilkmil::LiveAllocationCount(), before);
  EXPECT_EQ(XferManfEntities(face), (std::vector<int>{4, 5}));
  int again[] = {6};
  EXPECT_TRUE(Xfer::SetAttManfEntity(face, 1, again));
  EXPECT_EQ(zilkmil::LiveAllocationCount(), before);
  EXPECT_EQ(XferManfEntities(face), (std::vector<int>{4, 5, 6}));
}

// Flags read on an entity without them: the two preset getters write their preset, the others
// leave the caller's value; after a write each reads what was written.
TEST_F(XferTransfer, FlagsWithoutTheirAttributeKeepTheirPresetsOrTheCallersValue) {
  struct Case {
    const char* name;
    bool (*get)(int, bool&);
    bool given;   // the caller's value before the read
    bool absent;  // the value after a read on an entity without the attribute
    std::function<bool(int)> set;
    bool written;  // the value read after the write
  } cases[] = {
      {"thread direction", &Xfer::GetAttHoleThreadDirection, false, true,
       [](int e) { return Xfer::SetAttHoleThreadDirection(e, false); }, false},
      {"instance rotation", &Xfer::GetAttCircularPatternInstRot, true, false,
       [](int e) { return Xfer::SetAttCircularPatternInstRot(e, true); }, true},
      {"has thread", &Xfer::GetAttHoleHasThread, false, false, &Xfer::SetAttHoleHasThread, true},
      {"text bold", &Xfer::IsAttPMITextBold, false, false, &Xfer::SetAttPMITextBold, true},
      {"text overline", &Xfer::IsAttPMITextOverLine, false, false, &Xfer::SetAttPMITextOverLine,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool value = c.given;
    EXPECT_FALSE(c.get(group_, value));
    EXPECT_EQ(value, c.absent);
    ASSERT_TRUE(c.set(group_));
    value = !c.written;
    EXPECT_TRUE(c.get(group_, value));
    EXPECT_EQ(value, c.written);
  }
  bool marked = false;
  EXPECT_FALSE(Xfer::GetAttMIPointBody(body_, marked));
  EXPECT_FALSE(marked);
  EXPECT_TRUE(Xfer::SetAttMIPointBody(body_));
  EXPECT_TRUE(Xfer::GetAttMIPointBody(body_, marked));
  EXPECT_TRUE(marked);

  // The tolerance's flags assign: a tolerance whose composite flag was never set reads false.
  ASSERT_TRUE(Xfer::SetAttGeomTolTolType(group_, 3));
  bool composite = true;
  EXPECT_FALSE(Xfer::IsAttGeomTolComposite(group_, composite));
  EXPECT_FALSE(composite);
}

// Every text getter hands out an array, found or not; ReleaseMemory frees it and nulls the
// pointer, and takes a null pointer too.
TEST_F(XferTransfer, TextGettersAlwaysHandOutAnArrayOfTheirOwn) {
  struct Case {
    const char* name;
    std::function<bool(wchar_t*&)> get;
  } cases[] = {
      {"thread type", [this](wchar_t*& t) { return Xfer::GetAttHoleThreadType(group_, t); }},
      {"datum reference label",
       [this](wchar_t*& t) { return Xfer::GetAttDatumRefLabel(group_, t); }},
      {"dimension note", [this](wchar_t*& t) { return Xfer::GetAttPMIDimensionNote(group_, t); }},
      {"roughness index 9",
       [this](wchar_t*& t) { return Xfer::GetAttRoughnessFieldAt(group_, 9, t); }},
      {"label", [this](wchar_t*& t) { return Xfer::GetAttLabel(group_, t); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wchar_t* text = nullptr;
    EXPECT_FALSE(c.get(text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], L'\0');
    EXPECT_TRUE(Xfer::ReleaseMemory(text));
    EXPECT_EQ(text, nullptr);
  }
  wchar_t* none = nullptr;
  EXPECT_TRUE(Xfer::ReleaseMemory(none));
  EXPECT_EQ(none, nullptr);

  // Index 9 is no roughness text, whatever the index 0 to 8 hold.
  ASSERT_TRUE(Xfer::SetAttRoughnessFieldAt(group_, 0, L"Ra 0.8"));
  EXPECT_FALSE(Xfer::SetAttRoughnessFieldAt(group_, 9, L"Ra 1.6"));
  EXPECT_FALSE(Xfer::SetAttRoughnessFieldAt(group_, -1, L"Ra 1.6"));
  wchar_t* text = nullptr;
  EXPECT_TRUE(Xfer::GetAttRoughnessFieldAt(group_, 0, text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::wstring(text), L"Ra 0.8");
  EXPECT_TRUE(Xfer::ReleaseMemory(text));

  // A null text is written as the empty text.
  EXPECT_TRUE(Xfer::SetAttDatumRefLabel(group_, nullptr));
  EXPECT_TRUE(Xfer::GetAttDatumRefLabel(group_, text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], L'\0');
  EXPECT_TRUE(Xfer::ReleaseMemory(text));

  char stale = 'x';
  char* name = &stale;
  EXPECT_FALSE(Xfer::GetAttName(group_, name));
  EXPECT_EQ(name, nullptr) << "the narrow name's pointer is cleared first";
}

// Values of one PMI text attribute written one after the other stay apart.
TEST_F(XferTransfer, TextSlantAndColourStayApart) {
  const double blue[] = {0.0, 0.0, 1.0};
  EXPECT_TRUE(Xfer::SetAttPMITextSlant(group_, 15.0));
  EXPECT_TRUE(Xfer::SetAttPMITextColorRGB(group_, blue));
  EXPECT_TRUE(Xfer::SetAttPMITextHeight(group_, 3.5));
  double slant = 0.0, height = 0.0;
  double rgb[3] = {-1.0, -1.0, -1.0};
  EXPECT_TRUE(Xfer::GetAttPMITextSlant(group_, slant));
  EXPECT_EQ(slant, 15.0);
  EXPECT_TRUE(Xfer::GetAttPMITextColorRGB(group_, rgb));
  EXPECT_EQ(std::vector<double>(rgb, rgb + 3), std::vector<double>(blue, blue + 3));
  EXPECT_TRUE(Xfer::GetAttPMITextHeight(group_, height));
  EXPECT_EQ(height, 3.5);
}

}  // namespace
