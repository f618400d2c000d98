/*
 * Checks trees of options in their XML form, in their binary fold form and through the lists of
 * entries that the root holds. XML text enters through ReadOption and leaves through SavedXml, so
 * a round trip can be compared as text. The fold tests compare what SaveToStream writes with bytes
 * spelled out by hand, then parse those bytes back. Both readers have a nesting limit, 64
 * composites in XML and 256 records in a file, tried with input far beyond it. The selection tests
 * build lists with Entry and ListOf on categorizations from OneSetCategorization, and compare the
 * root's lists through Contents.
 */
#include "care/events/categorization.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/options/option_item.h"
#include "care/options/option_tree_root.h"
#include "support/care/care_test_support.h"
#include "support/core/checksummed_streams.h"
#include "support/core/nested_streams.h"
#include "support/raised_message.h"

namespace {

class OptionTree : public CareTest
{};

// The smallest category used here: no sets and no visualizers. It is a constant of its own so that
// kTree can splice it in as the category of option item "O".
const QString kCategory = QStringLiteral(
    "<Category><CategoryName>C</CategoryName><CategoryDescription>D</CategoryDescription>"
    "<DataArray>false</DataArray><CareEventSets/><Visualizers/><ExportNodeName>data</ExportNodeName></Category>");

// Composite "H" holding an option item "O" and a composite "E" whose "SubOptions" is empty.
const QString kTree =
    QStringLiteral("<CompositeOptionItem><ShortName>H</ShortName><LocalizedShortName>Hl</LocalizedShortName>"
                   "<HintText>h</HintText><SubOptions>"
                   "<OptionItem><ShortName>O</ShortName><HintText>o</HintText>") +
    kCategory +
    QStringLiteral("</OptionItem>"
                   "<Unknown><ShortName>U</ShortName></Unknown>"
                   "<CompositeOptionItem><ShortName>E</ShortName><HintText>e</HintText><SubOptions/>"
                   "</CompositeOptionItem></SubOptions></CompositeOptionItem>");

// Reads in two steps: the factory makes an object from the root element, then that object fills
// itself from the same element. The result is null when the factory makes nothing, so callers
// check it before use.
std::unique_ptr<TAbstractOptionItem> ReadOption(const QString &xml)
{
    // Kept in a local so that the parsed document lives until the read below is done with its root
    // node.
    const TParsedXml parsed = ParseXml(xml);
    std::unique_ptr<TAbstractOptionItem> option = TAbstractOptionItem::OptionItemFactory(parsed.Root);
    if (option)
        option->ReadItemFromXML_I(parsed.Root);
    return option;
}

// An entry of the categorization whose X tells it apart; valid unless told otherwise.
TCareEventOccurrencePoint *Entry(TCategorization &categorization, double x, bool valid = true)
{
    // The point comes with its selections already prepared, and an entry becomes valid once
    // selection 0 holds a pick. With valid set to false that selection stays unfilled, which is
    // what RemoveInvalidSelections looks for. The categorization therefore needs at least one set,
    // or there is no selection 0 to fill.
    std::unique_ptr<TCareEventOccurrencePoint> point = categorization.PrepareCareEventOccurrence();
    point->XValue = x;
    if (valid)
        dynamic_cast<TCareEventSelection &>(*point->GetCareEventSelections(0))
            .SetSelection(std::make_unique<TSimplePick>());
    // The smart pointer gives up the point here, so the caller has to pass it on; in these tests
    // it goes straight into ListOf.
    return point.release();
}

std::unique_ptr<TCareEventOccurrences> ListOf(std::vector<TCareEventOccurrencePoint *> points)
{
    auto list = std::make_unique<TCareEventOccurrences>(true);
    for (TCareEventOccurrencePoint *point : points)
        list->Add(point);
    return list;
}

// Two calls give separate objects with equal content, since nothing in them is named. The merge
// test needs exactly that to tell equality from identity.
std::unique_ptr<TCategorization> OneSetCategorization()
{
    auto set = std::make_unique<TCareEventSet>();
    set->AddItem(std::make_unique<TFixedSimpleCareEvent>());
    return std::make_unique<TCategorization>(std::move(set));
}

// The X values of every list of the root, list by list.
std::vector<std::vector<double>> Contents(const TOptionTreeRoot &root)
{
    std::vector<std::vector<double>> contents;
    for (int32_t i = 0; i < root.SelectionCount(); ++i) {
        // Added before the inner loop, so a list without entries still shows up as {} instead of
        // vanishing from the result.
        contents.emplace_back();
        for (int32_t k = 0; k < root.GetSelection(i)->Count(); ++k)
            contents.back().push_back(root.GetSelection(i)->GetItem(k)->XValue);
    }
    return contents;
}

} // namespace

