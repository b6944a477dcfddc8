// A native part file translated by the connector into the peer's .brep document, and the shape
// read back from it with Open CASCADE's own reader.
#pragma once

#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shape.hxx>
#include <string>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_document.h"

// Writes the peer's document of the kind (ZILKPeerDocument::kBRep, kStep...) at `out`; false
// (reported) when the translation fails.
inline bool TranslateToPeer(const std::string& native, const char* kind, const std::string& out) {
  const auto file = [](const std::string& path) {
    return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
  };
  ZILKDocument* made = nullptr;
  EXPECT_EQ(CreateSourceDocument(&made), 0);
  if (made == nullptr) return false;
  ZILKDocumentHandle source(made);
  ZILKConverter converter;
  EXPECT_TRUE(source->SetFileHandle(file(native)).IsSuccess());
  EXPECT_TRUE(source->DoLoadHeader().IsSuccess());
  EXPECT_TRUE(source->DoLoad().IsSuccess());
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
  EXPECT_TRUE(target->SetFileHandle(file(out)).IsSuccess());
  const bool translated = ZILKTranslation::Run(&converter, source, target).IsSuccess();
  EXPECT_TRUE(translated);
  return translated;
}

// The shape of the peer's .brep written at `out`; null when the translation or the read fails
// (reported).
inline TopoDS_Shape TranslateToPeerBRep(const std::string& native, const std::string& out) {
  if (!TranslateToPeer(native, ZILKPeerDocument::kBRep, out)) return TopoDS_Shape();
  TopoDS_Shape back;
  BRep_Builder builder;
  EXPECT_TRUE(BRepTools::Read(back, out.c_str(), builder));
  return back;
}
