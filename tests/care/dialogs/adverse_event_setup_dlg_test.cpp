/*
 * Drives the adverse event setup dialog through its actions, edits and list views and checks what
 * it shows, stores and encodes. The fixture puts three rows in a dialog whose stored definitions
 * lie in a sandboxed template folder, with a recorder in place of message boxes. Tests either
 * build a formula list in the dialog or write an XML file and name it in the file box, which loads
 * it. Results are read from the widgets or by decoding the dialog's XML into a TSMAdverseEvent. No
 * event loop runs here, so a test calls ActionList1Update itself before it looks at enabled
 * states, marks or colours.
 */
#include "care/adverse/math_compositions_registration.h"
#include "care/adverse_events/sm_adverse_event.h"
#include "care/dialogs/adverse_event_setup_dlg.h"
#include "care/dialogs/template_folder.h"
#include "core/controls/relative_time_edit.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "plot/math/serie_math.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/settings_sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Times are fractions of a day, so Minutes(2) is 2/1440, about 0.00139, and the comparisons need a
// tolerance far below one second (about 0.0000116).
double Minutes(double m) { return m / MinsPerDay; }
double Seconds(double s) { return s / SecsPerDay; }

// An "AdverseEventDef" file text: names and units by position, formulas, a time constraint.
QByteArray DefinitionFile(const QStringList &Names, const QStringList &Units, const QStringList &Formulas,
                          int TimeConstraintSeconds = 300)
{
    // Units may be shorter than Names: value(i) gives an empty string past the end, so a caller
    // can pass {} for no units. Names and units go in unescaped and must hold no markup
    // characters.
    QString params;
    for (qsizetype i = 0; i < Names.size(); ++i)
        params += QStringLiteral("<Param><Pos>%1</Pos><Name>%2</Name><ParamUnit>%3</ParamUnit></Param>")
                      .arg(i)
                      .arg(Names[i], Units.value(i));
    QString expressions;
    // A formula holds < and >, which would break the XML if written raw: "[p0]>1" is stored as
    // "[p0]&gt;1".
    for (const QString &formula : Formulas)
        expressions += QStringLiteral("<Expression>%1</Expression>").arg(formula.toHtmlEscaped());
    // The last arg call fills %2 and %3 in one pass, so a percent sign with a digit inside a
    // parameter text is not taken for another placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><AdverseEventDef><TimeConstraint>%1"
                          "</TimeConstraint><ValidityLimit>120</ValidityLimit><DefaultName>Stored</DefaultName>"
                          "<Params>%2</Params><Expressions>%3</Expressions></AdverseEventDef>")
        .arg(TimeConstraintSeconds)
        .arg(params, expressions)
        .toUtf8();
}

