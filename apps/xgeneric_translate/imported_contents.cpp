// The read-back count of a written part file.
#include "imported_contents.h"

#include <filesystem>
#include <set>
#include <vector>

#include "command_words.h"
#include "zilkmil/zilkmil.h"

namespace {

// A kernel list, released after it is copied; false when the query fails.
bool ListOf(ZILKMILResult (*query)(int, int*, int**), int entity, std::vector<int>& list) {
  int n = 0;
  int* items = nullptr;
  const ZILKMILResult result = query(entity, &n, &items);
  // The array is copied and released before the result is looked at, so one handed back along with
  // a failure is not leaked. Without an array the list is emptied, since callers reuse the same
  // vector for several queries.
  if (items != nullptr) {
    list.assign(items, items + n);
    static_cast<void>(ZILKMILMemoryRelease(items));  // a release failing leaves a copy made
  } else {
    list.clear();
  }
  return result == zilkmil::kResultOk;
}

// Counts what one read brought in. A single Counter serves every top-level part, so seen_ spans
// them all: a body reached both as a free part and through an assembly, or through two assemblies,
// is counted at its first meeting only. order_ holds the same entities as seen_ in the order they
// were met, which a set would lose and the deletion afterwards needs.
class Counter {
 public:
  explicit Counter(ImportedContents& contents) : contents_(contents) {}

  // A part and everything it places, depth first in the order the assemblies list their parts,
  // without recursion (a file may nest many thousands of levels).
  bool Part(int part) {
    // An entity may wait here more than once when several assemblies list it; the repeats are
    // dropped when they are popped, by the seen_ test in Body and Assembly. Example: assembly A
    // lists parts B and C, so popping A pushes C, then B, and B with all it places is done before
    // C.
    std::vector<int> stack{part};
    while (!stack.empty()) {
      const int next = stack.back();
      stack.pop_back();
      int kind = 0;
      if (ZILKMILEntityGetClass(next, &kind) != zilkmil::kResultOk) return false;
      // Whatever is not an assembly is handled as a body, and a failing query there ends the
      // count.
      if (kind != zilkmil::kClassAssembly) {
        if (!Body(next)) return false;
      } else if (!Assembly(next, stack)) {
        return false;
      }
    }
    return true;
  }

  const std::vector<int>& Seen() const { return order_; }

 private:
  // Counts an assembly met first, and puts its parts on the stack, the first on top.
  bool Assembly(int assembly, std::vector<int>& stack) {
    // Meeting an assembly again is a success that adds nothing and pushes nothing. A subassembly
    // holding 3 instances and placed twice therefore adds 3 to the instances, not 6.
    if (!seen_.insert(assembly).second) return true;
    order_.push_back(assembly);
    ++contents_.assemblies;
    std::vector<int> instances;
    if (!ListOf(ZILKMILAssemblyGetInstances, assembly, instances)) return false;
    contents_.instances += static_cast<int>(instances.size());
    std::vector<int> parts;
    if (!ListOf(ZILKMILAssemblyGetParts, assembly, parts)) return false;
    stack.insert(stack.end(), parts.rbegin(), parts.rend());
    return true;
  }

  bool Body(int body) {
    if (!seen_.insert(body).second) return true;
    // Recorded before the queries that may fail, so that a body whose count breaks off is still
    // among those deleted.
    order_.push_back(body);
    int type = -1;
    if (ZILKMILBodyGetType(body, &type) != zilkmil::kResultOk) return false;
    switch (type) {
      case zilkmil::kBodyTypeGeneral:
        ++contents_.mixed;
        break;
      case zilkmil::kBodyTypeSolid:
        ++contents_.solids;
        break;
      case zilkmil::kBodyTypeSheet:
        ++contents_.sheets;
        break;
      case zilkmil::kBodyTypeWire:
        ++contents_.wires;
        break;
      case zilkmil::kBodyTypeAcorn:
        ++contents_.acorns;
        break;
      case zilkmil::kBodyTypeMinimum:
        ++contents_.points;
        break;
      // A body of another type adds to none of the kinds, yet its faces and edges are still
      // counted below.
      default:
        break;
    }
    std::vector<int> items;
    if (!ListOf(ZILKMILBodyGetFaces, body, items)) return false;
    contents_.faces += static_cast<int>(items.size());
    for (int face : items) {
      int surface = 0;
      if (ZILKMILFaceGetSurface(face, &surface) != zilkmil::kResultOk) return false;
      // A surface tag of 0 means the face has none; the face stays in the face count as well.
      if (surface == 0) ++contents_.bareFaces;
    }
    if (!ListOf(ZILKMILBodyGetEdges, body, items)) return false;
    contents_.edges += static_cast<int>(items.size());
    return true;
  }

  ImportedContents& contents_;
  std::set<int> seen_;
  std::vector<int> order_;
};

}  // namespace

bool ReadBackContents(const std::string& path, int mode, ImportedContents& contents) {
  // Starts from zero, so a struct used before does not add to this count, and a failed read leaves
  // all counts at zero. When counting fails later, the numbers reached so far remain, and only the
  // false result tells them from a full count.
  contents = ImportedContents();
  ZILKMILFileReadOpt options;
  options.format = mode;
  int n = 0;
  int* parts = nullptr;
  const std::u16string wide = std::filesystem::path(path).u16string();
  if (ZILKMILRead(wide.c_str(), &options, &n, &parts) != zilkmil::kResultOk) return false;
  const std::vector<int> read(parts, parts + n);
  if (parts != nullptr) static_cast<void>(ZILKMILMemoryRelease(parts));
  Counter counter(contents);
  bool counted = true;
  // The first failure stops the counting: the && no longer calls Part for the parts that follow,
  // and the result stays false.
  for (int part : read) counted = counted && counter.Part(part);
  // Assemblies go before the bodies they place; what the read made leaves the session again.
  std::vector<int> gone = counter.Seen();
  if (!gone.empty())
    static_cast<void>(ZILKMILDeleteEntity(static_cast<int>(gone.size()), gone.data()));
  return counted;
}

std::string ImportedContentsText(const ImportedContents& contents) {
  struct Kind {
    int count;
    const char* one;
    const char* many;
  };
  const Kind kinds[] = {
      {contents.mixed, "Mixed Body", "Mixed Bodies"},
      {contents.solids, "Solid Body", "Solid Bodies"},
      {contents.sheets, "Sheet Body", "Sheet Bodies"},
      {contents.wires, "Wire Body", "Wire Bodies"},
      {contents.acorns, "Acorn Body", "Acorn Bodies"},
      {contents.points, "Free Point", "Free Points"},
  };
  std::string text;
  for (const Kind& kind : kinds) {
    if (kind.count == 0) continue;
    text += (text.empty() ? "" : ", ") + Counted(kind.count, kind.one, kind.many);
  }
  // Put in before the lines below, which each begin with a comma and need something ahead of them.
  if (text.empty()) text = "no body";
  if (contents.assemblies > 0)
    text += ", " + Counted(contents.assemblies, "assembly", "assemblies");
  if (contents.instances > 0) text += ", " + Counted(contents.instances, "instance", "instances");
  text += ", " + Counted(contents.faces, "face", "faces");
  text += ", " + Counted(contents.edges, "edge", "edges");
  return text;
}
