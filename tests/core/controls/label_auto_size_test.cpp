/*
 * Switches automatic sizing off and on for the labels of a form, nested ones included, and checks
 * that a "Tag" property of 1 remembers which labels to switch back on.
 */
#include "core/controls/label_auto_size.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(LabelAutoSize, SwitchingOffMarksOnlyAutoSizedLabelsAndSwitchingOnRestoresThem)
{
    QWidget form;
    auto *panel = new QWidget(&form);
    auto *deep = new QLabel("a label deep inside", panel);
    auto *fixed = new QLabel("fixed", &form);
    // Switched off by hand before the form-wide call, this label must come through both calls with
    // its own size and without a mark.
    SetLabelAutoSize(fixed, false);
    fixed->resize(200, 30);

    SetFormLabelsAutoSize(&form, false);
    EXPECT_FALSE(GetLabelAutoSize(deep));
    EXPECT_EQ(deep->property("Tag").toInt(), 1);
    EXPECT_FALSE(fixed->property("Tag").isValid()); // was already off: not marked

    // A translated, longer text: the label keeps its size while AutoSize is off.
    const QSize before = deep->size();
    deep->setText("a much longer label text after the language switch");
    EXPECT_EQ(deep->size(), before);

    SetFormLabelsAutoSize(&form, true);
    EXPECT_TRUE(GetLabelAutoSize(deep));
    EXPECT_EQ(deep->property("Tag").toInt(), 0);
    EXPECT_EQ(deep->size(), deep->sizeHint());
    EXPECT_GT(deep->width(), before.width());
    EXPECT_FALSE(GetLabelAutoSize(fixed));
    EXPECT_EQ(fixed->size(), QSize(200, 30));
}