// Fixture with rows [p0], [p1] and [p2], whose units, series captions and ids carry the same
// index. A value that ends up in the wrong row therefore shows at once.
class AdverseEventSetupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Compositions, folder source and message recorder are process-wide, so they are in place
        // before the dialog is built. A new dialog already lists the stored files, which needs the
        // folder.
        ResetMathCompositions();
        RegisterMathCompositions();
        const QString folder = Sandbox.Path() + QStringLiteral("/templates/");
        // The lambda keeps its own copy of the path, because it is called long after this local
        // has gone.
        SetTemplateFolderSource([folder] { return folder; });
        auto ui = std::make_unique<RecordingUIServices>();
        // The raw pointer is taken before the move. The global service owns the recorder from then
        // on, so UI is valid only until TearDown replaces the service.
        UI = ui.get();
        SetUIServices(std::move(ui));
        Dialog = std::make_unique<TfrmAdverseEventSetup>();
        for (int i = 0; i < 3; ++i)
            Dialog->AddParameterRow(QStringLiteral("[p%1]").arg(i), QStringLiteral("u%1").arg(i),
                                    QStringLiteral("series %1").arg(i), QStringLiteral("id%1").arg(i));
    }
    void TearDown() override
    {
        // The dialog goes first, while the services and compositions it works with are still
        // there. The globals are then cleared so that the next test starts from nothing.
        Dialog.reset();
        SetUIServices(nullptr);
        SetTemplateFolderSource(nullptr);
        ResetMathCompositions();
    }

    QString StoredFile(const QString &Name) const
    {
        // The path already ends with a separator, so the name is appended directly.
        return Dialog->GetAdverseEventPath() + Name + QStringLiteral(".xml");
    }
    void Store(const QString &Name, const QByteArray &Text) const { WriteFileBytes(StoredFile(Name), Text); }
    QStringList Rows() const
    {
        // Each row becomes one string such as "[p0] u0", so a single comparison covers names,
        // units and their order.
        QStringList rows;
        for (int row = 0; row < Dialog->ParameterRowCount(); ++row)
            rows.append(Dialog->ParameterRowCaption(row) + QLatin1Char(' ') + Dialog->RowUnit(row));
        return rows;
    }
    QStringList Formulas() const
    {
        QStringList formulas;
        for (int i = 0; i < Dialog->GetlboxFormulas()->count(); ++i)
            formulas.append(Dialog->GetlboxFormulas()->item(i)->text());
        return formulas;
    }
    void AddFormula(const QString &Formula)
    {
        // Runs the action's handler directly, whatever the enabled state of the Add action is at
        // that moment.
        Dialog->GeteditFormula()->setText(Formula);
        Dialog->actionFormulaAddExecute();
    }
    // The definition the dialog gives, read back.
    std::unique_ptr<TSMAdverseEvent> Definition()
    {
        // A failed decode is reported but does not stop the test; the caller then gets the
        // definition as far as it was read.
        auto definition = std::make_unique<TSMAdverseEvent>(Math);
        EXPECT_TRUE(definition->Decode(Dialog->GetXML()));
        return definition;
    }

    SettingsSandbox Sandbox;
    TSerieMath Math;
    // Not owned: points into the service handed to SetUIServices.
    RecordingUIServices *UI = nullptr;
    std::unique_ptr<TfrmAdverseEventSetup> Dialog;
};

TEST_F(AdverseEventSetupDialogTest, StartsEmptyInTheTemplateFolder)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Adverse Event Setup"));
    // The dialog keeps its files in an AE subfolder of the template folder, not in the template
    // folder itself.
    EXPECT_EQ(Dialog->GetAdverseEventPath(), Sandbox.Path() + QStringLiteral("/templates/AE/"));
    EXPECT_EQ(Dialog->GeteditSeriesName()->text(), QStringLiteral("Adverse Event"));
    EXPECT_EQ(Dialog->GetlistviewParameters()->headerItem()->text(1), QStringLiteral("Unit in Formula"));
    EXPECT_EQ(Rows(), (QStringList{"[p0] u0", "[p1] u1", "[p2] u2"}));
    EXPECT_EQ(Dialog->RowSeriesCaption(2), QStringLiteral("series 2"));
    EXPECT_EQ(Dialog->RowParameterID(2), QStringLiteral("id2"));
    EXPECT_EQ(Dialog->GetreltimeeditValidityLimit()->GetMajorTimeUnit(), itsuHours);
    EXPECT_FALSE(Dialog->GetreltimeeditTimeConstraint()->GetAllowNegative());
    EXPECT_FALSE(Dialog->GetreltimeeditTimeConstraint()->GetAllowIncDec());
}

