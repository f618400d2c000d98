// What the adverse-event setup tells a person who types a formula and rests the mouse on a greyed
// button or a marked row: the real fault, not a later "no time in common".

#include "care/adverse/math_compositions_registration.h"
#include "care/dialogs/adverse_event_setup_dlg.h"
#include "care/dialogs/template_folder.h"
#include "platform/base/ui_services.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"
#include "support/shown_tooltip.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works on a shown dialog with real key and mouse events, unlike tests that call the action
// handlers. All three rows have the same unit, since these tests look only at names and reasons.
class AdverseEventSetupReasonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetMathCompositions();
        RegisterMathCompositions();
        const QString folder = Sandbox.Path() + QStringLiteral("/templates/");
        SetTemplateFolderSource([folder] { return folder; });
        SetUIServices(std::make_unique<RecordingUIServices>());
        Dialog = std::make_unique<TfrmAdverseEventSetup>();
        for (int i = 0; i < 3; ++i)
            Dialog->AddParameterRow(QStringLiteral("[p%1]").arg(i), QStringLiteral("mmol/l"),
                                    QStringLiteral("series %1").arg(i), QString());
        // The dialog must be visible so that its lists are laid out and have item rectangles to
        // point the mouse at.
        Dialog->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the global services it was built with are taken away.
        Dialog.reset();
        SetUIServices(nullptr);
        SetTemplateFolderSource(nullptr);
        ResetMathCompositions();
    }
    QPushButton &Button(const QString &Text) const
    {
        // Finds the button by its exact caption. A missing one is recorded as a failure, and the
        // first button found is returned only because the function has to return a reference.
        for (QPushButton *button : Dialog->findChildren<QPushButton *>())
            if (button->text() == Text)
                return *button;
        ADD_FAILURE() << "no button " << Text.toStdString();
        return *Dialog->findChild<QPushButton *>();
    }
    // Types the formula into the emptied edit and lets the dialog check it.
    void TypeFormula(const QString &Formula)
    {
        // Keys are typed at the cursor, so old text has to go first. Processing events afterwards
        // lets the dialog check the formula and renew its buttons and tooltips.
        Dialog->GeteditFormula()->clear();
        QTest::keyClicks(Dialog->GeteditFormula(), Formula);
        QCoreApplication::processEvents();
    }
    // What the button shows: enabled or greyed with the tooltip a person sees.
    QString Shows(const QString &Text) const
    {
        // State and tooltip are joined as "greyed|reason". The expected "enabled|" therefore also
        // demands that an enabled button has no tooltip left over from an earlier fault.
        QPushButton &button = Button(Text);
        return (button.isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed")) + QLatin1Char('|') +
               ShownToolTip(button);
    }

    SettingsSandbox Sandbox;
    std::unique_ptr<TfrmAdverseEventSetup> Dialog;
};

} // namespace

TEST_F(AdverseEventSetupReasonsTest, AGreyedAddNamesTheFormulasFault)
{
    // Each text has one fault and must get the reason for just that. In "[p0]>1 and [glu]<2" only
    // [glu] is named, as [p0] is known; "[P2]" passes because case is ignored. The unclosed
    // bracket gets the parser's message, not one about parameters.
    const struct
    {
        const char *Formula;
        QString Add;
    } cases[] = {
        {"[p0]>5", "enabled|"},
        {"[P2]<3 and [p1]>1", "enabled|"},
        {"", "greyed|Type a formula to add it."},
        {"[p7]>1", "greyed|[p7] is not among the plot's series: a formula can use [p0], [p1], [p2]."},
        {"[p0]>1 and [glu]<2", "greyed|[glu] is not among the plot's series: a formula can use [p0], [p1], [p2]."},
        {"([p0]>1", "greyed|The formula does not parse: Brackets do not match"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Formula);
        TypeFormula(QString::fromLatin1(c.Formula));
        EXPECT_EQ(Shows("Add"), c.Add);
    }
}

TEST_F(AdverseEventSetupReasonsTest, OKWaitsForADefinitionAndTheOtherGreyedButtonsSayWhy)
{
    // The reasons are set while events are processed, so this must run before the first look at
    // the buttons.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shows("OK"), "greyed|No definition: add a formula to the current set first.");
    EXPECT_EQ(Shows("Save"), "greyed|The current set holds no formula.");
    EXPECT_EQ(Shows("Remove"), "greyed|Select the formulas to remove.");
    EXPECT_EQ(Shows("Replace"), "greyed|Select one formula and type a different one to replace it.");
    EXPECT_EQ(Shows("Delete"), "greyed|Choose a stored definition first.");

    // One added formula must free both OK and Save, and clear their tooltips.
    TypeFormula("[p0]>5");
    QTest::mouseClick(&Button("Add"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialog->GetlboxFormulas()->count(), 1);
    EXPECT_EQ(Shows("OK"), "enabled|");
    EXPECT_EQ(Shows("Save"), "enabled|");
    // A click on a disabled button would do nothing, so the accepted result also shows that OK
    // really was enabled.
    QTest::mouseClick(&Button("OK"), Qt::LeftButton);
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
}

TEST_F(AdverseEventSetupReasonsTest, AMarkedFormulaAndAnUnusedRowSayWhy)
{
    // The file declares only [p0], but its second formula uses [p7], which none of the rows has.
    // The greater-than signs are written as entities to keep the XML well-formed.
    WriteFileBytes(Dialog->GetAdverseEventPath() + QStringLiteral("seven.xml"),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AdverseEventDef><TimeConstraint>0</TimeConstraint>"
                   "<ValidityLimit>120</ValidityLimit><DefaultName>Stored</DefaultName><Params><Param><Pos>0</Pos>"
                   "<Name>[p0]</Name><ParamUnit>mmol/l</ParamUnit></Param></Params><Expressions>"
                   "<Expression>[p0]&gt;1</Expression><Expression>[p7]&gt;1</Expression></Expressions>"
                   "</AdverseEventDef>");
    Dialog->GetcboxFileNames()->setEditText(QStringLiteral("seven"));
    QCoreApplication::processEvents();
    QListWidget &formulas = *Dialog->GetlboxFormulas();
    ASSERT_EQ(formulas.count(), 2);
    QStringList said;
    // visualItemRect is in viewport coordinates, so the tooltip is asked of the viewport, at the
    // middle of each item. The good formula must give an empty text.
    for (int i = 0; i < formulas.count(); ++i)
        said << ShownToolTip(*formulas.viewport(), formulas.visualItemRect(formulas.item(i)).center());
    EXPECT_EQ(said, (QStringList{"", "[p7] is not among the plot's series: a formula can use [p0], [p1], [p2]."}));

    QTreeWidget &rows = *Dialog->GetlistviewParameters();
    // The list is used again for the rows and must be emptied first, or the formula tooltips would
    // stay in front of the row tooltips.
    said.clear();
    // Only [p0] is in use, so row 0 has no tooltip; the other two say that their series is left
    // out.
    for (int row = 0; row < rows.topLevelItemCount(); ++row)
        said << ShownToolTip(*rows.viewport(), rows.visualItemRect(rows.topLevelItem(row)).center());
    EXPECT_EQ(said, (QStringList{"", "No formula uses [p1]: its series is left out of the calculation.",
                                 "No formula uses [p2]: its series is left out of the calculation."}));
}
