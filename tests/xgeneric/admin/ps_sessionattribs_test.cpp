// Across connector sessions every attribute singleton works on the definition of the kernel
// session of the moment: the session end clears those held behind a pointer, the function-local
// ones find theirs again, and no definition name is ever registered twice.
#include <functional>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "util/attributes/ps_attalias.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attconvunit.h"
#include "util/attributes/ps_attent.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attgrouptype.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attid.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attmockupsolid.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attpointer.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_attribdefutil.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attstoragepath.h"
#include "util/attributes/ps_attstring.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_attunboundplane.h"
#include "util/attributes/ps_attwcs.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "util/attributes/zilkgenericattlayername.h"
#include "util/attributes/zilkgenericattmaterial.h"
#include "util/attributes/zilkgenericattpartdefinition.h"

namespace {

// Pairs each attribute singleton with the name of its definition and checks the pair in three
// kernel sessions in a row. The table stores callables instead of tags or instances, so every
// check asks the singleton again in the session then running. Each pass registers a filler
// definition, compares every singleton's tag with the one found by name, then stops and restarts
// the connector. A tag kept from an ended session would show up as a mismatch in the next pass.
struct SessionAttribCase {
  const char* name;
  // Answers the definition tag as it is at the moment of the call; the test takes 0 to mean that
  // there is no definition.
  std::function<int()> def;
};

template <class T>
SessionAttribCase SessionCase(const char* name) {
  // The lambda captures nothing and calls T::Instance() on each run. A reference taken here once
  // could outlive the instance, since the session end clears some of the singletons.
  return {name, [] { return T::Instance().GetAttribDef(); }};
}

// Each name must be exactly the one its class registers, because the test looks the definition up
// by that text. The two string attributes take their name as an argument of Instance, so they need
// a lambda of their own in place of SessionCase.
std::vector<SessionAttribCase> SessionAttribCases() {
  return {
      SessionCase<Ps_AttEnt>("ATTRIB_XGENERIC_ENTITY"),
      SessionCase<Ps_AttColor>("ATTRIB_XGENERIC_COLOUR"),
      SessionCase<Ps_AttConvUnit>("ATTRIB_XGENERIC_CONVFACT"),
      SessionCase<Ps_AttFaceID>("ATTRIB_XGENERIC_FACEID"),
      SessionCase<Ps_AttId>("ATTRIB_XGENERIC_ID"),
      SessionCase<Ps_AttLayer>("ATTRIB_XGENERIC_LAYER"),
      SessionCase<Ps_AttLineType>("ATTRIB_XGENERIC_LINETYPE"),
      SessionCase<Ps_AttName>("ATTRIB_XGENERIC_NAME"),
      SessionCase<Ps_AttPick>("ATTRIB_XGENERIC_PICK"),
      SessionCase<Ps_AttPointer>("ATTRIB_ZILKGENERICLAYER_POINTER"),
      SessionCase<Ps_AttShow>("ATTRIB_XGENERIC_SHOW"),
      SessionCase<Ps_AttSuppressed>("ATTRIB_XGENERIC_SUPPRESSED"),
      SessionCase<Ps_AttThickness>("ATTRIB_XGENERIC_THICKNESS"),
      SessionCase<Ps_AttGSLayer>("AttGS_PS_Layer"),
      SessionCase<Ps_AttGSLineType>("AttGS_Cat_LineType"),
      SessionCase<Ps_AttGSPick>("AttGS_Cat_Pick"),
      SessionCase<Ps_AttGSShow>("AttGS_Cat_Show"),
      SessionCase<Ps_AttGSThickness>("AttGS_Cat_Thickness"),
      SessionCase<Ps_AttMockupSolid>("ATTRIB_XGENERIC_SOLIDM"),
      SessionCase<Ps_AttAlias>("ATTRIB_XGENERIC_ALIAS"),
      SessionCase<ZILKGenericAttPartDefinition>("ATTRIB_XGENERIC_PART_DEFINITION"),
      {"ATTRIB_GENERIC_NAME",
       [] { return Ps_AttString::Instance(ZILKString("ATTRIB_GENERIC_NAME")).GetAttribDef(); }},
      SessionCase<ZILKGenericAttUnicodeName>("ZILATTRIB_UNICODENAME"),
      SessionCase<Ps_AttGroupType>("ZILATTRIB_GROUP_TYPE"),
      SessionCase<Ps_AttPsTag>("ZILATTRIB_TAG"),
      SessionCase<Ps_AttWcs>("ATTRIB_XGENERIC_WCS"),
      SessionCase<ZILKGenericAssemblyCutToolAttrib>("ZILATTRIB_ASSY_CUT_TOOL"),
      SessionCase<ZILKGenericAssemblyCutFeatureAttrib>("ZILATTRIB_ASSY_CUT_FEATURE"),
      SessionCase<Ps_AttStoragePath>("UnicodeStoragePath"),
      SessionCase<Ps_AttUnicodeAlias>("ZILATTRIB_UNICODEALIAS"),
      {"ZILATTRIB_UNICODE_STRING_TEST",
       [] {
         return Ps_AttUnicodeString::Instance(ZILKString("ZILATTRIB_UNICODE_STRING_TEST"))
             .GetAttribDef();
       }},
      SessionCase<Ps_AttUniCodeId>("ZILATTRIB_UNICODEID"),
      SessionCase<ZILKGenericAttMaterial>("ZILATTRIB_MATERIAL_NAME"),
      SessionCase<Ps_AttUnboundPlane>("ATTRIB_XGENERIC_UNBOUNDED_PLANE"),
      SessionCase<ZILKGenericAttLayerName>("ATTRIB_XGENERIC_LAYER_NAME"),
      SessionCase<ZILKGenericAttLayerUnicodeName>("ZILATTRIB_LAYER_UNICODENAME"),
  };
}

using SessionAttribs = ConnectorSession;

TEST_F(SessionAttribs, EverySingletonUsesTheDefinitionOfTheCurrentSession) {
  // Building the table runs none of the callables, so no singleton is touched before the filler of
  // the first session exists, and one table serves all three passes.
  const std::vector<SessionAttribCase> cases = SessionAttribCases();
  // Pass 0 covers the session already running on entry; passes 1 and 2 cover singletons that have
  // been through one and two session ends.
  for (int session = 0; session < 3; ++session) {
    // A definition made in this session before any singleton runs moves the tags the
    // singletons' own registrations get, so an old session's tag would name another definition.
    int filler = 0;
    ZILKMILAttribDefnDef description;
    // The definition description keeps only a pointer to the characters, so the string needs a
    // variable that is still alive at the create call. The names end in 0, 1 and 2, one for each
    // pass.
    const std::string fillerName = "ATTRIB_XGENERIC_TEST_FILLER_" + std::to_string(session);
    description.name = fillerName.c_str();
    ASSERT_EQ(ZILKMILCreateAttribDef(&description, &filler), zilkmil::kResultOk);
    for (const SessionAttribCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in session " + std::to_string(session));
      // The singleton is asked before the lookup by name, since this call may be what registers
      // the definition in the new session.
      const int def = c.def();
      // Without this check, a singleton answering 0 would pass the comparison below if the lookup
      // answered 0 as well. It stops the test at once, while a wrong tag is only recorded and the
      // remaining attributes are still checked.
      ASSERT_NE(def, 0);
      EXPECT_EQ(def, Ps_AttribDefUtil::Find(c.name));
    }
    // One stop ends the kernel session only when the start count is 1; with a nested start the
    // same session would go on. The restart also follows the last pass, so the test leaves the
    // connector started, as it found it.
    ASSERT_EQ(ConnectorShutdown(), 0);
    ASSERT_EQ(ConnectorStartup(), 0);
  }
}

}  // namespace
