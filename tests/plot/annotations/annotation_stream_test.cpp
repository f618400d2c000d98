/*
 * Checks the bytes that annotations write and what they take back from a stream. An item is an
 * identifier, a length and its data, and a fold wraps the items of one annotation under its record
 * type. Saving is compared byte by byte as hex text, so a failure shows readable bytes. Reading
 * goes through a full stream whose callback enters the folds and hands the other items to the
 * annotation. Message items are only collected while reading and are shown later by the list.
 */
#include "plot/annotations/annotation_arrow.h"
#include "plot/annotations/annotation_highlight.h"
#include "plot/annotations/annotation_legend.h"
#include "plot/annotations/annotation_memo.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/annotations/annotation_text.h"

#include "platform/base/ui_services.h"
#include "support/core/stream_bytes.h"

#include <gtest/gtest.h>

namespace {

// Items 141 to 145 of the box (10, 20)-(60, 70) in percent and the colour red.
constexpr const char *kBoundsAndRed = "8D 00 00 00 08 00 00 00 00 00 00 00 00 00 24 40 "
                                      "8E 00 00 00 08 00 00 00 00 00 00 00 00 00 34 40 "
                                      "8F 00 00 00 08 00 00 00 00 00 00 00 00 00 4E 40 "
                                      "90 00 00 00 08 00 00 00 00 00 00 00 00 80 51 40 "
                                      "91 00 00 00 04 00 00 00 FF 00 00 00 ";

// The length is not worked out from the content; the caller writes it in the first argument and
// must change it along with the items.
QByteArray Fold(const char *recordTypeAndLength, const QByteArray &content)
{
    return Hex(recordTypeAndLength) + content;
}

// Left 10 and top 20 with a size of 50 each give the edges 60 and 70 that kBoundsAndRed holds.
template <typename T>
std::unique_ptr<T> Boxed()
{
    auto a = std::make_unique<T>(10, 20, 50, 50);
    a->SetColor(clRed);
    return a;
}

QByteArray Save(TAnnotationObject &a)
{
    return Written(false, [&](TVeltWriter &w) { a.SaveToStream(w); });
}

// A version 2.0 stream without checksums holding Content after its header.
QByteArray Stream(const QByteArray &Content)
{
    return Hex("01 00 00 00 00 00 00 00 "
               "09 00 00 00 2A 00 00 00 01 00 00 00 "
               "51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C 65 20 48 65 61 64 "
               "65 72 20 32 2E 30") +
           Content;
}

// Reads Content into a: folds 150 to 156 are entered, every other item goes to a.
void Read(TAnnotationObject &a, const QByteArray &Content)
{
    // Entering a fold makes its items arrive one by one in this same callback. The record type is
    // not compared with the class of a, so the caller chooses an annotation that fits the content.
    TVeltReader reader;
    reader.ReadStream(Stream(Content), [&](int32_t id, TVeltReader &r) {
        if (id >= 150 && id <= 156)
            r.FoldBegin(id);
        else
            a.ReadItemFromStream(id, r);
    });
}

// A kind derived from the highlight wraps the items in a fold of its own.
class WrappedHighlight : public TAnnotationHighlight
{
public:
    using TAnnotationHighlight::TAnnotationHighlight;
    // The fold is opened before the base class writes, and the base class then adds none of its
    // own, so the items lie directly in fold 900.
    void SaveToStream(TVeltWriter &VeltWriter) override
    {
        VeltWriter.FoldBegin(900);
        TAnnotationHighlight::SaveToStream(VeltWriter);
        VeltWriter.FoldEnd();
    }
};

} // namespace

TEST(AnnotationStream, KindsWithoutItemsOfTheirOwnWriteBoundsAndColourInTheirFold)
{
    // Four items of 8 + 8 bytes and one of 8 + 4 make 76 bytes, the 4C in each of the three folds.
    const QByteArray items = Hex(kBoundsAndRed);
    EXPECT_EQ(Save(*Boxed<TAnnotationHighlight>()).toHex(' '), Fold("99 00 00 00 4C 00 00 00", items).toHex(' '));
    EXPECT_EQ(Save(*Boxed<TAnnotationPlot>()).toHex(' '), Fold("9A 00 00 00 4C 00 00 00", items).toHex(' '));
    EXPECT_EQ(Save(*Boxed<TAnnotationLegend>()).toHex(' '), Fold("97 00 00 00 4C 00 00 00", items).toHex(' '));
}

TEST(AnnotationStream, TextWritesItsTextAsItem146)
{
    auto a = Boxed<TAnnotationText>();
    a->SetText(QStringLiteral("Hi"));
    // The text item adds 8 + 8 bytes: 76 + 16 = 92, or 5C. The leading 02 is no character count,
    // as it also stands before the empty memo text and the three letters of "Hej" below; the
    // number of characters follows from the item's length, here (8 - 4) / 2 = 2.
    EXPECT_EQ(Save(*a).toHex(' '), Fold("98 00 00 00 5C 00 00 00",
                                        Hex(kBoundsAndRed) + Hex("92 00 00 00 08 00 00 00 02 00 00 00 48 00 69 00"))
                                       .toHex(' '));
}

TEST(AnnotationStream, MemoWritesItsTextAsItem149)
{
    auto a = Boxed<TAnnotationMemo>();
    // A memo without text still writes its item, with 4 bytes of data: 76 + 12 = 88, or 58.
    EXPECT_EQ(
        Save(*a).toHex(' '),
        Fold("9B 00 00 00 58 00 00 00", Hex(kBoundsAndRed) + Hex("95 00 00 00 04 00 00 00 02 00 00 00")).toHex(' '));
}

