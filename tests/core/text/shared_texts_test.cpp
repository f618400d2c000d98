/*
 * Checks that TSharedTexts hands out one shared QString for equal UTF-8 input, and that it stops
 * keeping new texts at MaxTexts.
 */
#include "core/text/shared_texts.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(SharedTexts, ARepeatedTextIsOneSharedCopyAndDifferentTextsStayApart)
{
    TSharedTexts texts;
    const QByteArray first("V7");
    // A separate buffer with equal bytes, so the sharing below must come from comparing content.
    const QByteArray again("V7");
    const QString a = texts.FromUtf8(first);
    const QString b = texts.FromUtf8(again);
    const QString c = texts.FromUtf8(QByteArrayView("V8"));
    EXPECT_EQ(a, QStringLiteral("V7"));
    EXPECT_TRUE(a.isSharedWith(b)) << "the repetition makes no string of its own";
    EXPECT_EQ(c, QStringLiteral("V8"));
    EXPECT_FALSE(c.isSharedWith(a));
    EXPECT_EQ(texts.FromUtf8(QByteArrayView("\xc3\xa5")), QStringLiteral("\u00e5"));
    EXPECT_TRUE(texts.FromUtf8(QByteArrayView()).isEmpty());
    // V7, V8 and the one-letter text make three.
    EXPECT_EQ(texts.Count(), 3) << "an empty text is not kept";
}

TEST(SharedTexts, PastItsBoundATextIsMadeAfreshWithTheSameValue)
{
    TSharedTexts texts;
    for (int i = 0; i < TSharedTexts::MaxTexts; ++i)
        texts.FromUtf8(QByteArray::number(i));
    const QString kept = texts.FromUtf8(QByteArrayView("0"));
    // A full store still shares the texts it took in earlier; only newcomers such as "late" are
    // converted each time, and the count stays put.
    EXPECT_TRUE(kept.isSharedWith(texts.FromUtf8(QByteArrayView("0"))));
    const QString late = texts.FromUtf8(QByteArrayView("late"));
    EXPECT_EQ(late, QStringLiteral("late"));
    EXPECT_FALSE(late.isSharedWith(texts.FromUtf8(QByteArrayView("late"))));
    EXPECT_EQ(texts.Count(), TSharedTexts::MaxTexts);
}
