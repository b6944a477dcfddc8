// The connector's documents for the nested translation of each part of an assembly, registered
// with the framework's factory by the connector's start.
#pragma once

#include <gtest/gtest.h>

#include "dravo/zilk_document_factory.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkpeer/zilk_peer_document.h"

// The connector registers its documents when it starts: a started connector has them.
inline bool RegisterGenericDocuments() {
  return ZILKDocumentFactory::GetInstance().IsRegistered("GENERIC");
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
