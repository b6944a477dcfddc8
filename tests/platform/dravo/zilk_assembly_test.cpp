// The assembly bases: unique parts by walking a source's structure, definition documents made in
// a nested translation's context, and the definition context of the importer.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "box_source_exporter.h"
#include "dravo/zilk_assembly_importer.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilp_document.h"

namespace {

// Definitions are numbers; an instance is (parent, index) numbered 1000 * parent + index.
// Assembly 1 holds part 10 twice and assembly 2; assembly 2 holds parts 10 and 11 and, when
// `cyclic`, assembly 1 again. The roots place 1 and part 12.
class TreeExporter : public ZILKDefaultAssemblyExporter {
 public:
  // A definition counts as an assembly because it is a key of children_, so parts such as 10, 11
  // and 12 must never be given an entry, not even an empty one.
  TreeExporter(ZILKDocument* document, bool cyclic) : ZILKDefaultAssemblyExporter(document) {
    children_[1] = {10, 10, 2};
    children_[2] = {10, 11};
    if (cyclic) children_[2].push_back(1);
  }
  ZILPResult GetComponentsCount(int& count) override {
    count = static_cast<int>(roots_.size());
    return zilk_result::kSuccess;
  }
  // Root instances are numbered from 900000 so that GetDefinition can tell them from nested ones.
  // The largest nested number here is 2002, made for assembly 2 in the cyclic tree.
  ZILPResult GetComponent(int index, ZILKIdentifier& instance) override {
    if (index < 0 || index >= int(roots_.size())) return zilk_result::kFailure;
    instance = Make(900000 + index);
    return zilk_result::kSuccess;
  }
  // Asking a part for its components is a failure, not a count of 0, so a walk has to ask
  // IsAssemblyDefinition or cope with the refusal.
  ZILPResult GetComponentsCount(const ZILKIdentifier& definition, int& count) override {
    auto found = children_.find(definition.GetEntityValue());
    if (found == children_.end()) return zilk_result::kFailure;
    count = static_cast<int>(found->second.size());
    return zilk_result::kSuccess;
  }
  // The index is not checked against the list here; callers take it from GetComponentsCount.
  // Parent and index share one number, so a parent can have at most 1000 children before the
  // numbers of two parents overlap.
  ZILPResult GetComponent(const ZILKIdentifier& definition, int index,
                          ZILKIdentifier& instance) override {
    instance = Make(1000 * definition.GetEntityValue() + index);
    return zilk_result::kSuccess;
  }
  // Elements 0, 4 and 8 are 1 and the other nine are 0: an identity 3 x 3 matrix followed by three
  // zeros. Every instance therefore sits in its parent's place at scale 1.
  ZILPResult GetTransform(const ZILKIdentifier&, double* transform, double& scale) override {
    for (int i = 0; i < 12; ++i) transform[i] = (i % 4 == 0 && i < 9) ? 1 : 0;
    scale = 1;
    return zilk_result::kSuccess;
  }
  // Undoes the numbering of the two GetComponent forms. Instance 1002 is child 2 of assembly 1,
  // hence definition 2; instance 900001 is root 1, hence part 12. The root test must come first,
  // since 900001 / 1000 would otherwise be looked up as parent 900.
  ZILPResult GetDefinition(const ZILKIdentifier& instance, ZILKIdentifier& definition) override {
    const uintptr_t v = instance.GetEntityValue();
    if (v >= 900000) {
      definition = Make(roots_[v - 900000]);
    } else {
      definition = Make(children_.at(v / 1000)[v % 1000]);
    }
    return zilk_result::kSuccess;
  }
  ZILPResult IsAssemblyDefinition(const ZILKIdentifier& definition, bool& assembly) override {
    assembly = children_.count(definition.GetEntityValue()) != 0;
    return zilk_result::kSuccess;
  }

