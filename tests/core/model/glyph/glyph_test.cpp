/*
 * Checks the behaviour TGlyph gives its descendants: bounds kept as given, hit testing,
 * assignment, the colour read from stream items, and the error for a missing record type. A small
 * subclass overrides some accessors and HitTest, so that calls made through the base class can be
 * seen to arrive in the overrides.
 */
#include "support/core/point_streams.h"

#include "core/model/glyph.h"
#include "platform/base/exception.h"

#include <gtest/gtest.h>

namespace {

// A glyph that is hit inside its bounds and on a 2-pixel handle at its top-left corner; it
// records the setters called, to show that the bounds go through the virtual accessors.
class THandleGlyph : public TGlyph
{
public:
    QString ClassName() const override { return QStringLiteral("THandleGlyph"); }
    // Notes the call and then passes the value on, so the bounds still change as in a plain glyph.
    void SetLeft(int32_t Value) override
    {
        Calls << QStringLiteral("Left");
        TGlyph::SetLeft(Value);
    }
    void SetWidth(int32_t Value) override
    {
        Calls << QStringLiteral("Width");
        TGlyph::SetWidth(Value);
    }
    // The handle is tried before the bounds because they overlap: (10, 10) lies in both and must
    // answer hpNW. The handle also reaches 2 pixels outside, which makes (9, 11) a hit. The rest
    // goes to TGlyph, which reports no hit.
    TObject *HitTest(TPoint APoint, THitPosition &HitPosition) override
    {
        const TRect bounds = GetBoundsRect();
        if (std::abs(APoint.X - bounds.Left) <= 2 && std::abs(APoint.Y - bounds.Top) <= 2) {
            HitPosition = hpNW;
            return this;
        }
        if (bounds.Contains(APoint)) {
            HitPosition = hpClient;
            return this;
        }
        return TGlyph::HitTest(APoint, HitPosition);
    }
    QStringList Calls;
};

} // namespace

// Width and height are plain differences, with no swapping of edges: 5 - 10 = -5 and 8 - 20 = -12.
TEST(Glyph, BoundsRectIsTakenAsItIs)
{
    TGlyph glyph;
    glyph.SetBoundsRect(Rect(10, 20, 5, 8));
    EXPECT_EQ(glyph.GetLeft(), 10);
    EXPECT_EQ(glyph.GetTop(), 20);
    EXPECT_EQ(glyph.GetWidth(), -5);
    EXPECT_EQ(glyph.GetHeight(), -12);
    EXPECT_EQ(glyph.GetBoundsRect(), Rect(10, 20, 5, 8));

    // Edges far out wrap as 32-bit arithmetic does, never undefined.
    glyph.SetBoundsRect(Rect(-2000000000, 0, 2000000000, 1));
    // The true width of 4000000000 does not fit in 32 bits and wraps to -294967296; adding that to
    // Left with the same wrap gives 2000000000 again.
    EXPECT_EQ(glyph.GetWidth(), static_cast<int32_t>(4000000000LL - 4294967296LL));
    EXPECT_EQ(glyph.GetBoundsRect().Right, 2000000000);
}

TEST(Glyph, HitTests)
{
    TGlyph plain;
    plain.SetBoundsRect(Rect(0, 0, 100, 100));
    // Starts at hpAll so that a miss has to write hpNoHit itself.
    THitPosition where = hpAll;
    EXPECT_EQ(plain.HitTest(Point(50, 50), where), nullptr);
    EXPECT_EQ(where, hpNoHit);

    THandleGlyph glyph;
    glyph.SetBoundsRect(Rect(10, 10, 60, 40));
    // Calling through the base type shows that HitTest is dispatched to the subclass.
    TGlyph &asBase = glyph;
    struct TCase
    {
        TPoint at;
        bool hit;
        THitPosition where;
    };
    // The right and bottom edges are outside: with bounds up to 60 and 40, (59, 39) is a hit, but
    // x = 60 or y = 40 is not.
    const TCase cases[] = {
        {{30, 20}, true, hpClient}, {{9, 11}, true, hpNW},      {{10, 10}, true, hpNW},
        {{59, 39}, true, hpClient}, {{60, 39}, false, hpNoHit}, {{30, 40}, false, hpNoHit},
    };
    for (const TCase &c : cases) {
        where = hpAll;
        EXPECT_EQ(asBase.HitTest(c.at, where), c.hit ? &glyph : nullptr) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(where, c.where) << c.at.X << "," << c.at.Y;
    }
    EXPECT_EQ(int(hpNoHit), 0);
    EXPECT_EQ(int(hpAll), 10);
}

TEST(Glyph, AssignCopiesColourAndBoundsThroughTheAccessors)
{
    TGlyph source;
    source.SetColor(clTeal);
    source.SetBoundsRect(Rect(1, 2, 31, 42));
    THandleGlyph copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetColor(), clTeal);
    EXPECT_EQ(copy.GetBoundsRect(), Rect(1, 2, 31, 42));
    // Left and Width once each on their own, then once more through BoundsRect.
    EXPECT_EQ(copy.Calls, (QStringList{"Left", "Width", "Left", "Width"}));

    // A target that is no glyph cannot take over a glyph's values, and Assign must raise instead
    // of silently copying nothing.
    class TOther : public TPersistent
    {
    public:
        QString ClassName() const override { return QStringLiteral("TOther"); }
    } other;
    EXPECT_THROW(other.Assign(source), EConvertError);
}

TEST(Glyph, ColourItemsFromAStream)
{
    // An unknown item 500 (a Double) is skipped; items 16, 86 and 109 each set the colour.
    for (const char *colourItem : {"10 00 00 00", "56 00 00 00", "6D 00 00 00"}) {
        // Each record is an id, a length and that many bytes, the numbers with their lowest byte
        // first. The length lets the reader step over the unknown item and still find the colour
        // behind it.
        const QByteArray records =
            Hex("F4 01 00 00 08 00 00 00 00 00 00 00 00 00 F0 3F") + Hex(colourItem) + Hex("04 00 00 00 99 66 33 00");
        TGlyph glyph;
        ASSERT_TRUE(ReadFile(PlainFile(records), [&](int32_t id, TVeltReader &r) { glyph.ReadItemFromStream(id, r); }));
        EXPECT_EQ(glyph.GetColor(), 0x00336699u) << colourItem;
    }
}

TEST(Glyph, HasNoRecordTypeOfItsOwn)
{
    TGlyph glyph;
    // The text is compared whole, with the exception's class name in front.
    EXPECT_EQ(MessageOf([&] { (void)glyph.RecordType(); }),
              "Exception:RecordType not implemented for this class. jhdsa783241");
}
