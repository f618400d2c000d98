/*
 * Checks that the step 1 controls change the parser at once, and that the wizard's settings
 * survive in the registry between two runs. Closing with OK writes the recent time masks, the
 * delimiters and the column formats under kTimeFormatKey; creating a wizard reads them back. Tests
 * that need stored settings therefore write them before they start the wizard, and tests of
 * storing read the registry after the wizard was accepted.
 */
#include "import_wizard_fixture.h"
#include "time_format_key.h"

#include "platform/registry/registry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Reads Item1, Item2 and so on until the first number that is missing, so an entry behind a gap is
// not returned. A key that cannot be opened gives an empty list.
QStringList StoredTimeFormats()
{
    TRegistry registry;
    QStringList items;
    if (!registry.OpenKeyReadOnly(kTimeFormatKey))
        return items;
    for (int n = 1; registry.ValueExists(QStringLiteral("Item%1").arg(n)); ++n)
        items << registry.ReadString(QStringLiteral("Item%1").arg(n));
    return items;
}

} // namespace

// The delimiters are a set indexed by character code. With nothing in the field, the box stands
// for code 0, and clicking it adds or removes that code.
TEST_F(ImportWizardTest, OtherWithAnEmptyFieldTogglesCodeZero)
{
    Start("a;b\r\n");
    ASSERT_TRUE(wizard->GetedtOther()->text().isEmpty());
    wizard->GetcbOther()->click();
    EXPECT_TRUE(wizard->Parser().Delimiters().test(0));
    EXPECT_TRUE(wizard->GetcbOther()->isChecked());
    wizard->GetcbOther()->click();
    EXPECT_FALSE(wizard->Parser().Delimiters().test(0));
    EXPECT_FALSE(wizard->GetcbOther()->isChecked());

    // With a character its code; the check mark follows the set as the field changes.
    wizard->GetedtOther()->setText("|");
    EXPECT_EQ(wizard->GetCustomDelimiter(), '|');
    wizard->GetcbOther()->click();
    EXPECT_TRUE(wizard->Parser().Delimiters().test('|'));
    // Changing the field unticks the box because '#' is not in the set, but '|' stays there: when
    // the field returns to "|", the box is ticked again without a click.
    wizard->GetedtOther()->setText("#");
    EXPECT_FALSE(wizard->GetcbOther()->isChecked());
    wizard->GetedtOther()->setText("|");
    EXPECT_TRUE(wizard->GetcbOther()->isChecked());
}

TEST_F(ImportWizardTest, TheStepOneControlsReachTheParser)
{
    // The quoted semicolon tells the two readings apart: split at each semicolon the line has
    // three fields, with the qualifier it has two.
    Start("\"a;b\";c\r\n");
    const std::pair<QCheckBox *, char> boxes[] = {{wizard->GetcbTab(), '\t'},
                                                  {wizard->GetcbSemicolon(), ';'},
                                                  {wizard->GetcbComma(), ','},
                                                  {wizard->GetcbSpace(), ' '}};
    for (const auto &[box, code] : boxes) {
        box->click();
        // The cast keeps the index non-negative where char is signed.
        EXPECT_TRUE(wizard->Parser().Delimiters().test(static_cast<uint8_t>(code))) << code;
    }
    wizard->GetcbComma()->click();
    wizard->GetcbSpace()->click();
    wizard->GetcbTab()->click();
    // Four boxes were ticked and three unticked, so only the semicolon may remain. The count also
    // rules out a stray code that none of the boxes shows.
    EXPECT_EQ(wizard->Parser().Delimiters().count(), 1u);

    EXPECT_EQ(wizard->GetcboxTextQualifier()->itemText(0), "(none)");
    EXPECT_EQ(wizard->GetcboxTextQualifier()->currentText(), "(none)");
    wizard->GetcboxTextQualifier()->setEditText("\"");
    EXPECT_TRUE(wizard->Parser().GetUseTextQualifier());
    EXPECT_EQ(wizard->Parser().GetTextQualifier(), '"');
    // The preview has to be refreshed before its cells show the new qualifier.
    Refresh();
    EXPECT_EQ(Cell(1, 1), "a;b") << "the qualifiers enclosing the field are not part of it";
    EXPECT_EQ(Cell(1, 2), "c");
    wizard->GetcboxTextQualifier()->setCurrentIndex(0);
    EXPECT_FALSE(wizard->Parser().GetUseTextQualifier());
    // An emptied box means the same as "(none)": no qualifier is in use.
    wizard->GetcboxTextQualifier()->setEditText("");
    EXPECT_FALSE(wizard->Parser().GetUseTextQualifier());

    wizard->GetcbConsecutive()->click();
    EXPECT_TRUE(wizard->Parser().GetTreatConsequtiveDelimitersAsOne());

    wizard->GetrbFixedWidth()->click();
    EXPECT_FALSE(wizard->Parser().GetUseDelimiters());
    // These apply to delimited text only, so fixed width hides them. isHidden reports each
    // widget's own state, whatever page is showing.
    for (QWidget *delimited :
         std::initializer_list<QWidget *>{wizard->GetgrpDelimiters(), wizard->GetcbConsecutive(),
                                          wizard->GetcboxTextQualifier(), wizard->GetlblTextQualifier()})
        EXPECT_TRUE(delimited->isHidden());
    wizard->GetrbDelimited()->click();
    EXPECT_TRUE(wizard->Parser().GetUseDelimiters());
    EXPECT_FALSE(wizard->GetgrpDelimiters()->isHidden());
}

