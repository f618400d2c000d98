/*
 * Checks an edit box for numbers in both directions: text read as a value, and a value shown as
 * text, under settings with a point or a comma as decimal separator. Typed keys are filtered one
 * by one, yet unfinished input such as "7e" may stand, so IsNumber tells whether GetValue will
 * return or throw.
 */
#include "core/controls/number_edit.h"

#include "platform/base/exception.h"
#include "support/core/pinned_settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Sends one key press per character with key code 0, so the edit has just the event's text to
// judge by. There are no release events.
void TypeInto(QWidget &Edit, const QString &Text)
{
    for (const QChar c : Text) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&Edit, &event);
    }
}

} // namespace

TEST(QyvNumberEdit, ReadsTextsInTheSettingsNumberFormat)
{
    struct Case
    {
        const char *Text;
        FormatSettings Settings;
        bool IsNumber;
        double Value;
    };
    const Case cases[] = {
        {"2.5", PointSettings(), true, 2.5},  {" -0.125 ", PointSettings(), true, -0.125},
        {"1E3", PointSettings(), true, 1000}, {"2,5", CommaSettings(), true, 2.5},
        {"2.5", CommaSettings(), false, 0},   {"abc", PointSettings(), false, 0},
        {"", PointSettings(), false, 0},      {"-", PointSettings(), false, 0},
        {"1e", PointSettings(), false, 0},    {"1,000", PointSettings(), false, 0},
    };
    for (const Case &c : cases) {
        TQyvNumberEdit edit;
        edit.SetFormatSettings(c.Settings);
        edit.setText(QString::fromUtf8(c.Text));
        EXPECT_EQ(edit.IsNumber(), c.IsNumber) << c.Text;
        if (c.IsNumber)
            EXPECT_DOUBLE_EQ(edit.GetValue(), c.Value) << c.Text;
        else
            EXPECT_THROW(edit.GetValue(), EConvertError) << c.Text;
    }
}

TEST(QyvNumberEdit, ShowsValuesWithTheSettingsSeparator)
{
    TQyvNumberEdit edit;
    edit.SetFormatSettings(CommaSettings());
    // The sum 0.1 + 0.2 is slightly above 0.3 in binary; showing "0,3" requires fewer digits than
    // the full precision of a double.
    const std::pair<double, const char *> cases[] = {{2.5, "2,5"}, {-1e20, "-1E20"}, {0.1 + 0.2, "0,3"}, {110, "110"}};
    for (const auto &[value, text] : cases) {
        edit.SetValue(value);
        EXPECT_EQ(edit.text(), QString::fromUtf8(text));
        EXPECT_TRUE(edit.IsNumber()) << text;
    }
}

TEST(QyvNumberEdit, RefusesKeysThatCannotBelongToANumber)
{
    TQyvNumberEdit edit;
    edit.SetFormatSettings(CommaSettings());
    // The x, the point and the final a drop out, while the sign is accepted both at the start and
    // after the e. What remains is -12.5 * 1000 = -12500.
    TypeInto(edit, QStringLiteral("-1x2,5.e+3a"));
    EXPECT_EQ(edit.text(), QStringLiteral("-12,5e+3")) << "letters, a second separator and the point are refused";
    EXPECT_DOUBLE_EQ(edit.GetValue(), 12500 * -1.0);
    edit.clear();
    TypeInto(edit, QStringLiteral("7e"));
    EXPECT_EQ(edit.text(), QStringLiteral("7e")) << "a half-typed exponent may stand";
    EXPECT_FALSE(edit.IsNumber());
}
