// Fixture of the name and string attribute tests: a started connector in which every text
// singleton starts and ends unbound (a test's kernel session is its own), with the entities of a
// box and an assembly instancing it, and a listener that keeps the warnings fired.
#pragma once

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attalias.h"
#include "util/attributes/ps_attid.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attstoragepath.h"
#include "util/attributes/ps_attstring.h"
#include "util/attributes/zilkgenericattmaterial.h"
#include "util/attributes/zilkgenericattpartdefinition.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_assemblies.h"

// The number of the entity's attributes of a definition (-1 when the kernel refuses the query).
inline int AttTextCount(int entity, int def) {
  int n = 0;
  int* attribs = nullptr;
  if (ZILKMILEntityGetAttribs(entity, def, &n, &attribs) != zilkmil::kResultOk) return -1;
  if (attribs != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, attribs);
  return n;
}

// Texts of every length and plane: Latin-1, the euro sign (three UTF-8 bytes) and a character
// outside the basic plane (two UTF-16 units).
inline ZILKString AttTextNonAscii(size_t length) {
  static const wchar_t kPattern[] = L"\u00c4\u00f8\u20ac\U0001F600ab\u4e2d ";
  std::wstring text;
  for (size_t i = 0; i < length; ++i) text += kPattern[i % (std::size(kPattern) - 1)];
  return ZILKString(text.c_str(), text.size());
}

class AttTextSession : public TopologySession {
 public:
  enum Kind { kBody, kRegion, kShell, kFace, kLoop, kEdge, kCoedge, kVertex, kAssembly, kInstance };

 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = MakeBox();
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly_), zilkmil::kResultOk);
    ZILKMILInstanceDef placed;
    placed.part = body_;
    placed.assembly = assembly_;
    ASSERT_EQ(ZILKMILInstanceCreate(&placed, &instance_), zilkmil::kResultOk);
  }

  // One entity of the kind, fresh for every call where the box has enough of them.
  int Entity(Kind kind) {
    switch (kind) {
      case kBody:
        return body_;
      case kRegion:
        return List(ZILKMILBodyGetLumps, body_).front();
      case kShell:
        return List(ZILKMILBodyGetShells, body_).front();
      case kFace:
        return Next(ZILKMILBodyGetFaces);
      case kLoop:
        return Next(ZILKMILBodyGetLoops);
      case kEdge:
        return Next(ZILKMILBodyGetEdges);
      case kCoedge:
        return Next(ZILKMILBodyGetCoedges);
      case kVertex:
        return Next(ZILKMILBodyGetVertices);
      case kAssembly:
        return assembly_;
      case kInstance:
        return instance_;
    }
    return 0;
  }

  int body_ = 0, assembly_ = 0, instance_ = 0;

 private:
  int Next(ZILKMILResult (*query)(int, int*, int**)) {
    const std::vector<int> all = List(query, body_);
    return all[used_[query]++ % all.size()];
  }
  std::map<ZILKMILResult (*)(int, int*, int**), size_t> used_;
};

// Keeps the texts of the warnings fired while it lives.
class AttTextWarnings {
 public:
  AttTextWarnings()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event)) {
            texts_.push_back(warning->GetText());
          }
        }) {}
  const std::vector<ZILKString>& Texts() const { return texts_; }
  void Reset() { texts_.clear(); }

 private:
  std::vector<ZILKString> texts_;
  ZILKEventSubscription subscription_;
};
