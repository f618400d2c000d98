/*
 * Drives the parameters page through its own widgets and checks the effect on both the preset
 * objects and the list rows. The fixture hands the page four presets and a converter, then fills
 * the list; the tests select rows, edit the boxes and expect the result at once, with no separate
 * apply step. Row numbers double as indexes into the preset list, so both must keep the same
 * order.
 */
#include "shell/options/parameters_page.h"

#include "core/units/unit_converter.h"
#include "shell/options/parameter_axis_scale.h"
#include "support/qstring_print.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The minimum is left at its default, which the list shows as "Auto Min". The displayed name
// differs from the name so that a mix-up of the two columns is noticed.
std::unique_ptr<TParameterAxisScale> NewPreset(const QString &Name, const QString &Unit, double Max)
{
    auto preset = std::make_unique<TParameterAxisScale>();
    preset->ParameterName = Name;
    preset->ParameterID = Name;
    preset->ParameterDisplayName = Name + " shown";
    preset->UsedParameterUnit = Unit;
    preset->AutomaticMaxScale = false;
    preset->PresetAxisMax = Max;
    return preset;
}

class ParametersPageTest : public testing::Test
{
protected:
    ParametersPageTest()
    {
        // Three presets agree on unit and maximum, so a group of them has a common value to show.
        // Pyruvate, in row 2, differs in both and serves as the one left out.
        Presets.push_back(NewPreset("Glucose", "mmol/l", 20));
        Presets.push_back(NewPreset("Lactate", "mmol/l", 20));
        Presets.push_back(NewPreset("Pyruvate", "umol/l", 300));
        Presets.push_back(NewPreset("Urea", "mmol/l", 20));
        FormatSettings comma;
        comma.DecimalSeparator = QLatin1Char(',');
        Page = std::make_unique<TOptionsParametersPage>(Presets, &Units);
        // The separator has to be known before FillList writes the scale texts.
        Page->SetFormatSettings(comma);
        Page->FillList();
    }
    // Clearing first makes the selection exactly the given rows. Rows are added one at a time, so
    // the page can pass through smaller selections on the way. Each row must exist, because
    // topLevelItem returns null for an index out of range.
    void Select(std::initializer_list<int> Rows)
    {
        Page->lviewParameters->clearSelection();
        for (const int row : Rows)
            Page->lviewParameters->topLevelItem(row)->setSelected(true);
    }
    QString RowText(int Row, int Column) const { return Page->lviewParameters->topLevelItem(Row)->text(Column); }
    static void Type(QComboBox *Box, const QString &Text) { Box->setEditText(Text); }

    // Members are destroyed in reverse order, so the page goes first, while the converter and the
    // presets it was given still exist.
    TUnitConverter Units;
    TParameterAxisScaleList Presets;
    std::unique_ptr<TOptionsParametersPage> Page;
};

TEST_F(ParametersPageTest, TheListShowsEveryPresetWithItsScale)
{
    ASSERT_EQ(Page->lviewParameters->topLevelItemCount(), 4);
    EXPECT_EQ(RowText(2, 0), "Pyruvate");
    EXPECT_EQ(RowText(2, 1), "Pyruvate shown");
    EXPECT_EQ(RowText(2, 2), "umol/l");
    EXPECT_EQ(RowText(2, 3), "Auto Min - 300");
    EXPECT_EQ(Page->lviewParameters->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(Page->gboxParameter->title(), "No parameter selected.");
    EXPECT_FALSE(Page->cboxAxisMax->isEnabled());
    EXPECT_FALSE(Page->actionDelete->isEnabled());
}

TEST_F(ParametersPageTest, OneSelectedPresetShowsItsFieldsAndAnUnknownUnitAlone)
{
    Select({2});
    EXPECT_EQ(Page->gboxParameter->title(), "Pyruvate");
    EXPECT_TRUE(Page->cboxDisplayedUnit->isEnabled());
    EXPECT_EQ(Page->cboxDisplayedUnit->count(), 1) << "the converter knows no unit";
    EXPECT_EQ(Page->cboxDisplayedUnit->currentText(), "umol/l");
    EXPECT_EQ(Page->cboxDisplayedName->currentText(), "Pyruvate shown");
    EXPECT_EQ(Page->cboxDisplayedName->itemText(0), "(Same as name)");
    EXPECT_EQ(Page->cboxAxisMax->currentText(), "300");
    EXPECT_EQ(Page->cboxAxisMin->currentText(), "Auto");

    // This entry stands for the parameter's own name: "Pyruvate" is stored, not the literal text
    // in brackets.
    Type(Page->cboxDisplayedName, "(Same as name)");
    EXPECT_EQ(Presets[2]->ParameterDisplayName, "Pyruvate");
    EXPECT_EQ(RowText(2, 1), "Pyruvate");
}

TEST_F(ParametersPageTest, ThreeSelectedPresetsChangeTogether)
{
    Select({0, 1, 3});
    EXPECT_EQ(Page->gboxParameter->title(), "(Group)");
    EXPECT_FALSE(Page->cboxDisplayedUnit->isEnabled()) << "one unit at a time";
    EXPECT_EQ(Page->cboxAxisMax->currentText(), "20") << "they agree";
    EXPECT_EQ(Page->cboxDisplayedName->currentText(), "") << "their names differ";
    EXPECT_TRUE(Page->actionDelete->isEnabled());

    // The minimum is automatic already, so the row text becomes plain "Auto".
    Type(Page->cboxAxisMax, "Auto");
    for (const int row : {0, 1, 3}) {
        EXPECT_TRUE(Presets[static_cast<size_t>(row)]->AutomaticMaxScale) << row;
        EXPECT_EQ(RowText(row, 3), "Auto") << row;
    }
    EXPECT_FALSE(Presets[2]->AutomaticMaxScale) << "not selected";

    // Refused text leaves the last accepted state in place, here the automatic maximum.
    for (const char *refused : {"abc", "", "1e999"}) {
        Type(Page->cboxAxisMax, refused);
        for (const int row : {0, 1, 3})
            EXPECT_TRUE(Presets[static_cast<size_t>(row)]->AutomaticMaxScale) << refused;
    }

    // A number both clears the automatic flag and stores the value: "12,5" is read with the comma
    // and kept as 12.5.
    Type(Page->cboxAxisMax, "12,5");
    for (const int row : {0, 1, 3}) {
        EXPECT_FALSE(Presets[static_cast<size_t>(row)]->AutomaticMaxScale) << row;
        EXPECT_DOUBLE_EQ(Presets[static_cast<size_t>(row)]->PresetAxisMax, 12.5) << row;
        EXPECT_EQ(RowText(row, 3), "Auto Min - 12,5") << row;
    }

    // A selection that differs in the value shows no text.
    Presets[1]->PresetAxisMax = 7;
    // The preset was changed directly, not through the page, so selecting again makes the box
    // compare 12.5 with 7.
    Select({0, 1});
    EXPECT_EQ(Page->cboxAxisMax->currentText(), "");
    Select({0, 1, 3});

    // Rows 0, 1 and 3 are not adjacent, so the survivor shows that the right presets go although
    // positions shift during removal.
    Page->actionDelete->trigger();
    ASSERT_EQ(Presets.size(), 1);
    EXPECT_EQ(Presets.front()->ParameterName, "Pyruvate");
    EXPECT_EQ(Page->lviewParameters->topLevelItemCount(), 1);
    EXPECT_EQ(Page->gboxParameter->title(), "No parameter selected.");
}

} // namespace