TEST_F(OptionTree, XmlOfAnOptionTree)
{
    const auto option = ReadOption(kTree);
    auto *composite = dynamic_cast<TCompositeOption *>(option.get());
    ASSERT_NE(composite, nullptr);
    // The short name has a localized text of its own, "Hl". The hint has none in the XML, so its
    // localized getter falls back to the plain "h".
    EXPECT_EQ(composite->GetLocalizedShortName(), QStringLiteral("Hl"));
    EXPECT_EQ(composite->GetLocalizedHintText(), QStringLiteral("h"));
    ASSERT_EQ(composite->Count(), 2) << "the unknown element is skipped";
    auto *item = dynamic_cast<TOptionItem *>(composite->GetOption(0));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetCategory(), nullptr);
    EXPECT_EQ(item->GetCategory()->GetCategoryName(), QStringLiteral("C"));
    EXPECT_EQ(item->Father, composite);
    // "E" is the third child in the XML but has index 1, because the skipped element leaves no
    // gap.
    auto *empty = dynamic_cast<TCompositeOption *>(composite->GetOption(1));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);

    // Only the start and the end of the saved text are compared, which leaves out the inside of
    // the category. The end also shows that the unknown element is not written back.
    const QString saved = SavedXml(*composite);
    EXPECT_TRUE(saved.startsWith(QStringLiteral("<CompositeOptionItem><ShortName>H</ShortName><LocalizedShortName>Hl"
                                                "</LocalizedShortName><HintText>h</HintText><SubOptions><OptionItem>"
                                                "<ShortName>O</ShortName><HintText>o</HintText><Category>")))
        << saved.toStdString();
    EXPECT_TRUE(saved.endsWith(QStringLiteral("</OptionItem><CompositeOptionItem><ShortName>E</ShortName>"
                                              "<HintText>e</HintText><SubOptions/></CompositeOptionItem>"
                                              "</SubOptions></CompositeOptionItem>")))
        << saved.toStdString();
    // Reading the saved text and saving it again must give the same text, so nothing more is lost
    // or added after the first save.
    const auto again = ReadOption(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SavedXml(*again), saved);
}

TEST_F(OptionTree, LocalizedTextEqualToThePlainOneIsNotWritten)
{
    const auto option = ReadOption(
        QStringLiteral("<CompositeOptionItem><ShortName>S</ShortName><LocalizedShortName>S</LocalizedShortName>"
                       "<HintText>h</HintText><LocalizedHintText>h</LocalizedHintText><SubOptions/>"
                       "</CompositeOptionItem>"));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(SavedXml(*option), QStringLiteral("<CompositeOptionItem><ShortName>S</ShortName><HintText>h</HintText>"
                                                "<SubOptions/></CompositeOptionItem>"));
    // The getter still answers "S" although no localized element is written, so leaving it out
    // loses nothing for a reader.
    EXPECT_EQ(option->GetLocalizedShortName(), QStringLiteral("S"));
}

