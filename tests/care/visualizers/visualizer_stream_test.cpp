/*
 * Pins down the bytes in which visualizers are stored: a four-byte id, a four-byte length and the
 * content, low byte first, with folds nested inside folds. The first two tests compare what
 * SaveToStream writes with bytes written by hand and parse those same bytes back, so writer and
 * reader are each held to the format and not just to each other. The others add checksum bytes to
 * the folds and try the factory that makes an item from its record type.
 */
#include "care/visualizers/image_category_visualizer.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/single_visualization_items.h"
#include "care/visualizers/text_category_visualizer.h"
#include "care/visualizers/text_or_image_category_visualizer.h"
#include "support/care/care_test_support.h"
#include "visualization_items.h"

namespace {

class VisualizerStream : public CareTest
{};

// A checksummed version 2.0 file around the records (fold 1 with its checksum byte).
QByteArray StarredFile(const QByteArray &records, uint8_t checksum)
{
    const QByteArray content = Hex(kStarredHeader20) + records;
    // The length of fold 1 covers the header, the records and the checksum byte at its end, hence
    // the + 1.
    return Le32(1) + Le32(static_cast<int32_t>(content.size()) + 1) + content +
           QByteArray(1, static_cast<char>(checksum));
}

} // namespace

TEST_F(VisualizerStream, FoldsOfTheKinds)
{
    TTextCategoryVisualizer text;
    text.AddItem(QStringLiteral("x"));
    text.AddItem(QString());
    // The fold's length 1A is 26: a record of 8 + 6 bytes for "x" and one of 8 + 4 for the empty
    // text. Both contents begin with the same four bytes, and "x" adds 78 00. An empty text is
    // still written, or later texts would move to another symbol number.
    const QByteArray textFold = Hex("F4 FF FF FF 1A 00 00 00 "
                                    "DE 07 00 00 06 00 00 00 02 00 00 00 78 00 "
                                    "DE 07 00 00 04 00 00 00 02 00 00 00");
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { text.SaveToStream(w); }), textFold);
    const auto textRead = ParseOne<TTextCategoryVisualizer>(PlainFile(textFold));
    ASSERT_NE(textRead, nullptr);
    EXPECT_EQ(textRead->GetText(), (QStringList{"x", ""}));

    TImageCategoryVisualizer image;
    image.AddImageMap(3);
    image.AddImageMap(-1);
    // Two records of 8 + 4 bytes make the length 18, which is 24. The number is a signed 32-bit
    // value, so -1 is stored as FF FF FF FF.
    const QByteArray imageFold = Hex("DA FF FF FF 18 00 00 00 "
                                     "0C 08 00 00 04 00 00 00 03 00 00 00 "
                                     "0C 08 00 00 04 00 00 00 FF FF FF FF");
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { image.SaveToStream(w); }), imageFold);
    const auto imageRead = ParseOne<TImageCategoryVisualizer>(PlainFile(imageFold));
    ASSERT_NE(imageRead, nullptr);
    ASSERT_EQ(imageRead->ImageMapCount(), 2);
    EXPECT_EQ(imageRead->GetImageNo(1), -1);

    TSymbolCategoryVisualizer symbol;
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { symbol.SaveToStream(w); }), Hex("F1 FF FF FF 00 00 00 00"));
    // A fold without content must still produce an object, since the fold itself is all that says
    // which kind was chosen.
    EXPECT_NE(ParseOne<TSymbolCategoryVisualizer>(PlainFile(Hex("F1 FF FF FF 00 00 00 00"))), nullptr);
    EXPECT_EQ(Written(false, [](TVeltWriter &w) { TDefaultCategoryVisualizer().SaveToStream(w); }),
              Hex("F0 FF FF FF 00 00 00 00"));
    // The default kind does write a fold of its own, but reading passes over it without making an
    // object.
    EXPECT_TRUE(ParseFile(PlainFile(Hex("F0 FF FF FF 00 00 00 00"))).empty()) << "the default kind is not stored";
}