TEST_F(AdverseEventSetupDialogTest, NamesAreBracketedAndUniqueIgnoringCase)
{
    // Missing brackets are added: "glu" becomes "[glu]".
    EXPECT_TRUE(Dialog->RenameRow(0, QStringLiteral("glu")));
    EXPECT_EQ(Dialog->ParameterRowCaption(0), QStringLiteral("[glu]"));
    // "[GLU]" differs from row 0 only in case, so the rename is refused and row 1 keeps its old
    // name.
    EXPECT_FALSE(Dialog->RenameRow(1, QStringLiteral("[GLU]")));
    EXPECT_EQ(Dialog->ParameterRowCaption(1), QStringLiteral("[p1]"));
    // A bracket inside the name is dropped, since it would end the parameter early in a formula:
    // "[la]c]" becomes "[lac]".
    EXPECT_TRUE(Dialog->RenameRow(1, QStringLiteral("[la]c]")));
    EXPECT_EQ(Dialog->ParameterRowCaption(1), QStringLiteral("[lac]"));

    // Edited in the list view itself: the same rule, and a refused name goes back.
    QTreeWidgetItem *row = Dialog->GetlistviewParameters()->topLevelItem(2);
    // setText emits the item's change signal, so the dialog's check has run by the time the call
    // returns. "Glu" collides with [glu] in row 0 and the text goes back to [p2].
    row->setText(0, QStringLiteral("Glu"));
    EXPECT_EQ(Dialog->ParameterRowCaption(2), QStringLiteral("[p2]"));
    row->setText(0, QStringLiteral("pyr"));
    EXPECT_EQ(Dialog->ParameterRowCaption(2), QStringLiteral("[pyr]"));
}

TEST_F(AdverseEventSetupDialogTest, SelectingARowShowsItsNameAndUnit)
{
    Dialog->GetlistviewParameters()->setCurrentItem(Dialog->GetlistviewParameters()->topLevelItem(1));
    EXPECT_EQ(Dialog->GeteditFormulaName()->text(), QStringLiteral("[p1]"));
    // The row's own unit must come first and be the current one; other units may follow, hence at
    // least one and not exactly one.
    ASSERT_GE(Dialog->GetcboxFormulaUnit()->count(), 1);
    EXPECT_EQ(Dialog->GetcboxFormulaUnit()->itemText(0), QStringLiteral("u1"));
    EXPECT_EQ(Dialog->GetcboxFormulaUnit()->currentText(), QStringLiteral("u1"));
    // clearSelection leaves the current item as it is, so this shows that the name and unit boxes
    // follow the selection and not the current row.
    Dialog->GetlistviewParameters()->clearSelection();
    EXPECT_TRUE(Dialog->GeteditFormulaName()->text().isEmpty());
    EXPECT_EQ(Dialog->GetcboxFormulaUnit()->count(), 0);
}

TEST_F(AdverseEventSetupDialogTest, TheDefinitionHoldsTheRowsTheFormulasUse)
{
    // The formulas skip [p1] and write [p2] in capitals. The definition must then hold two
    // parameters without a gap, the second being row 2 with the row's spelling and unit.
    AddFormula(QStringLiteral("[p0]>5"));
    AddFormula(QStringLiteral("[P2]<3"));
    Dialog->SetValidityLimit(Minutes(2));
    Dialog->SetTimeConstraintChecked(true);
    Dialog->SetTimeConstraint(Minutes(10));
    Dialog->GeteditSeriesName()->setText(QStringLiteral("Hypo"));
    const std::unique_ptr<TSMAdverseEvent> definition = Definition();
    ASSERT_EQ(definition->ParameterNamesCount(), 2);
    EXPECT_EQ(definition->GetParameterNames(0), QStringLiteral("[p0]"));
    EXPECT_EQ(definition->GetParameterNames(1), QStringLiteral("[p2]"));
    EXPECT_EQ(definition->GetParameterUnits(0), QStringLiteral("u0"));
    EXPECT_EQ(definition->GetParameterUnits(1), QStringLiteral("u2"));
    EXPECT_EQ(definition->ExpressionCount(), 2);
    EXPECT_EQ(definition->defaultName, QStringLiteral("Hypo"));
    EXPECT_NEAR(definition->GetvalidityLimit(), Minutes(2), 1e-9);
    EXPECT_NEAR(definition->GettimeConstraint(), Minutes(10), 1e-9);

    // Unticking the box gives a constraint of 0 in the definition, although ten minutes were set
    // before, and disables the edit.
    Dialog->GetcboxTimeConstraint()->setChecked(false);
    EXPECT_EQ(Definition()->GettimeConstraint(), 0);
    EXPECT_FALSE(Dialog->GetreltimeeditTimeConstraint()->isEnabled());
}

