// The attribute singletons' shared shape: one definition per class, found again after a Clear or a
// new kernel session, and writes that leave nothing behind when they fail.
#include "util/attributes/ps_attribsingleton.h"

#include <iterator>
#include <string>

#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribwrite.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

// The owners are face and body, with edge left out, and the last test uses an edge to see a write
// refused. Field 0 holds integers and field 1 a Unicode string, so these orders fix the indexes 0
// and 1 that the tests pass.
const int kProbeOwners[] = {zilkmil::kClassFace, zilkmil::kClassBody};
const ZILKMILAttbFieldTypeEnm kProbeFields[] = {zilkmil::kFieldIntegers,
                                                zilkmil::kFieldUnicodeString};
const ZILKMILAttribDefnDef kProbeRecord{
    "ATTRIB_XGENERIC_TEST_PROBE", zilkmil::kAttribDefClassSingle, 2, kProbeOwners, 2, kProbeFields};
// Two classes below share this record. The look-up test expects the name to be absent from its
// kernel session, so it must not run in a session where SessionProbeAttrib has registered it.
const ZILKMILAttribDefnDef kSessionProbeRecord{"ATTRIB_XGENERIC_TEST_SESSION_PROBE",
                                               zilkmil::kAttribDefClassSingle,
                                               2,
                                               kProbeOwners,
                                               2,
                                               kProbeFields};

// The constructor is private, so the instance can only come from the base template, which needs
// the friend declaration to make it.
class ProbeAttrib : public Ps_AttribSingleton<ProbeAttrib> {
 private:
  friend class Ps_AttribSingleton<ProbeAttrib>;
  ProbeAttrib() : Ps_AttribSingleton(kProbeRecord, Ps_AttribForm::kSilent) {}
};

class LookUpProbeAttrib : public Ps_AttribSingleton<LookUpProbeAttrib> {
 private:
  friend class Ps_AttribSingleton<LookUpProbeAttrib>;
  LookUpProbeAttrib() : Ps_AttribSingleton(kSessionProbeRecord, Ps_AttribForm::kLookUpOnly) {}
};

class SessionProbeAttrib : public Ps_SessionAttribSingleton<SessionProbeAttrib> {
 private:
  friend class Ps_SessionAttribSingleton<SessionProbeAttrib>;
  SessionProbeAttrib()
      : Ps_SessionAttribSingleton(kSessionProbeRecord, Ps_AttribForm::kAsserting) {}
};

using AttribSingleton = TopologySession;

// Returns -1 when the kernel refuses the query, so that a refusal is not mistaken for an entity
// with no attributes.
int ProbeCount(int entity, int def) {
  int n = 0;
  int* attribs = nullptr;
  if (ZILKMILEntityGetAttribs(entity, def, &n, &attribs) != zilkmil::kResultOk) return -1;
  if (attribs != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, attribs);
  return n;
}

TEST_F(AttribSingleton, ClearFindsTheSameDefinitionAgain) {
  ProbeAttrib& first = ProbeAttrib::Instance();
  EXPECT_EQ(&first, &ProbeAttrib::Instance());
  // The tag is copied out here because Clear drops the instance, after which the reference must
  // not be used.
  const int def = first.GetAttribDef();
  ASSERT_NE(def, 0);
  ProbeAttrib::Clear();
  EXPECT_FALSE(ProbeAttrib::Exists());
  EXPECT_EQ(ProbeAttrib::Instance().GetAttribDef(), def) << "found by name, not registered again";
  ProbeAttrib::Clear();
  // A look-up-only class never registers: its tag stays 0 and writes fail.
  LookUpProbeAttrib::Clear();
  EXPECT_EQ(LookUpProbeAttrib::Instance().GetAttribDef(), 0);
  // Asking by name as well shows that making the look-up instance registered nothing as a side
  // effect.
  EXPECT_EQ(Ps_AttribDefUtil::Find(kSessionProbeRecord.name), 0);
  LookUpProbeAttrib::Clear();
}