TEST_F(VisualizerStream, TextOrImageFoldHoldsAFoldPerItem)
{
    // -40 { 2066 { 2064 "a" }, 2067 { 2065 7 }, 2066 { 2064 "" } }
    const QByteArray fold = Hex("D8 FF FF FF 3E 00 00 00 "
                                "12 08 00 00 0E 00 00 00 10 08 00 00 06 00 00 00 02 00 00 00 61 00 "
                                "13 08 00 00 0C 00 00 00 11 08 00 00 04 00 00 00 07 00 00 00 "
                                "12 08 00 00 0C 00 00 00 10 08 00 00 04 00 00 00 02 00 00 00");
    TTextOrImageCategoryVisualizer visualizer;
    auto text = std::make_unique<TTextVisualizationItem>();
    text->SetText(QStringLiteral("a"));
    visualizer.AddVisualizationItem(std::move(text));
    auto image = std::make_unique<TImageVisualizationItem>();
    image->SetImageNoMap(7);
    visualizer.AddVisualizationItem(std::move(image));
    visualizer.AddVisualizationItem(std::make_unique<TTextVisualizationItem>());
    // The item folds take 22, 20 and 20 bytes with their heads, together 62 or 3E, the length in
    // the outer fold. Comparing as hex text makes a difference readable in the failure message.
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { visualizer.SaveToStream(w); }).toHex(' '), fold.toHex(' '));

    const auto read = ParseOne<TTextOrImageCategoryVisualizer>(PlainFile(fold));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Items(*read), (QStringList{"T:a", "I:7", "T:"})) << "older item folds are filled from 2064 and 2065";

    // -40 { 2067 { 2099 unknown, 2065 5 }, 2066 { } }: unknown items are passed over.
    const auto sparse = ParseOne<TTextOrImageCategoryVisualizer>(
        PlainFile(Hex("D8 FF FF FF 26 00 00 00 "
                      "13 08 00 00 16 00 00 00 33 08 00 00 02 00 00 00 AA BB 11 08 00 00 04 00 00 00 05 00 00 00 "
                      "12 08 00 00 00 00 00 00")));
    // The length of 2 in record 2099 is what lets the reader step over AA BB and find 2065 behind
    // it. The 2066 fold has no content and still gives an item, with an empty text.
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(Items(*sparse), (QStringList{"I:5", "T:"}));
}

TEST_F(VisualizerStream, ItemFoldsOfAChecksummedFile)
{
    // -40 { 2067 { 2065 7 } } with checksums: the item fold's byte sum is 0x4C, the visualizer's
    // 0x83 (its bytes, the item fold's counted with its checksum byte), fold 1's 0xF4.
    const QByteArray records = Hex("D8 FF FF FF 16 00 00 00 "
                                   "13 08 00 00 0D 00 00 00 11 08 00 00 04 00 00 00 07 00 00 00 4C "
                                   "83");
    // Lengths include the checksum bytes: 0D is the 12 bytes of record 2065 plus one, and 16 (22)
    // is the item fold's 21 bytes plus one.
    TVeltReader reader;
    bool allChecksumsRight = false;
    TVeltStreamParser parser;
    QByteArray file = StarredFile(records, 0xF4);
    // The buffer works on file itself and not on a copy, so file has to stay alive and unchanged
    // while the parser reads.
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    parser.OpenStream(&buffer, false);
    ASSERT_EQ(parser.GetResultList().size(), 1u);
    // The object still belongs to the parser's result list; this pointer is borrowed.
    const auto *read = dynamic_cast<TTextOrImageCategoryVisualizer *>(parser.GetResultList().front().get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Items(*read), QStringList{"I:7"});
    // The same bytes are read a second time for the checksum result. The handler has to consume
    // each record it is given: FoldBegin enters the visualizer's fold and SkipItem passes over the
    // rest.
    allChecksumsRight = reader.ReadStream(file, [](int32_t id, TVeltReader &r) {
        if (id == -40)
            r.FoldBegin(id);
        else
            r.SkipItem();
    });
    EXPECT_TRUE(allChecksumsRight) << "the hand-written sums are right";
}

TEST_F(VisualizerStream, ItemFactoryKnowsTwoRecordTypes)
{
    EXPECT_EQ(TAbstractSingleVisualizationItem::Factory(2066)->ClassName(), QStringLiteral("TTextVisualizationItem"));
    EXPECT_EQ(TAbstractSingleVisualizationItem::Factory(2067)->ClassName(), QStringLiteral("TImageVisualizationItem"));
    // These are near misses: the number after the last item type, the record inside an image item,
    // zero and the visualizer's own fold. An unknown type is an error and does not give a null
    // item.
    for (const int32_t recordType : {2068, 2065, 0, -40})
        EXPECT_EQ(MessageOf([&] { TAbstractSingleVisualizationItem::Factory(recordType); }),
                  QStringLiteral("Error code avmasu73"))
            << recordType;
}