TEST_F(AdverseEventSetupDialogTest, UnknownParametersKeepAddDisabledAndMarkFormulas)
{
    struct Case
    {
        QString Formula;
        bool Enabled;
    };
    // Add is enabled only for the second case: an unknown parameter, an empty text and an unclosed
    // bracket each keep it disabled.
    for (const Case &c : {Case{QStringLiteral("[p7]>1"), false}, Case{QStringLiteral("[p0]>1"), true},
                          Case{QString(), false}, Case{QStringLiteral("([p0]>1"), false}})
    {
        Dialog->GeteditFormula()->setText(c.Formula);
        Dialog->ActionList1Update();
        EXPECT_EQ(Dialog->GetactionFormulaAdd()->isEnabled(), c.Enabled) << c.Formula.toStdString();
    }

    // The file's second formula uses [p7], which no row has. Loading keeps such a formula and
    // marks it, so that the user can see and correct it.
    Store(QStringLiteral("seven"), DefinitionFile({"[p0]"}, {}, {"[p0]>1", "[p7]>1"}));
    // Setting the text of the file box to a stored name is enough to load that file; no load
    // action is needed.
    Dialog->GetcboxFileNames()->setEditText(QStringLiteral("seven"));
    Dialog->ActionList1Update();
    ASSERT_EQ(Formulas(), (QStringList{"[p0]>1", "[p7]>1"}));
    // Mark 0 stands for a usable formula, 1 for one with an unknown parameter.
    EXPECT_EQ(Dialog->FormulaMark(0), 0);
    EXPECT_EQ(Dialog->FormulaMark(1), 1);
    // Only [p0] is used.
    EXPECT_EQ(Dialog->RowImage(0), 0);
    // Image 1 stands for a row that no formula uses. [p7] matches no row and so changes none of
    // the images.
    EXPECT_EQ(Dialog->RowImage(1), 1);
    EXPECT_EQ(Dialog->RowImage(2), 1);
}

TEST_F(AdverseEventSetupDialogTest, ActionStatesFollowTheFormulaList)
{
    // With no formula, no selection and no file name there is nothing to save, replace, remove or
    // load.
    Dialog->ActionList1Update();
    EXPECT_FALSE(Dialog->GetactionSave()->isEnabled());
    EXPECT_FALSE(Dialog->GetactionReplace()->isEnabled());
    EXPECT_FALSE(Dialog->GetactionFormulaRemove()->isEnabled());
    EXPECT_FALSE(Dialog->GetactionLoad()->isEnabled());

    AddFormula(QStringLiteral("[p0]>1"));
    AddFormula(QStringLiteral("[p1]>1"));
    QListWidget &list = *Dialog->GetlboxFormulas();
    struct Case
    {
        std::vector<int> Selected;
        QString Edit;
        bool Replace;
    };
    // Replace needs exactly one selected formula and a text that is neither empty nor equal to it.
    // Only the second case meets all of that; the last one fails because two formulas are
    // selected.
    const Case cases[] = {
        {{}, QStringLiteral("[p2]>1"), false},     {{0}, QStringLiteral("[p2]>1"), true},
        {{0}, QStringLiteral("[p0]>1"), false},    {{0}, QString(), false},
        {{0, 1}, QStringLiteral("[p2]>1"), false},
    };
    for (const Case &c : cases) {
        list.clearSelection();
        for (int index : c.Selected)
            list.item(index)->setSelected(true);
        // The text is set after the selection, so the case's text stands whatever selecting does
        // to the edit.
        Dialog->GeteditFormula()->setText(c.Edit);
        Dialog->ActionList1Update();
        EXPECT_EQ(Dialog->GetactionReplace()->isEnabled(), c.Replace)
            << c.Selected.size() << " " << c.Edit.toStdString();
        // Remove is less strict than Replace: one or more selected formulas will do.
        EXPECT_EQ(Dialog->GetactionFormulaRemove()->isEnabled(), !c.Selected.empty());
        EXPECT_TRUE(Dialog->GetactionSave()->isEnabled());
    }

    list.clearSelection();
    list.item(1)->setSelected(true);
    Dialog->GeteditFormula()->setText(QStringLiteral("[p2]>1"));
    Dialog->actionReplaceExecute();
    EXPECT_EQ(Formulas(), (QStringList{"[p0]>1", "[p2]>1"}));
    // Item 1 is still selected after the replace, so selecting item 0 as well makes the remove
    // take both and leaves the list empty.
    list.item(0)->setSelected(true);
    Dialog->actionFormulaRemoveExecute();
    EXPECT_TRUE(Formulas().isEmpty());
    Dialog->ActionList1Update();
    EXPECT_FALSE(Dialog->GetactionSave()->isEnabled());
}