// The composite lacks SubOptions and the option item lacks Category. An empty SubOptions element
// is accepted elsewhere in these tests, so it is the absence that counts. The wording of the
// messages is left open; only the fact that something is raised is checked.
TEST_F(OptionTree, MissingRequiredElementsFailTheRead)
{
    EXPECT_NE(MessageOf([] {
                  ReadOption(QStringLiteral("<CompositeOptionItem><ShortName>S</ShortName>"
                                            "<HintText>h</HintText></CompositeOptionItem>"));
              }),
              QStringLiteral("<nothing raised>"));
    EXPECT_NE(MessageOf([] {
                  ReadOption(QStringLiteral("<OptionItem><ShortName>S</ShortName>"
                                            "<HintText>h</HintText></OptionItem>"));
              }),
              QStringLiteral("<nothing raised>"));
}

TEST_F(OptionTree, CompositesNestedMoreThan64DeepFailTheReadBeforeTheStackDoes)
{
    // Composites nested Depth deep, the innermost with empty sub-options.
    const auto nested = [](int Depth) {
        const QString open = QStringLiteral("<CompositeOptionItem><ShortName>S</ShortName><HintText>h</HintText>"
                                            "<SubOptions>");
        const QString close = QStringLiteral("</SubOptions></CompositeOptionItem>");
        // Depth 2 gives open, open, close, close: one composite inside the SubOptions of the
        // other, with the inner SubOptions empty.
        return open.repeated(Depth) + close.repeated(Depth);
    };
    const QString tooDeep = QStringLiteral("The options of the template are nested more than 64 levels deep");
    struct Case
    {
        int Depth;
        QString Message;
    };
    // 10000 levels took the stack of the recursive read with them.
    for (const Case &c : {Case{64, QStringLiteral("<nothing raised>")}, Case{65, tooDeep}, Case{10000, tooDeep}}) {
        SCOPED_TRACE(c.Depth);
        EXPECT_EQ(MessageOf([&] { ReadOption(nested(c.Depth)); }), c.Message);
    }
    // The two failed reads above stopped in the middle of their nesting. If they left their levels
    // counted, this allowed depth of 64 would now be refused.
    EXPECT_EQ(MessageOf([&] { ReadOption(nested(64)); }), QStringLiteral("<nothing raised>"))
        << "a failed read leaves no nesting counted behind";
}

TEST_F(OptionTree, CompositeFoldsNestedPastTheReadersLimitFailTheReadBeforeTheStackDoes)
{
    // Composite folds -14 without texts, each holding the next; a tree of them is freed (and
    // walked) by recursion. The deepest the reader allows becomes one tree.
    constexpr int nestingLimit = 256;
    // Puts the same nested folds into a file with or without checksums, because the limit has to
    // hold on both paths.
    const auto parsed = [](int Depth, bool Checksummed) {
        const QByteArray folds = NestedFolds(-14, Depth, Checksummed);
        return ParseFile(Checksummed ? ChecksummedFileOfVersion("2.0", folds) : PlainStream(folds));
    };
    const std::vector<std::unique_ptr<TObject>> deepest = parsed(nestingLimit, false);
    ASSERT_EQ(deepest.size(), 1u);
    int depth = 0;
    // Follows the first child in a loop, not by recursion, and stops at a composite without
    // children or at an option of another class. The count equals the limit only if each level
    // became a child of the one before it.
    for (const auto *option = dynamic_cast<const TCompositeOption *>(deepest.front().get()); option;
         option = option->Count() ? dynamic_cast<const TCompositeOption *>(option->GetOption(0)) : nullptr)
        ++depth;
    EXPECT_EQ(depth, nestingLimit);
    // 100000 levels took the stack of the recursive free with them.
    for (const bool checksummed : {true, false}) {
        SCOPED_TRACE(checksummed ? "checksummed" : "without checksums");
        EXPECT_EQ(MessageOf([&] { parsed(100000, checksummed); }),
                  QStringLiteral("Exception:Error in file: records nested more than 256 levels deep"));
    }
}

