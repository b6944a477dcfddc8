// The connector's documents for the nested translation of each part of an assembly, registered
// with the framework's factory as a host registers them.
#pragma once

#include <gtest/gtest.h>

#include "dravo/zilk_document_factory.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkpeer/zilk_peer_document.h"

inline ZILPResult MakeGenericDocument(bool source, bool target, ZILKDocument*& document) {
  document = nullptr;
  const int made =
      source && !target ? CreateSourceDocument(&document) : CreateTargetDocument(&document);
  return made == 0 ? ZILPResult(zilk_result::kSuccess) : ZILPResult(zilk_result::kFailure);
}

// Registers the documents unless the process already has them.
inline bool RegisterGenericDocuments() {
  ZILKDocumentFactory& factory = ZILKDocumentFactory::GetInstance();
  return factory.IsRegistered("GENERIC") ||
         factory.Register("GENERIC", MakeGenericDocument).IsSuccess();
}

// Suites that translate between the peer's files and GENERIC documents, an assembly's nested
// parts included: the connector started, the peer and the GENERIC documents registered.
class GenericDocumentsSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
    ASSERT_TRUE(RegisterGenericDocuments());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }
};
