// The end of one translated entity: what the event answers, the links it declares on the
// importer that receives them (the innermost one), and the abort request a connector asks about.
#include "dravo/zilk_end_translate_entity_event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dravo/zilk_callback_shared.h"
#include "dravo/zilk_import_representation.h"
#include "gk/gk_errmgr.h"
#include "zilkbase/zilk_event_bus.h"

namespace {

class EteImporter : public ZILKImportRepresentation {
 public:
  EteImporter() : ZILKImportRepresentation(nullptr) {}
  const ZILKRepType& GetType() const override {
    static const ZILKRepType type(zilk_rep_type::kBRep);
    return type;
  }
  ZILPResult Import(ZILKExportRepresentation*) override { return zilk_result::kSuccess; }

  using ZILKImportRepresentation::ForgetLinksSince;
  using ZILKImportRepresentation::GetLinkMark;

  int LinksOf(uintptr_t source) {
    ZILKIdentifiers targets;
    if (GetEntitiesCreatedFrom(Id(source), targets).IsFailure()) return 0;
    return targets.Count();
  }
  static ZILKIdentifier Id(uintptr_t entity) {
    return ZILKIdentifier(reinterpret_cast<void*>(entity), "ZILKBRepTypeFace", nullptr,
                          "Ps_FaceTag");
  }
};

TEST(ZILKEndTranslateEntityEvent, AnswersAndDeclaresOnlyASuccessWithAValidTarget) {
  const ZILKIdentifier none;
  const struct {
    const char* name;
    uint32_t result;
    uintptr_t source;
    uintptr_t target;  // 0: an identifier naming nothing
    bool answer;
    int links;
  } cases[] = {
      {"success", zilk_result::kSuccess, 10, 20, true, 1},
      {"failure", zilk_result::kFailure, 10, 20, false, 0},
      {"partial success is no success", zilk_result::kPartialSuccess, 10, 20, false, 0},
      {"no target", zilk_result::kSuccess, 10, 0, false, 0},
      // The made entity is translated, though nobody can ask after a source naming nothing.
      {"no source", zilk_result::kSuccess, 0, 20, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EteImporter importer;
    int fired = 0;
    const ZILKEventSubscription listen(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& e) {
      if (dynamic_cast<const ZILKEndTranslateEntityEvent*>(&e) != nullptr) ++fired;
    });
    {
      const ZILKEndTranslateEntityEvent::Receiver receiver(&importer);
      EXPECT_EQ(
          ZILKEndTranslateEntityEvent::Fire(c.result, c.source ? EteImporter::Id(c.source) : none,
                                            c.target ? EteImporter::Id(c.target) : none),
          c.answer);
    }
    EXPECT_EQ(fired, 1) << "every end goes on the bus";
    EXPECT_EQ(importer.LinksOf(10), c.links);
  }
}

TEST(ZILKEndTranslateEntityEvent, TheInnermostImporterReceivesAndScopesUnwind) {
  EteImporter outer, inner;
  EXPECT_EQ(ZILKEndTranslateEntityEvent::GetReceiver(), nullptr);
  {
    const ZILKEndTranslateEntityEvent::Receiver a(&outer);
    {
      const ZILKEndTranslateEntityEvent::Receiver b(&inner);
      ZILKIdentifiers targets;
      targets.Add(EteImporter::Id(21));
      targets.Add(ZILKIdentifier());
      targets.Add(EteImporter::Id(22));
      EXPECT_TRUE(
          ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(1), targets));
    }
    EXPECT_EQ(ZILKEndTranslateEntityEvent::GetReceiver(), &outer);
    EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(2),
                                                  EteImporter::Id(23)));
  }
  EXPECT_EQ(ZILKEndTranslateEntityEvent::GetReceiver(), nullptr);
  // Outside every scope the answer stands and nothing is declared anywhere.
  EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(3),
                                                EteImporter::Id(24)));
  EXPECT_EQ(inner.LinksOf(1), 2) << "the invalid target is skipped";
  EXPECT_EQ(inner.LinksOf(2), 0);
  EXPECT_EQ(outer.LinksOf(1), 0);
  EXPECT_EQ(outer.LinksOf(2), 1);
  EXPECT_EQ(outer.LinksOf(3) + inner.LinksOf(3), 0);
}

// An importer that undoes a step takes back the links declared since its mark, and only those.
TEST(ZILKEndTranslateEntityEvent, LinksDeclaredAfterAMarkAreTakenBack) {
  EteImporter importer;
  const ZILKEndTranslateEntityEvent::Receiver receiver(&importer);
  EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(1),
                                                EteImporter::Id(31)));
  const int mark = importer.GetLinkMark();
  ZILKIdentifiers two;
  two.Add(EteImporter::Id(32));
  two.Add(EteImporter::Id(33));
  EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(1), two));
  EXPECT_TRUE(ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(2),
                                                EteImporter::Id(34)));
  // Nothing valid to declare: no entry to take back either.
  EXPECT_FALSE(ZILKEndTranslateEntityEvent::Fire(zilk_result::kSuccess, EteImporter::Id(3),
                                                 ZILKIdentifier()));
  EXPECT_EQ(importer.LinksOf(1), 3);
  EXPECT_EQ(importer.LinksOf(2), 1);
  importer.ForgetLinksSince(mark);
  EXPECT_EQ(importer.LinksOf(1), 1);
  EXPECT_EQ(importer.LinksOf(2), 0);
  ZILKIdentifiers kept;
  ASSERT_TRUE(importer.GetEntitiesCreatedFrom(EteImporter::Id(1), kept).IsSuccess());
  EXPECT_EQ(kept.At(0).GetEntityValue(), 31u);
  EXPECT_EQ(importer.GetLinkMark(), mark);
  importer.ForgetLinksSince(mark + 5);  // a mark ahead of the links takes nothing
  importer.ForgetLinksSince(-1);        // nor does one that no mark can be
  EXPECT_EQ(importer.LinksOf(1), 1);
}

// Asking leaves the request for the abort check that ends the operation.
TEST(ZILKCallbackShared, IsAbortedAnswersThePendingRequestWithoutTakingIt) {
  EXPECT_FALSE(ZILKCallbackShared::IsAborted());
  ZILKCallbackShared::RequestAbort();
  EXPECT_TRUE(ZILKCallbackShared::IsAborted());
  EXPECT_TRUE(ZILKCallbackShared::IsAborted());
  EXPECT_THROW(Gk_ErrMgr::checkAbort(), Gk_ErrMgr::AbortValue);
  EXPECT_FALSE(ZILKCallbackShared::IsAborted());
  EXPECT_NO_THROW(Gk_ErrMgr::checkAbort());
}

}  // namespace