TEST(AnnotationStream, ArrowWritesItsDirectionAsItems147And148)
{
    auto a = Boxed<TAnnotationArrow>();
    a->SetStartPointAtTop(false);
    // Each direction is one byte, so the two items add 2 x 9 bytes: 76 + 18 = 94, or 5E. The
    // second byte is 01 because the start point is at the left by default.
    EXPECT_EQ(Save(*a).toHex(' '),
              Fold("9C 00 00 00 5E 00 00 00", Hex(kBoundsAndRed) + Hex("93 00 00 00 01 00 00 00 00 "
                                                                       "94 00 00 00 01 00 00 00 01"))
                  .toHex(' '));
}

TEST(AnnotationStream, ADescendantWrapsTheItemsInItsOwnFold)
{
    WrappedHighlight a(10, 20, 50, 50);
    a.SetColor(clRed);
    // A second fold inside the first would add 8 bytes; the length of 4C shows that there is none.
    EXPECT_EQ(Save(a).toHex(' '), Fold("84 03 00 00 4C 00 00 00", Hex(kBoundsAndRed)).toHex(' '));
}

TEST(AnnotationStream, ChecksummedFoldEndsWithTheSumOfItsBytes)
{
    auto a = Boxed<TAnnotationHighlight>();
    const QByteArray bytes = Written(true, [&](TVeltWriter &w) { a->SaveToStream(w); });
    // The length counts the checksum byte.
    const QByteArray content = Hex("99 00 00 00 4D 00 00 00") + Hex(kBoundsAndRed);
    // The sum covers the fold's identifier and its length as well as the items, and keeps the low
    // 8 bits. The length must therefore already count the checksum byte, 76 + 1 = 77 or 4D, when
    // the sum is taken.
    uint8_t sum = 0;
    for (char c : content)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    EXPECT_EQ(bytes.toHex(' '), (content + QByteArray(1, static_cast<char>(sum))).toHex(' '));
}

TEST(AnnotationStream, ReadsBoundsColourAndTextAndSkipsUnknownItems)
{
    TAnnotationText a(0, 0, 10, 10);
    // Item 99 (63 in hex) at the end is unknown to the text annotation and is passed over by its
    // length. The fold holds 76 + 16 + 12 = 104 bytes, or 68.
    Read(a, Fold("98 00 00 00 68 00 00 00", Hex(kBoundsAndRed) + Hex("92 00 00 00 08 00 00 00 02 00 00 00 48 00 69 00 "
                                                                     "63 00 00 00 04 00 00 00 07 00 00 00")));
    EXPECT_EQ(a.GetLeftPercent(), 10);
    EXPECT_EQ(a.GetTopPercent(), 20);
    EXPECT_EQ(a.GetRightPercent(), 60);
    EXPECT_EQ(a.GetBottomPercent(), 70);
    EXPECT_EQ(a.GetColor(), clRed);
    EXPECT_EQ(a.GetText(), QStringLiteral("Hi"));
}

TEST(AnnotationStream, ReadsArrowDirectionAndMemoText)
{
    TAnnotationArrow arrow(0, 0, 10, 10);
    // The items stand here without a fold, which Read accepts as well.
    Read(arrow, Hex("93 00 00 00 01 00 00 00 00 94 00 00 00 01 00 00 00 00"));
    EXPECT_FALSE(arrow.GetStartPointAtTop());
    EXPECT_FALSE(arrow.GetStartPointAtLeft());

    TAnnotationMemo memo(0, 0, 10, 10);
    Read(memo, Hex("95 00 00 00 08 00 00 00 02 00 00 00 4F 00 4B 00"));
    EXPECT_EQ(memo.GetText(), QStringLiteral("OK"));
}

TEST(AnnotationStream, AMessageItemIsShownOnlyOnceTheStreamHasBeenRead)
{
    auto services = std::make_unique<RecordingUIServices>();
    // Taken before the services are handed over, since the unique_ptr is empty after the move.
    RecordingUIServices *recorder = services.get();
    SetUIServices(std::move(services));

    TAnnotationObjectsList list(nullptr);
    TAnnotationObject *a = list.AddAnnotationForRecordType(153);
    // "QYV!" as the identifier, then the string "Hej".
    Read(*a, Hex("51 59 56 21 0A 00 00 00 02 00 00 00 48 00 65 00 6A 00 "
                 "8D 00 00 00 08 00 00 00 00 00 00 00 00 00 24 40"));
    EXPECT_TRUE(recorder->Entries.isEmpty());
    EXPECT_EQ(a->GetUserMessagesRead(), QStringList{QStringLiteral("Hej")});
    EXPECT_EQ(a->GetLeftPercent(), 10) << "reading goes on after the message";

    // Showing a message also uses it up, so the second call below has nothing left to show.
    list.ShowUserMessagesRead();
    EXPECT_EQ(recorder->Texts(), QStringList{QStringLiteral("Hej")});
    list.ShowUserMessagesRead();
    EXPECT_EQ(recorder->Entries.size(), 1) << "shown once";
    // Takes the recorder out again, so that later tests in the same process don't reach it;
    // recorder must not be used after this.
    SetUIServices(nullptr);
}
