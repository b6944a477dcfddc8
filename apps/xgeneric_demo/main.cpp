// The main job until the translation exists: start the connector (which opens the kernel
// session), make a part, save it, read it back in the same session and print a summary of both.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "xgeneric/xgeneric_entrypoints.h"
#include "demo_box.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil.h"

namespace {

using zilkmil::kResultOk;

struct Counts {
  int faces = 0, edges = 0, vertices = 0;
};

// Releases a kernel list after reading its length.
int CountOf(ZILKMILResult (*query)(int, int*, int**), int body) {
  // The answer is -1 when the query or the release fails, a value no real count can take. A null
  // list has nothing to release, so the length read is returned as it is.
  int n = 0;
  int* list = nullptr;
  if (query(body, &n, &list) != kResultOk) return -1;
  if (list != nullptr && ZILKMILMemoryRelease(list) != kResultOk) return -1;
  return n;
}

Counts CountsOf(int body) {
  // The values fill Counts by position, so their order must follow its fields: faces, edges,
  // vertices.
  return {CountOf(ZILKMILBodyGetFaces, body), CountOf(ZILKMILBodyGetEdges, body),
          CountOf(ZILKMILBodyGetVertices, body)};
}

// An empty name covers both a body without the attribute and a failed search for it; "?" marks a
// failure to find the definition, read the text or release it.
std::string NameOf(int body) {
  int def = 0, attrib = 0;
  char* text = nullptr;
  if (ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_NAME", &def) != kResultOk) return "?";
  if (ZILKMILEntityGetFirstAttrib(body, def, &attrib) != kResultOk || attrib == 0) return "";
  if (ZILKMILAttribGetString(attrib, 0, &text) != kResultOk) return "?";
  // The text is copied before its kernel memory is released, so the name returned does not point
  // into it.
  std::string name(text);
  if (ZILKMILMemoryRelease(text) != kResultOk) return "?";
  return name;
}

// Ends the connector before answering the exit code, so it is for use only after ConnectorStartup
// has succeeded, and the caller must return at once without further kernel calls.
int Fail(const char* what, ZILKMILResult code) {
  std::fprintf(stderr, "xgeneric demo: %s failed with kernel result %d\n", what, code);
  ConnectorShutdown();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path file =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::temp_directory_path() / "xgeneric_demo_box.x_t";
  // Fail is not used here, since it would shut down a connector that did not start.
  if (ConnectorAvailable() != 1 || ConnectorStartup() != 0) return 1;
  double precision = 0.0;
  ZILKMILResult r = ZILKMILSessionAskPrecision(&precision);
  if (r != kResultOk) return Fail("asking the kernel session", r);

  // A box made at once from its topology description, named by an attribute.
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  r = xgeneric_demo::MakeBox(&body, &fault);
  // The result and the fault are separate answers, and the box is used only when both are clear.
  if (r != kResultOk || fault != 0) return Fail("creating the box", r);
  int name_def = 0, name = 0;
  r = ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_NAME", &name_def);
  // Each step runs only if the one before it succeeded, so r keeps the first failure. The text
  // goes into field 0, the one NameOf reads.
  if (r == kResultOk) r = ZILKMILCreateEmptyAttrib(body, name_def, &name);
  if (r == kResultOk) r = ZILKMILAttribSetString(name, 0, "Demo box");
  if (r != kResultOk) return Fail("naming the box", r);

  // Save as a transmit file and read it back.
  const ZILKString wide(file.wstring().c_str());
  // The conversion is asked for its size first and then fills the string in place.
  std::u16string path(wide.getConvertToUTF16Size(), u'\0');
  if (wide.convertToUTF16(path.data(), path.size()).IsFailure()) return Fail("naming the file", 1);
  ZILKMILFileSaveOpt save;
  r = ZILKMILSave(1, &body, path.c_str(), &save);
  if (r != kResultOk) return Fail("saving", r);
  ZILKMILFileReadOpt read;
  int n_parts = 0;
  int* parts = nullptr;
  r = ZILKMILRead(path.c_str(), &read, &n_parts, &parts);
  if (r != kResultOk || n_parts != 1) return Fail("reading back", r);
  // The body's tag is taken out before the list that holds it is released; the body itself stays
  // in the session beside the first one.
  const int copy = parts[0];
  r = ZILKMILMemoryRelease(parts);
  if (r != kResultOk) return Fail("releasing the part list", r);

  const Counts before = CountsOf(body), after = CountsOf(copy);
  std::printf("xgeneric demo: saved %s (%ju bytes)\n", file.string().c_str(),
              static_cast<uintmax_t>(std::filesystem::file_size(file)));
  std::printf("  made:      body %d \"%s\": %d faces, %d edges, %d vertices\n", body,
              NameOf(body).c_str(), before.faces, before.edges, before.vertices);
  std::printf("  read back: body %d \"%s\": %d faces, %d edges, %d vertices\n", copy,
              NameOf(copy).c_str(), after.faces, after.edges, after.vertices);
  // Only the counts and the name are compared, not positions or shapes: a box of 6 faces, 12 edges
  // and 8 vertices matches another with those counts and the same name.
  const bool same = before.faces == after.faces && before.edges == after.edges &&
                    before.vertices == after.vertices && NameOf(body) == NameOf(copy);
  // Every query on the two bodies, NameOf included, must come before this, as it ends the session
  // they live in.
  ConnectorShutdown();
  std::printf("  %s\n", same ? "the part came back whole" : "the part came back DIFFERENT");
  return same ? 0 : 1;
}