TEST_F(AdverseEventSetupDialogTest, LoadingGivesTheFileNamesToTheRowsByPosition)
{
    struct Case
    {
        const char *Name;
        QStringList FileNames;
        QStringList Rows;
        QStringList Messages;
    };
    // Names go to rows by their position in the file. "swapped" must work although row 0 takes
    // [p1] while row 1 still has it. In "repeated", [P0] equals [p0] ignoring case, so row 1 keeps
    // [p1] but takes unit f1. In "too many", three of five names fit and the other two are
    // reported in one message.
    const Case cases[] = {
        {"swapped", {"[p1]", "[p0]"}, {"[p1] f0", "[p0] f1", "[p2] u2"}, {}},
        {"repeated", {"[p0]", "[P0]"}, {"[p0] f0", "[p1] f1", "[p2] u2"}, {}},
        {"too many",
         {"[a]", "[b]", "[c]", "[d]", "[e]"},
         {"[a] f0", "[b] f1", "[c] f2"},
         {"The formula contains too many parameters [d], [e]"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder collects over the whole test, so it is emptied to leave only this case's
        // messages.
        UI->Entries.clear();
        QStringList units;
        for (qsizetype i = 0; i < c.FileNames.size(); ++i)
            units.append(QStringLiteral("f%1").arg(i));
        // A constraint of 0 in the file must load as an unticked box, which is checked below; the
        // default of 300 would tick it.
        Store(QString::fromLatin1(c.Name),
              DefinitionFile(c.FileNames, units, {c.FileNames[0] + QStringLiteral(">1")}, 0));
        Dialog->GetcboxFileNames()->setEditText(QString::fromLatin1(c.Name));
        EXPECT_EQ(Rows(), c.Rows);
        EXPECT_EQ(UI->Texts(), c.Messages);
        EXPECT_EQ(Dialog->GetCurrentLoadedFormula(), QString::fromLatin1(c.Name));
        EXPECT_EQ(Dialog->RowSeriesCaption(0), QStringLiteral("series 0")) << "the inputs stay in their rows";
        EXPECT_FALSE(Dialog->GetcboxTimeConstraint()->isChecked());
        EXPECT_EQ(Dialog->GeteditSeriesName()->text(), QStringLiteral("Stored"));
        // The file gives the limit in seconds: its 120 is shown as two minutes.
        EXPECT_NEAR(Dialog->GetreltimeeditValidityLimit()->GetDateTimeValue(), Minutes(2), 1e-9);
        // Back to the rows of the calculation for the next case.
        for (int row = 0; row < 3; ++row)
            Dialog->GetlistviewParameters()->topLevelItem(row)->setText(0, QStringLiteral("[q%1]").arg(row));
        // The [q] names above clear the way. After "swapped", row 0 could not take [p0] back while
        // row 1 still held it.
        for (int row = 0; row < 3; ++row) {
            Dialog->RenameRow(row, QStringLiteral("[p%1]").arg(row));
            Dialog->GetlistviewParameters()->topLevelItem(row)->setText(1, QStringLiteral("u%1").arg(row));
        }
        EXPECT_TRUE(Dialog->GetCurrentLoadedFormula().isEmpty()) << "an edit forgets the stored name";
    }
}

TEST_F(AdverseEventSetupDialogTest, AnUnreadableFileCannotBeOpened)
{
    // The text breaks off inside a Param element, so it is not well-formed XML. The dialog must
    // report the file by name and not remember it as loaded.
    Store(QStringLiteral("broken"), QByteArray("<AdverseEventDef><Params><Param><Pos>3</Pos>"));
    Dialog->GetcboxFileNames()->setEditText(QStringLiteral("broken"));
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Could not open broken")});
    EXPECT_TRUE(Dialog->GetCurrentLoadedFormula().isEmpty());
}

TEST_F(AdverseEventSetupDialogTest, SaveListAndLoadRoundTrip)
{
    AddFormula(QStringLiteral("[p0]>5"));
    AddFormula(QStringLiteral("[p1]<2"));
    Dialog->SetTimeConstraintChecked(true);
    Dialog->SetTimeConstraint(Minutes(7));
    QString askedFolder;
    QString askedName;
    Dialog->GetcboxFileNames()->setEditText(QStringLiteral("night"));
    // The hook stands in for the file dialog and gets the folder and a suggested name. It answers
    // with another name and a .txt ending to show that the ending is replaced: the file saved is
    // "Night shift.xml".
    Dialog->OnAskSaveFileName = [&](const QString &Folder, const QString &FileName) {
        askedFolder = Folder;
        askedName = FileName;
        return Folder + QStringLiteral("Night shift.txt");
    };
    Dialog->actionSaveExecute();
    EXPECT_EQ(askedFolder, Dialog->GetAdverseEventPath());
    EXPECT_EQ(askedName, QStringLiteral("night.xml"));
    EXPECT_TRUE(QFileInfo::exists(StoredFile(QStringLiteral("Night shift"))));
    EXPECT_EQ(Dialog->GetCurrentLoadedFormula(), QStringLiteral("Night shift"));
    QComboBox &names = *Dialog->GetcboxFileNames();
    // The first entry of the file box is empty, so one stored definition gives a count of two.
    ASSERT_EQ(names.count(), 2);
    EXPECT_TRUE(names.itemText(0).isEmpty());
    EXPECT_EQ(names.itemText(1), QStringLiteral("Night shift"));
    EXPECT_EQ(names.currentText(), QStringLiteral("Night shift"));

    // A second dialog finds the file by itself. Its rows have no units, so equal XML at the end
    // proves that units, limits and default name all came from the file.
    TfrmAdverseEventSetup other;
    for (int i = 0; i < 3; ++i)
        other.AddParameterRow(QStringLiteral("[p%1]").arg(i), QString(), QString(), QString());
    ASSERT_EQ(other.GetcboxFileNames()->count(), 2);
    other.GetcboxFileNames()->setCurrentIndex(1);
    EXPECT_EQ(other.GetCurrentLoadedFormula(), QStringLiteral("Night shift"));
    EXPECT_EQ(other.FormulaListText(), Dialog->FormulaListText());
    EXPECT_EQ(other.GetXML(), Dialog->GetXML());
}

TEST_F(AdverseEventSetupDialogTest, DeleteMovesAStoredDefinitionToTheTrash)
{
    Store(QStringLiteral("old"), DefinitionFile({"[p0]"}, {}, {"[p0]>1"}));
    // The file was written without the dialog's knowledge, so the list has to be filled again.
    Dialog->FillStoredDefinitions();
    Dialog->GetcboxFileNames()->setEditText(QStringLiteral("old"));
    // Answers are queued before the action, because the question is asked and answered inside the
    // call. No must leave the file in place.
    UI->QueueAnswer(mrNo);
    Dialog->actionDeleteExecute();
    EXPECT_TRUE(QFileInfo::exists(StoredFile(QStringLiteral("old"))));
    UI->QueueAnswer(mrYes);
    Dialog->actionDeleteExecute();
    // One question for each of the two attempts.
    EXPECT_EQ(UI->Entries.size(), 2);
    // Moving to the trash depends on the system. Where it does not work the file stays, and the
    // test is skipped instead of failing.
    if (QFileInfo::exists(StoredFile(QStringLiteral("old"))))
        GTEST_SKIP() << "no trash can on this machine";
    // Only the empty first entry is left.
    EXPECT_EQ(Dialog->GetcboxFileNames()->count(), 1);
}

TEST_F(AdverseEventSetupDialogTest, APathTypedAsANameLoadsAndDeletesNothing)
{
    // This file is one level above the AE folder, exactly where "../x" would lead if the typed
    // text were simply joined to the path.
    const QString outside = Sandbox.Path() + QStringLiteral("/templates/x.xml");
    WriteFileBytes(outside, DefinitionFile({"[p0]"}, {}, {"[p0]>1"}));
    for (const QString &typed : {QStringLiteral("../x"), QStringLiteral("..\\x"), QStringLiteral("..")}) {
        Dialog->GetcboxFileNames()->setEditText(typed);
        Dialog->actionLoadExecute();
        EXPECT_TRUE(Formulas().isEmpty()) << typed.toStdString();
        // Yes is queued so that a question, if asked, would go on to delete. The empty recorder at
        // the end shows that the name is refused before any question.
        UI->QueueAnswer(mrYes);
        Dialog->actionDeleteExecute();
        EXPECT_TRUE(QFileInfo::exists(outside)) << typed.toStdString();
    }
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(AdverseEventSetupDialogTest, TheConstraintShowsEffectiveOnlyAboveTheValidityLimit)
{
    struct Case
    {
        double Constraint;
        bool Effective;
    };
    // With a limit of one minute, five minutes counts as effective, while one minute and 30
    // seconds do not: the constraint must be strictly greater.
    Dialog->SetValidityLimit(Minutes(1));
    for (const Case &c : {Case{Minutes(5), true}, Case{Minutes(1), false}, Case{Seconds(30), false}}) {
        Dialog->SetTimeConstraint(c.Constraint);
        Dialog->ActionList1Update();
        const QColor shown = Dialog->GetreltimeeditTimeConstraint()->palette().color(QPalette::Base);
        // An effective constraint has the normal edit background; one without effect has the
        // button colour, so it looks inactive.
        EXPECT_EQ(shown, QApplication::palette().color(c.Effective ? QPalette::Base : QPalette::Button))
            << c.Constraint * MinsPerDay;
    }
}

TEST_F(AdverseEventSetupDialogTest, InstalledItIsTheSetupOfNewCalculations)
{
    InstallAdverseEventSetupDialog();
    const std::unique_ptr<IAdverseEventSetup> setup = CreateAdverseEventSetup();
    // The factory is global, so it is taken out again as soon as the object exists and cannot
    // reach a later test.
    SetAdverseEventSetupFactory(nullptr);
    EXPECT_NE(dynamic_cast<TfrmAdverseEventSetup *>(setup.get()), nullptr);
}

TEST_F(AdverseEventSetupDialogTest, OperatorMenuItemsAppendTheirText)
{
    // Caption and inserted text differ: the blanks in " and " keep the operator apart from its
    // operands.
    Dialog->AddOperationMenuItem(QStringLiteral("and"), QStringLiteral(" and "));
    Dialog->GeteditFormula()->setText(QStringLiteral("[p0]>1"));
    ASSERT_EQ(Dialog->GetpopupOperations()->actions().size(), 1);
    auto *item = dynamic_cast<TOperationMenuItem *>(Dialog->GetpopupOperations()->actions()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text, QStringLiteral(" and "));
    item->trigger();
    EXPECT_EQ(Dialog->GeteditFormula()->text(), QStringLiteral("[p0]>1 and "));

    // Swapping moves name and unit but leaves the series captions in place. Row 0 then feeds
    // series 0 to the formulas under the name [p2].
    Dialog->SwapRows(0, 2);
    EXPECT_EQ(Rows(), (QStringList{"[p2] u2", "[p1] u1", "[p0] u0"}));
    EXPECT_EQ(Dialog->RowSeriesCaption(0), QStringLiteral("series 0"));
}

} // namespace