// The lengths in the bytes can be checked by hand. A text record of one character takes 14 bytes:
// 4 for the tag, 4 for the length, and 6 of payload, namely the element size 2 in four bytes and
// one two-byte character. The inner fold holds two of them, 28 or 1C hex. The outer one holds two
// more plus the inner fold with its 8-byte header: 28 + 36 = 64, or 40 hex.
TEST_F(OptionTree, StreamFormOfOptions)
{
    // Fold -14: 2001 "H", 2002 "h", then fold -9 with 2001 "O", 2002 "o" (no categorization).
    const QByteArray fold = Hex("F2 FF FF FF 40 00 00 00 "
                                "D1 07 00 00 06 00 00 00 02 00 00 00 48 00 "
                                "D2 07 00 00 06 00 00 00 02 00 00 00 68 00 "
                                "F7 FF FF FF 1C 00 00 00 "
                                "D1 07 00 00 06 00 00 00 02 00 00 00 4F 00 "
                                "D2 07 00 00 06 00 00 00 02 00 00 00 6F 00");
    TCompositeOption composite;
    composite.ShortName = QStringLiteral("H");
    composite.HintText = QStringLiteral("h");
    // Set only to show that the fold does not carry it: the expected bytes hold "H" and "h" and no
    // third text.
    composite.SetLocalizedShortName(QStringLiteral("not stored"));
    auto item = std::make_unique<TOptionItem>();
    item->ShortName = QStringLiteral("O");
    item->HintText = QStringLiteral("o");
    composite.Add(std::move(item));
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { composite.SaveToStream(w); }), fold);

    const auto read = ParseOne<TCompositeOption>(PlainFile(fold));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ShortName, QStringLiteral("H"));
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(read->GetOption(0)->ShortName, QStringLiteral("O"));
    // The parent link is not in the bytes, so reading has to set it again when the child is added.
    EXPECT_EQ(read->GetOption(0)->Father, read.get());
}

TEST_F(OptionTree, OptionItemFoldHoldsItsCategorization)
{
    TOptionItem item;
    item.ShortName = QStringLiteral("O");
    item.SetCategory(OneSetCategorization());
    item.GetCategory()->SetCategoryName(QStringLiteral("C"));
    // The categorization writes its own bytes, so this test fixes only where they sit in the
    // option's fold and not how they look inside.
    const QByteArray categorizationFold = Written(false, [&](TVeltWriter &w) { item.GetCategory()->SaveToStream(w); });
    // Fold -9: 2001 "O", 2002 "" (length 4: the element size alone), then the categorization.
    const QByteArray fold = Envelope(-9, Hex("D1 07 00 00 06 00 00 00 02 00 00 00 4F 00 "
                                             "D2 07 00 00 04 00 00 00 02 00 00 00") +
                                             categorizationFold);
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { item.SaveToStream(w); }), fold);

    const auto read = ParseOne<TOptionItem>(PlainFile(fold));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetCategory(), nullptr);
    EXPECT_EQ(read->GetCategory()->GetCategoryName(), QStringLiteral("C"));
    EXPECT_EQ(read->GetCategory()->CareEventSetCount(), 1);
}

