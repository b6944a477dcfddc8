// xgeneric-translate IN OUT: translates a native part file into a STEP file (.step, .stp) or a
// .brep file through the connector (the source) and the peer connector (the target), assemblies
// included. The translation's progress goes to the error output, its summary to the output.
// xgeneric-translate --from-brep IN.brep OUT: makes a native part file of a .brep model, scaled
// from its millimetres to the part file's metres, for trying the translation on sample models.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_translation.h"
#include "progress.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
  std::fprintf(stderr, "xgeneric-translate: %s\n", message.c_str());
  return 1;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The peer document kind of an output file, from its extension; null for any other.
const char* KindOf(const fs::path& out) {
  const std::string extension = Lower(out.extension().string());
  if (extension == ".step" || extension == ".stp") return ZILKPeerDocument::kStep;
  if (extension == ".brep") return ZILKPeerDocument::kBRep;
  return nullptr;
}

bool Readable(const fs::path& in) {
  std::error_code error;
  if (!fs::is_regular_file(in, error)) return false;
  std::ifstream stream(in, std::ios::binary);
  return stream.good();
}

// The folder the output goes into exists and takes new files.
bool Writable(const fs::path& out) {
  const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0 &&
         !fs::is_directory(out, error);
}

ZILKFileHandle FileOf(const fs::path& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.string().c_str())));
}

// Starts the connector for the length of a run.
class Session {
 public:
  Session() : started_(ConnectorAvailable() == 1 && ConnectorStartup() == 0) {}
  ~Session() {
    if (started_) ConnectorShutdown();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  bool Started() const { return started_; }

 private:
  bool started_;
};

// The connector's documents, made through its entry points, for the translations that need new
// ones: each part of an assembly is translated on its own, from a document of its own.
ZILPResult MakeGeneric(bool source, bool target, ZILKDocument*& document) {
  document = nullptr;
  const int made =
      source && !target ? CreateSourceDocument(&document) : CreateTargetDocument(&document);
  return made == 0 ? ZILPResult(zilk_result::kSuccess) : ZILPResult(zilk_result::kFailure);
}

bool RegisterDocuments() {
  ZILKDocumentFactory& factory = ZILKDocumentFactory::GetInstance();
  if (ZILKPeerDocument::Register().IsFailure()) return false;
  return factory.IsRegistered("GENERIC") || factory.Register("GENERIC", MakeGeneric).IsSuccess();
}

int FromBRep(const fs::path& in, const fs::path& out) {
  if (!Readable(in)) return Fail("cannot read " + in.string());
  if (!Writable(out)) return Fail("cannot write " + out.string());
  Session session;
  if (!session.Started()) return Fail("the connector did not start");
  int body = 0, transform = 0;
  if (zilkmil::ImportBrepFile(in.string().c_str(), &body) != zilkmil::kResultOk) {
    return Fail(in.string() + " is not a .brep model the kernel can read");
  }
  ZILKMILMorphDef millimetresToMetres;
  for (int i = 0; i < 3; ++i) millimetresToMetres.matrix[i][i] = 1e-3;
  const std::string path = out.string();
  const std::u16string wide(path.begin(), path.end());
  ZILKMILFileSaveOpt options;
  if (ZILKMILCreateTransform(&millimetresToMetres, &transform) != zilkmil::kResultOk ||
      ZILKMILBodyTransform(body, transform, 1e-8) != zilkmil::kResultOk ||
      ZILKMILSave(1, &body, wide.c_str(), &options) != zilkmil::kResultOk) {
    return Fail("cannot make a part file of " + in.string());
  }
  std::printf("xgeneric-translate: %s made of %s (metres)\n", path.c_str(), in.string().c_str());
  return 0;
}

int Translate(const fs::path& in, const fs::path& out) {
  if (!Readable(in)) return Fail("cannot read " + in.string());
  const char* kind = KindOf(out);
  if (kind == nullptr) {
    return Fail("unknown output extension '" + out.extension().string() +
                "' (use .step, .stp or .brep)");
  }
  if (!Writable(out)) return Fail("cannot write " + out.string());
  const auto began = std::chrono::steady_clock::now();
  Session session;
  if (!session.Started()) return Fail("the connector did not start");
  if (!RegisterDocuments()) return Fail("the documents did not register");

  ZILKDocument* made = nullptr;
  if (CreateSourceDocument(&made) != 0 || made == nullptr) return Fail("no source document");
  ZILKDocumentHandle source(made);
  ZILKConverter converter;
  if (source->SetFileHandle(FileOf(in)).IsFailure() || source->DoLoadHeader().IsFailure() ||
      source->DoLoad().IsFailure()) {
    return Fail(in.string() + " is not a part file");
  }
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
  if (target->SetFileHandle(FileOf(out)).IsFailure()) return Fail("cannot name " + out.string());
  const TranslateProgress progress(stderr, began);
  const ZILPResult result = ZILKTranslation::Run(&converter, source, target);
  auto* peer = static_cast<ZILKPeerDocument*>(target.Get());
  if (result.IsFailure()) {
    std::error_code error;
    if (peer->GetNumberOfBodies() == 0) fs::remove(out, error);
    return Fail("the translation into " + out.string() + " failed");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("xgeneric-translate: %s -> %s: %d bodies, %d faces, %d edges, %.2f s\n",
              in.string().c_str(), out.string().c_str(), peer->GetNumberOfBodies(),
              peer->GetNumberOfFaces(), peer->GetNumberOfEdges(), seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--from-brep") return FromBRep(argv[2], argv[3]);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: xgeneric-translate IN OUT       (IN a part file, OUT .step, .stp or "
                 ".brep)\n"
                 "       xgeneric-translate --from-brep IN.brep OUT\n");
    return 2;
  }
  return Translate(argv[1], argv[2]);
}
