// The public GENERIC document: part tags handed in by the caller or filled by the document.
#include "admin/zilpgenericdocument.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PublicGenericDocument, BuiltFromTagsHandsOutTheCallersPointer) {
  const int tags[] = {11, 12, 13};
  ZILPGenericDocument document(3, tags);
  ASSERT_TRUE(document.IsValid());
  int count = 0;
  const int* parts = nullptr;
  ASSERT_TRUE(document.GetParts(count, parts).IsSuccess());
  EXPECT_EQ(count, 3);
  // Compares addresses, not elements: the document hands back the caller's own array, so that
  // array has to stay alive while the parts are in use.
  EXPECT_EQ(parts, tags);
  // The tags are the document's native data too.
  void* data = nullptr;
  ZILKString name("ZILKEntities");
  ASSERT_TRUE(document.GetImpl()->GetNativeData(data, name).IsSuccess());
  const auto* entities = static_cast<const ZILKDynamicArray<int>*>(data);
  ASSERT_EQ(entities->Count(), 3);
  EXPECT_EQ((*entities)[2], 13);
  // Detaching also ends the native-data answer: the same query that gave three entities above
  // fails afterwards.
  ASSERT_TRUE(document.DetachEntities().IsSuccess());
  data = nullptr;
  EXPECT_FALSE(document.GetImpl()->GetNativeData(data, name).IsSuccess());
  ZILKString type;
  EXPECT_EQ(document.GetImpl()->GetType(), ZILKString("GENERIC"));
}  // the destructor must not free the caller's array (the sanitizer build checks it)

TEST(PublicGenericDocument, DefaultDocumentFillsAndKeepsItsOwnBuffer) {
  ZILPGenericDocument document;
  int count = -1;
  const int* parts = nullptr;
  // The failure code does not mean the outputs are untouched: count goes from -1 to 0 and parts
  // receives a non-null buffer.
  const ZILPResult first = document.GetParts(count, parts);
  EXPECT_EQ(first.Code(), zilk_result::kNotFound) << "the native-data query's result";
  EXPECT_EQ(count, 0);
  ASSERT_NE(parts, nullptr);
  const int* again = nullptr;
  // The second call succeeds with the same pointer, so the buffer from the first call is kept and
  // reused even though that call reported kNotFound.
  EXPECT_TRUE(document.GetParts(count, again).IsSuccess());
  EXPECT_EQ(again, parts);
}

TEST(PublicGenericDocument, DetachBeforeAnyFetchDoesNothing) {
  ZILPGenericDocument document;
  EXPECT_TRUE(document.DetachEntities().IsSuccess());
}

TEST(PublicGenericDocument, DetachedBufferBelongsToTheCaller) {
  const int* parts = nullptr;
  {
    ZILPGenericDocument document;
    int count = 0;
    (void)document.GetParts(count, parts);
    // Detaching has to happen before the block ends. Otherwise the destructor would still own the
    // buffer and the free below would release it a second time. parts is declared outside the
    // block so that the pointer outlives the document.
    ASSERT_TRUE(document.DetachEntities().IsSuccess());
  }
  std::free(const_cast<int*>(parts));  // freed once, by its new owner
}

TEST(PublicGenericDocument, CopiesShareTheImplementation) {
  const int tags[] = {5};
  ZILPGenericDocument document(1, tags);
  ZILPGenericDocument copy(document);
  EXPECT_EQ(copy.GetImpl(), document.GetImpl());
}

TEST(PublicGenericDocument, DocumentWithoutImplementationIsInvalid) {
  ZILPGenericDocument document;
  // Takes the implementation away, after which both calls report kInvalidValue instead of reaching
  // through a null pointer.
  document.SetData(nullptr);
  int count = 0;
  const int* parts = nullptr;
  EXPECT_EQ(document.GetParts(count, parts).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(document.DetachEntities().Code(), zilk_result::kInvalidValue);
}

}  // namespace
