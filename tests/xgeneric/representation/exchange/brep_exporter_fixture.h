// Fixtures of the B-rep exporter tests: a started connector with source documents made of kernel
// bodies, either listed directly or saved to a native file and loaded back as the toolkit would.
#pragma once

#include <string>
#include <vector>

#include "dravo/zilk_document.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_file.h"
#include "zilktest/file_test_support.h"

class BRepExporterSession : public TopologySession {
 protected:
  static Ps_DocumentTag* Tag(const ZILKDocumentHandle& doc) {
    return static_cast<Ps_DocumentTag*>(doc.Get());
  }

  // A source document listing the bodies, without a file.
  static ZILKDocumentHandle ListedDocument(const std::vector<int>& bodies) {
    ZILKDocumentHandle doc(new Ps_DocumentTag(true, false));
    for (int body : bodies) EXPECT_TRUE(Tag(doc)->AddEntity(body));
    return doc;
  }

  // The bodies saved by a target document to a native file, and that file loaded by a source
  // document: the document the toolkit reads from.
  ZILKDocumentHandle LoadedDocument(const std::vector<int>& bodies) {
    const std::string path = folder_.File("part" + std::to_string(files_++));
    EXPECT_TRUE(Ps_OptionDoc::SaveMode->SetValue(0).IsSuccess());
    {
      ZILKDocumentHandle target = FileDocument(false, path);
      for (int body : bodies) EXPECT_TRUE(Tag(target)->AddEntity(body));
      EXPECT_TRUE(target->DoSave().IsSuccess());
    }
    ZILKDocumentHandle source = FileDocument(true, path);
    EXPECT_TRUE(source->DoLoadHeader().IsSuccess()) << path;
    EXPECT_TRUE(source->DoLoad().IsSuccess()) << path;
    return source;
  }

 private:
  static ZILKDocumentHandle FileDocument(bool source, const std::string& path) {
    ZILKDocumentHandle doc(new Ps_DocumentTag(source, !source));
    EXPECT_TRUE(
        doc->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
    return doc;
  }

  zilkmil::testing::TempFolder folder_;
  int files_ = 0;
};