 private:
  // Instances and definitions carry the same type string, so nothing but the number ranges tells
  // them apart.
  ZILKIdentifier Make(uintptr_t value) {
    return ZILKIdentifier(box_source::Entity(value), ZILKAssemblyTypeComponentDefinition, this, "");
  }
  std::vector<uintptr_t> roots_{1, 12};
  std::map<uintptr_t, std::vector<uintptr_t>> children_;
};

// From the roots the parts are 10, 11 and 12; from assembly 1, or from 2 alone, they are 10 and
// 11; part 10 counts as itself. The cycle adds a way back to assembly 1 but no new part, so the
// expected counts are the same for both trees, and the walk must not enter a definition again
// without end.
TEST(AssemblyExporterTest, UniquePartsAreCountedOnce) {
  box_source::BoxSourceDocument document;
  for (bool cyclic : {false, true}) {
    TreeExporter exporter(&document, cyclic);
    struct Case {
      uintptr_t definition;  // 0: all roots
      int parts;
    };
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 2}, Case{10, 1}}) {
      // No real count is negative, so a call that succeeds without writing its answer is caught.
      int count = -1;
      const ZILPResult result =
          c.definition == 0
              ? exporter.GetUniquePartsCount(count)
              : exporter.GetUniquePartsCount(
                    ZILKIdentifier(box_source::Entity(c.definition), "", nullptr, ""), count);
      ASSERT_TRUE(result.IsSuccess()) << c.definition;
      EXPECT_EQ(count, c.parts) << "definition " << c.definition << (cyclic ? " (cyclic)" : "");
    }
  }
}

TEST(AssemblyExporterTest, TypeAndDefinitionDocumentType) {
  box_source::BoxSourceDocument document;
  TreeExporter exporter(&document, false);
  EXPECT_EQ(exporter.GetType(), ZILKRepType("Assembly"));
  // The second call goes through a const reference to the interface, so the type must also be
  // reachable there and not just on the concrete class.
  EXPECT_EQ(static_cast<const ZILKAssemblyExporter&>(exporter).GetType(), ZILKRepType("Assembly"));
  ZILKString type;
  ASSERT_TRUE(exporter.GetDefinitionDocumentType(ZILKIdentifier(), type).IsSuccess());
  EXPECT_EQ(type, ZILKString("BOX"));
  // Starts as a non-null value that is never dereferenced, to show that the refusal also clears
  // the pointer.
  ZILKAssemblyFeatureExporter* features = reinterpret_cast<ZILKAssemblyFeatureExporter*>(0x1);
  EXPECT_EQ(exporter.GetAssemblyFeatureExporter(features).Code(), zilk_result::kNotFound);
  EXPECT_EQ(features, nullptr);
}

// Succeeds only when asked for a source that is not also a target. The test below can thus pass
// only if the exporter requests its definition documents in the source role.
ZILPResult CreateBoxDocument(bool source, bool target, ZILKDocument*& document) {
  auto* box = new box_source::BoxSourceDocument();
  document = box;
  return source && !target ? zilk_result::kSuccess : zilk_result::kFailure;
}

TEST(AssemblyExporterTest, EmptyDefinitionDocumentsAreMadeInTheNestedContext) {
  // The factory is one shared instance, so this registration outlives the exporter and the
  // document; the Unregister further down takes it out again and also sets up the case of an
  // unknown type.
  ASSERT_TRUE(ZILKDocumentFactory::GetInstance().Register("BOX", CreateBoxDocument).IsSuccess());
  box_source::BoxSourceDocument document;
  ASSERT_TRUE(document.SetUnit(ZILKUnitMillimeter).IsSuccess());
  TreeExporter exporter(&document, false);
  ZILKConverter nested;
  ZILKDocumentHandle made;
  const ZILKIdentifier part(box_source::Entity(10), "", nullptr, "");
  ASSERT_TRUE(exporter.CreateDefinitionEmptyDocument(part, &nested, made).IsSuccess());
  ASSERT_TRUE(made.IsValid());
  EXPECT_EQ(made->GetTranslationContext(), &nested);
  EXPECT_TRUE(made->IsSourceDocument());
  ZILKUnit unit = ZILKUnitUnset;
  EXPECT_TRUE(made->GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMillimeter);  // the definition keeps the assembly's unit
  // Releasing empties the caller's handle as well, so the refusals that follow start from an
  // invalid handle and must leave it so.
  EXPECT_TRUE(exporter.ReleaseDefinitionDocument(made).IsSuccess());
  EXPECT_FALSE(made.IsValid());
  EXPECT_EQ(exporter.CreateDefinitionEmptyDocument(part, nullptr, made).Code(),
            zilk_result::kNullArgument);
  ASSERT_TRUE(ZILKDocumentFactory::GetInstance().Unregister("BOX").IsSuccess());
  EXPECT_EQ(exporter.CreateDefinitionEmptyDocument(part, &nested, made).Code(),
            zilk_result::kNotFound);
  EXPECT_FALSE(made.IsValid());
}