// Enters one mask per column and closes, then reads the registry directly instead of through a
// second wizard.
TEST_F(ImportWizardTest, ClosingWithOkStoresTheTimeMasksAndTheParsersSettings)
{
    StartAtStep3("Date;Time;Value\r\n2024-01-02;10:00;5\r\n2024-01-02;11:00;6\r\n");
    ClickColumnHeader(1);
    wizard->GetcboxTimeFormat()->setEditText("yyyy-MM-dd");
    ClickColumnHeader(2);
    // Column 2 is made a Time column before it gets its mask; column 1 takes its mask without that
    // step.
    ChooseFormat(cdfTime);
    wizard->GetcboxTimeFormat()->setEditText("HH:mm");
    wizard->btnFinishClick();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);

    // The later column ends on top; "yyyy-MM-dd" and "HH:mm" moved up from the defaults.
    EXPECT_EQ(StoredTimeFormats(), QStringList({"HH:mm", "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ssZ",
                                                "yyyy/MM/dd", "yyyy.MM.dd", "hh:mm tt", "hhh:mm"}));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kTimeFormatKey));
    EXPECT_EQ(registry.ReadString("Delimiters"), ";");
    EXPECT_EQ(registry.ReadString("Col1FormatString"), "yyyy-MM-dd");
    // The format is stored as its enum number, so renumbering TCellDataFormat would change the
    // meaning of settings already stored.
    EXPECT_EQ(registry.ReadInteger("Col2DataFormat"), cdfTime);
}

// Fills the list to its limit of ten and then closes with a decimal unit chosen. The unit must
// neither enter the list nor push an entry out.
TEST_F(ImportWizardTest, ADecimalTimeFormatIsNotRecentAndTheListKeepsTen)
{
    {
        // The inner scope closes this registry object before the wizard opens the same key. The
        // ten texts only need to differ from each other.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kTimeFormatKey, true));
        for (int n = 1; n <= 10; ++n)
            registry.WriteString(QStringLiteral("Item%1").arg(n), QStringLiteral("HH:mm:%1").arg(n));
    }
    StartAtStep3("T;V\r\n1;2\r\n");
    ClickColumnHeader(1);
    wizard->GetcboxTimeFormat()->setCurrentIndex(1);
    wizard->btnFinishClick();
    ASSERT_EQ(wizard->result(), QDialog::Accepted);
    const QStringList stored = StoredTimeFormats();
    ASSERT_EQ(stored.size(), 10);
    // Had the unit been added on top, the former first entry would have moved to second place.
    EXPECT_EQ(stored.first(), "HH:mm:1");
    EXPECT_FALSE(stored.contains("Hours (decimal)"));
}

TEST_F(ImportWizardTest, AHandWrittenSettingsFileIsReadAtCreation)
{
    // Written before Start, since the settings are read when the wizard is created. The dword
    // values are hexadecimal: 000000fa is the 250 expected in the stop row field.
    WriteFileBytes(sandbox.UserRegistryFile(),
                   "Windows Registry Editor Version 5.00\r\n"
                   "\r\n"
                   "[HKEY_CURRENT_USER\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General\\TimeFormat]\r\n"
                   "\"Item1\"=\"dd.MM.yyyy HH:mm\"\r\n"
                   "\"Item2\"=\"hh:mm\"\r\n"
                   "\"Delimiters\"=\",\"\r\n"
                   "\"Text Qualifiers\"=\"'\"\r\n"
                   "\"ConsequtiveDelimitersAsOne\"=dword:00000001\r\n"
                   "\"FileLayoutRecords\"=dword:00000001\r\n"
                   "\"LastRow\"=dword:000000fa\r\n"
                   "\"UseLastRowRestriction\"=dword:00000000\r\n");
    Start("a,b\r\n");
    // The three decimal units hold indexes 0 to 2, so the stored masks begin at 3, ahead of the
    // defaults.
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(3), "dd.MM.yyyy HH:mm");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(4), "hh:mm");
    EXPECT_EQ(wizard->GetcboxTimeFormat()->itemText(5), "yyyy-MM-dd HH:mm:ss");
    // The stored two and the eight defaults but "HH:mm", which the stored "hh:mm" stands for.
    EXPECT_EQ(wizard->GetcboxTimeFormat()->count(), 3 + 9);
    EXPECT_EQ(wizard->GetcboxTimeFormat()->currentText(), "");
    EXPECT_TRUE(wizard->GetcbComma()->isChecked());
    EXPECT_FALSE(wizard->GetcbSemicolon()->isChecked());
    EXPECT_EQ(wizard->GetcboxTextQualifier()->currentText(), "'");
    EXPECT_TRUE(wizard->GetcbConsecutive()->isChecked());
    EXPECT_TRUE(wizard->GetrbRecords()->isChecked());
    EXPECT_EQ(wizard->GetedtStopRow()->value(), 250);
    // The stored 0 appears as a ticked box: this value has the opposite sense to its name.
    EXPECT_TRUE(wizard->GetcbStopRow()->isChecked());
    // The stored comma already splits "a,b" in two without a click.
    EXPECT_EQ(wizard->TableController().GetMaxCol(), 2);
}