TEST_F(OptionTree, RootAndItsTopLevelOption)
{
    TOptionTreeRoot root;
    // The root has no XML element name of its own, so asking for one raises.
    EXPECT_EQ(MessageOf([&] { root.GetXmlNodeName(); }), QStringLiteral("Programmer error. Code : kla93091"));
    TCompositeOption *top = root.GetTopLevelOption();
    EXPECT_EQ(top->ShortName, QStringLiteral("Start"));
    EXPECT_EQ(top->HintText, QStringLiteral("Start node"));
    EXPECT_EQ(top->Father, &root);
    top->Add(std::make_unique<TCompositeOption>());
    auto *heading = dynamic_cast<TCompositeOption *>(top->GetOption(0));
    heading->Add(std::make_unique<TOptionItem>());
    // The climb goes from item to heading to top-level option to root. The root has no father and
    // so answers with itself.
    EXPECT_EQ(heading->GetOption(0)->UltimateFather(), &root);
    EXPECT_EQ(root.UltimateFather(), &root);
    EXPECT_NE(dynamic_cast<TOptionTreeRoot *>(root.Clone().get()), nullptr);

    TOptionItem blank;
    blank.ShortName = QStringLiteral("x");
    blank.AddDefaultIfNeeded();
    // The defaults replace what was there: the short name "x" set above is cleared, and the option
    // gets a category with one set.
    EXPECT_EQ(blank.ShortName, QString());
    ASSERT_NE(blank.GetCategory(), nullptr);
    EXPECT_EQ(blank.GetCategory()->CareEventSetCount(), 1);
}

TEST_F(OptionTree, MergeJoinsListsOfOneCategorizationObject)
{
    // Declared before the roots in the blocks below, so both categorizations outlive the lists
    // whose entries were prepared from them.
    const auto a = OneSetCategorization();
    const auto b = OneSetCategorization();
    {
        // A (a1, a2), B, C (c1) with A and C on one object: [B, C'] with C' = c1, a1, a2.
        TOptionTreeRoot root;
        root.AddSelection(ListOf({Entry(*a, 1), Entry(*a, 2)}));
        root.AddSelection(ListOf({Entry(*b, 10)}));
        root.AddSelection(ListOf({Entry(*a, 3)}));
        // The result is the number of lists that were joined into another: three lists became two,
        // so 1. The joined list stays at the later position, with the earlier list's entries
        // behind its own.
        EXPECT_EQ(root.MergeSelections(), 1);
        EXPECT_EQ(Contents(root), (std::vector<std::vector<double>>{{10}, {3, 1, 2}}));
    }
    {
        // [a], [b], [c] of one object: [c, b, a].
        TOptionTreeRoot root;
        for (double x : {1.0, 2.0, 3.0})
            root.AddSelection(ListOf({Entry(*a, x)}));
        // The order 3, 2, 1 is part of the expectation. Appending the first list directly to the
        // last and then the second would give 3, 1, 2 instead.
        EXPECT_EQ(root.MergeSelections(), 2);
        EXPECT_EQ(Contents(root), (std::vector<std::vector<double>>{{3, 2, 1}}));
    }
    {
        // Equal but distinct categorizations stay apart.
        ASSERT_TRUE(a->Equals(*b));
        TOptionTreeRoot root;
        root.AddSelection(ListOf({Entry(*a, 1)}));
        root.AddSelection(ListOf({Entry(*b, 2)}));
        // The assertion above makes sure the two are equal, so a result of 0 shows that the merge
        // goes by object and not by content.
        EXPECT_EQ(root.MergeSelections(), 0);
        EXPECT_EQ(Contents(root), (std::vector<std::vector<double>>{{1}, {2}}));
    }
}

TEST_F(OptionTree, RemoveInvalidSelectionsKeepsTheCompleteEntries)
{
    const auto a = OneSetCategorization();
    const auto b = OneSetCategorization();
    TOptionTreeRoot root;
    // Four cases in one root: a mixed list loses only entry 2, an empty list goes, a list left
    // without valid entries goes as well, and a fully valid list keeps its entries and their
    // order.
    root.AddSelection(ListOf({Entry(*a, 1), Entry(*a, 2, false)}));
    root.AddSelection(ListOf({}));
    root.AddSelection(ListOf({Entry(*b, 3, false)}));
    root.AddSelection(ListOf({Entry(*b, 4), Entry(*b, 5)}));
    root.RemoveInvalidSelections();
    EXPECT_EQ(Contents(root), (std::vector<std::vector<double>>{{1}, {4, 5}}));
}