// After the connector's session ends and a new one starts, a function-local singleton works on
// the new session's definition, never on a tag of the ended one.
TEST_F(AttribSingleton, FunctionLocalSingletonFollowsTheKernelSession) {
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE("session " + std::to_string(cycle));
    // The box is made again in each cycle because the restart below ends the session that the
    // previous body belonged to.
    const int body = MakeBox();
    const int def = SessionProbeAttrib::Instance().GetAttribDef();
    ASSERT_NE(def, 0);
    EXPECT_EQ(def, Ps_AttribDefUtil::Find(kSessionProbeRecord.name));
    {
      // The inner scope ends the write before the value is read back. The cycles write 40, 41 and
      // 42, so a value from an earlier cycle cannot pass.
      Ps_AttribWrite write(body, def);
      EXPECT_TRUE(write.Integer(0, 40 + cycle));
    }
    int value = 0;
    EXPECT_TRUE(
        Ps_AttribRead::Integer(body, SessionProbeAttrib::Instance().GetAttribDef(), 0, value));
    EXPECT_EQ(value, 40 + cycle);
    ASSERT_EQ(ConnectorShutdown(), 0);
    ASSERT_EQ(ConnectorStartup(), 0);
  }
}

TEST_F(AttribSingleton, FailedWriteLeavesNoAttributeAndAReusedOneKeepsItsValue) {
  const int body = MakeBox();
  const int face = List(ZILKMILBodyGetFaces, body).front();
  const int def = ProbeAttrib::Instance().GetAttribDef();
  // Exactly kPsUnicodeFixedBuffer characters: the test expects the fixed form to refuse this text
  // and the sized form to take it.
  const ZILKString tooLong(std::wstring(kPsUnicodeFixedBuffer, L'\u00e9').c_str());
  {
    Ps_AttribWrite write(face, def);
    // Made means that this write created the attribute, which is why its failure must remove it
    // again when the scope ends.
    ASSERT_TRUE(write.Made());
    EXPECT_FALSE(write.Unicode(1, tooLong, Ps_UnicodeBuffer::kFixed));
  }
  EXPECT_EQ(ProbeCount(face, def), 0) << "the refused write took its attribute away";
  {
    Ps_AttribWrite write(face, def);
    EXPECT_TRUE(write.Integer(0, 7));
  }
  {
    // The one attribute is there: the common form gets no attribute, the reuse form takes it.
    Ps_AttribWrite fresh(face, def);
    EXPECT_FALSE(fresh.HasAttrib());
    Ps_AttribWrite reuse(face, def, Ps_AttribWrite::Form::kReuse);
    ASSERT_TRUE(reuse.HasAttrib());
    // This write did not create the attribute, so the refused text that follows must not delete
    // it, and the 7 in field 0 must still be there afterwards.
    EXPECT_FALSE(reuse.Made());
    EXPECT_FALSE(reuse.Unicode(1, tooLong, Ps_UnicodeBuffer::kFixed));
    EXPECT_TRUE(reuse.Unicode(1, ZILKString(L"\u00e9t\u00e9"), Ps_UnicodeBuffer::kFixed));
    EXPECT_TRUE(reuse.Unicode(1, tooLong, Ps_UnicodeBuffer::kSized));
  }
  int value = 0;
  EXPECT_TRUE(Ps_AttribRead::Integer(face, def, 0, value));
  EXPECT_EQ(value, 7);
  ZILKString text;
  EXPECT_TRUE(Ps_AttribRead::Unicode(face, def, 1, text));
  EXPECT_EQ(text, tooLong);
  // An entity of a class outside the owners gets nothing.
  const int edge = List(ZILKMILBodyGetEdges, body).front();
  Ps_AttribWrite refused(edge, def);
  EXPECT_FALSE(refused.HasAttrib());
  // A count of 0 rather than -1 also shows that the kernel accepted the query on the edge.
  EXPECT_EQ(ProbeCount(edge, def), 0);
  ProbeAttrib::Clear();
}

}  // namespace