// Importing does nothing here, which lets the test call the base's helpers for contexts,
// representations and units directly, without a translation.
class NullAssemblyImporter : public ZILKDefaultAssemblyImporter {
 public:
  using ZILKDefaultAssemblyImporter::ZILKDefaultAssemblyImporter;
  ZILPResult DoImport(ZILKAssemblyExporter*) override { return zilk_result::kSuccess; }
};

// Imports BRep and Assembly, to check what a part's nested translation is left with.
class AssemblyTarget : public box_source::BoxSourceDocument {
 public:
  // Answers with the overlap of what is requested and the two types listed, in the list's order
  // and not the order of the request.
  ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                        ZILKRepTypes& types) override {
    for (const char* name : {zilk_rep_type::kBRep, zilk_rep_type::kAssembly}) {
      if (requested.Contains(ZILKRepType(name))) (void)types.Add(ZILKRepType(name));
    }
    return zilk_result::kSuccess;
  }
};

TEST(AssemblyImporterTest, DefinitionContextsKnowTheirParent) {
  AssemblyTarget target;
  ZILKConverter outer;
  ASSERT_TRUE(outer.AddUserOption("TranslateAssemblyFeatures", false).IsSuccess());
  ASSERT_TRUE(outer.SetScaleFactor(25.4).IsSuccess());
  // outer is declared after target and so is destroyed before it. The last statement of the test
  // sets the context back to null so that target is not left pointing at a dead converter.
  ASSERT_TRUE(target.SetTranslationContext(&outer).IsSuccess());
  NullAssemblyImporter importer(&target);
  ZILKConverter* nested = nullptr;
  ASSERT_TRUE(importer.CreateDefinitionContext(nested).IsSuccess());
  ASSERT_NE(nested, nullptr);
  ASSERT_NE(nested->GetAssemblyContext(), nullptr);
  // The assembly context belongs to the nested converter alone and points back to the outer one.
  // The scale factor and user options set on outer beforehand must be found in the nested
  // converter too.
  EXPECT_EQ(nested->GetAssemblyContext()->GetParent(), &outer);
  EXPECT_EQ(outer.GetAssemblyContext(), nullptr);
  EXPECT_DOUBLE_EQ(nested->GetScaleFactor(), 25.4);
  ZILKOption* option = nullptr;
  EXPECT_TRUE(nested->GetUserOption("TranslateAssemblyFeatures", option).IsSuccess());
  EXPECT_TRUE(importer.ReleaseDefinitionContext(nested).IsSuccess());

  // A part's nested translation moves what the part's document offers and this target imports,
  // never "Assembly".
  box_source::BoxSourceDocument part;
  // The target would accept "Assembly" as well as "BRep", so a single entry shows that the type is
  // left out for parts.
  ZILKRepTypes types;
  ASSERT_TRUE(importer.GetPartRepresentations(&part, types).IsSuccess());
  ASSERT_EQ(types.Count(), 1);
  EXPECT_EQ(types.At(0), ZILKRepType("BRep"));
  EXPECT_EQ(importer.GetPartRepresentations(nullptr, types).Code(), zilk_result::kNullArgument);

  // The nested target gets the target document's unit.
  ASSERT_TRUE(target.SetUnit(ZILKUnitInch).IsSuccess());
  ZILPDocument nestedTarget;
  // A document of another type than the target, so the unit has to travel through the general
  // document interface.
  nestedTarget.SetData(new ZILPDocumentImpl("GENERIC", nullptr, "ZILKMILPart"));
  ASSERT_TRUE(importer.UpdateUnitOf(nestedTarget).IsSuccess());
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(nestedTarget.GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitInch);
  (void)target.SetTranslationContext(nullptr);
}

}  // namespace
