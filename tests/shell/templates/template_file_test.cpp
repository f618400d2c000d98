// The ".jux" file: written and read against bytes written out by hand, and damaged.

#include "template_bytes.h"

#include "core/series/serie.h"
#include "plot/motor/series_motor.h"
#include "support/file_bytes.h"
#include "support/seeded_damage.h"
#include "support/shell/program_fixture.h"
#include "support/warning_capture.h"

#include <QFile>

namespace {

// Shown when a file can still be read although a checksum does not match. A file that is cut short
// gives no message on reading.
const QString kChecksumMessage = QStringLiteral("Checksum error in stored template file.");

// Checks the template file in both directions against the hand-built bytes of template_bytes.h,
// then feeds the reader stray items, damage and a class it does not know. Files live in the
// sandbox's Template folder, and messages to the user are collected by the recording UI services
// of the base fixture. The controller has no motor of its own here: a test that needs one makes it
// locally and has to empty the controller before that motor goes out of scope.
class TemplateFileTest : public ProgramTest
{
protected:
    QString FileIn(const QString &Name) const { return Sandbox.Path() + QStringLiteral("/Template/") + Name; }

    // A controller that reads Bytes from a file of that name.
    void ReadFrom(const QString &Name, const QByteArray &Bytes, int32_t ActivePatient = 1)
    {
        WriteFileBytes(FileIn(Name), Bytes);
        // Set before reading, so that the recipes get this patient as they are read and not
        // through a later change of patient.
        Controller.SetActivePatient(ActivePatient);
        Controller.SetFileName(FileIn(Name));
        Controller.ReadPages();
    }
    // The texts in the order they were shown, without clearing them; a test that looks at one step
    // alone has to clear UI->Entries before it.
    QStringList Messages() const
    {
        QStringList texts;
        for (const RecordingUIServices::Entry &entry : UI->Entries)
            texts << entry.Text;
        return texts;
    }

    TTemplateController Controller;
};

// Comparing all bytes also covers two values that differ between memory and file: the variable's
// patient 3 is expected as 1 in item 48, and the top margin 15 as 1 in item 157.
TEST_F(TemplateFileTest, WritesTheTemplateItemByItem)
{
    FillGlucoseTemplate(Controller);
    Controller.SetFileName(FileIn("Written/Glucose.jux")); // the folder is made
    ASSERT_TRUE(Controller.WritePages());
    EXPECT_EQ(ReadFileBytes(FileIn("Written/Glucose.jux")), GlucoseTemplateFile());
}

TEST_F(TemplateFileTest, ReadsTheTemplateBack)
{
    int changes = 0;
    Controller.OnTemplateChanged = [&](TObject *) { ++changes; };
    ReadFrom("Glucose.jux", GlucoseTemplateFile());
    EXPECT_TRUE(Messages().isEmpty());
    // Reading must announce the new template at least once; how many times is left open.
    EXPECT_GE(changes, 1);

    ASSERT_EQ(Controller.DataSetTemplateCount(), 1);
    const TQyvDataSetTemplate &recipe = *Controller.GetDataSetTemplates()[0];
    EXPECT_EQ(recipe.Caption, "Glu");
    EXPECT_EQ(recipe.OffsetX, 0.5);
    EXPECT_EQ(recipe.OffSetY, -1.0);
    EXPECT_EQ(recipe.Index100, 100);
    EXPECT_EQ(recipe.SupportedAxisFormats_X, (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal}));
    const auto *variable = dynamic_cast<const TVariable *>(recipe.Variable.get());
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->ClassName(), "TVariable");
    EXPECT_EQ(variable->GetFileName(), "Glucose.vrl");
    EXPECT_EQ(variable->GetFileTypeIdentifier(), "VeltrascanReader");
    EXPECT_TRUE(variable->GetUniquePatientInformation().GetFromRegisteredPatient());
    // The file's item 48 and the active patient are both 1 here, so this cannot tell which of them
    // was used. The next test reads with patient 7 for that.
    EXPECT_EQ(variable->GetUniquePatientInformation().GetFromRegisteredPatientNumber(), 1);
    EXPECT_EQ(variable->GetUniqueParameterInformation().GetParameterName(), "Glucose");
    EXPECT_EQ(variable->GetUniqueParameterInformation().GetMeasurementPlace(), "ICU 3");
    EXPECT_EQ(variable->GetUniqueParameterInformation().GetParameterID(), "Qyv600Substance1");

    ASSERT_EQ(Controller.Count(), 1);
    const TPageRecipe &page = *Controller.Get(0);
    EXPECT_EQ(page.PageName, "ICU");
    EXPECT_TRUE(page.ExplorerVisible);
    EXPECT_EQ(page.ExplorerWidth, 160);
    EXPECT_EQ(Controller.GetActivePage(), 0);
    ASSERT_EQ(page.Count(), 1);
    // A page hands out its parts by their base class, so the cast also checks that fold 1105 came
    // back as a plot window.
    const auto *part = dynamic_cast<const TGraphPart *>(page.Get(0));
    ASSERT_NE(part, nullptr);
    const TPlotSettings &settings = part->PlotSettings;
    EXPECT_EQ(settings.FormCaption, "Glucose");
    EXPECT_EQ(std::make_tuple(settings.FormLeft, settings.FormTop, settings.FormWidth, settings.FormHeight),
              std::make_tuple(10, 20, 400, 300));
    EXPECT_EQ(settings.FormWindowState, 2);
    EXPECT_EQ(settings.PlotSynchronizeState, ssSynchronized);
    EXPECT_EQ(settings.PlotIndex100State, 1);
    EXPECT_EQ(settings.GetTopMargin(), 1);
    EXPECT_EQ(settings.GetBottomMargin(), 200);
    ASSERT_EQ(part->TheSeriesTemplates.size(), 1u);
    EXPECT_EQ(part->TheSeriesTemplates[0]->SerieCanvasPosition, 0);
    EXPECT_TRUE(part->TheSeriesTemplates[0]->CustomColor);
    EXPECT_EQ(part->TheSeriesTemplates[0]->Color, 0x0000FFu);
    ASSERT_NE(part->XAxis, nullptr);
    // The direction is checked on both axes: the X axis runs from (10, 100) to (210, 100), the Y
    // axis from (50, 250) to (50, 50).
    EXPECT_TRUE(part->XAxis->GetHorizontal());
    EXPECT_EQ(part->XAxis->StartPoint, (TPoint{10, 100}));
    EXPECT_EQ(part->XAxis->GetPercent(), 120);
    EXPECT_EQ(part->XAxis->GetStartValue(), 40000);
    ASSERT_EQ(part->YAxisList.size(), 1u);
    EXPECT_FALSE(part->YAxisList[0]->GetHorizontal());
    EXPECT_EQ(part->YAxisList[0]->StartPoint, (TPoint{50, 250}));
    EXPECT_EQ(part->SerieYAxisList, std::vector<int32_t>{-1});

    EXPECT_FALSE(Controller.AutoBackToDefault);
    EXPECT_DOUBLE_EQ(Controller.GetBackToDefaultTimeOut(), 5.0 / (24 * 60));
    EXPECT_EQ(Controller.DefaultTimeoutPage, -1);
}

TEST_F(TemplateFileTest, TheRecipesPointAtTheActivePatient)
{
    // The file says patient 1, yet the recipe has to name 7, the patient active during the read.
    ReadFrom("Glucose.jux", GlucoseTemplateFile(), 7);
    ASSERT_EQ(Controller.DataSetTemplateCount(), 1);
    // The reference is kept across the change of patient below, so the test also relies on the
    // recipes being altered in place and not replaced.
    const TBrowseItem &variable = *Controller.GetDataSetTemplates()[0]->Variable;
    EXPECT_EQ(variable.GetUniquePatientInformation().GetFromRegisteredPatientNumber(), 7);

    // A new patient re-points them.
    Controller.SetActivePatient(9);
    EXPECT_EQ(variable.GetUniquePatientInformation().GetFromRegisteredPatientNumber(), 9);
}

TEST_F(TemplateFileTest, ItemsOutsideTheirFoldsAreSkipped)
{
    // Data-set items before any 1106, page items before any 1101 and graph-part items outside
    // 1105, and an unknown item and fold.
    const QByteArray strays = Utf16StringItem(41, "Stray") + Utf16StringItem(1102, "Stray") + IntegerItem(1107, 4) +
                              IntegerItem(4711, 1) + ChecksummedFold(4712, IntegerItem(1, 2));
    // All strays stand before the first recipe fold, where no recipe, page or graph part is open
    // yet. The real folds after them must still be read in full.
    ReadFrom("Strays.jux", TemplateFile(strays + FileVariableTemplateFold(), GlucosePageFold()));
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_EQ(Controller.DataSetTemplateCount(), 1);
    EXPECT_EQ(Controller.GetDataSetTemplates()[0]->Caption, "Glu");
    ASSERT_EQ(Controller.Count(), 1);
    EXPECT_EQ(Controller.Get(0)->PageName, "ICU");
    ASSERT_EQ(Controller.Get(0)->Count(), 1);
    // One entry means that the stray item 1107 with position 4 did not end up in the page's list
    // of shown series.
    EXPECT_EQ(dynamic_cast<TGraphPart &>(*Controller.Get(0)->Get(0)).TheSeriesTemplates.size(), 1u);
}

// Each case is read, then written back to the same name. A file that is readable despite a bad
// checksum may be replaced, as may a missing one; a file that could not be read must survive.
TEST_F(TemplateFileTest, DamagedFiles)
{
    QByteArray flipped = GlucoseTemplateFile();
    // The whole item is searched for, header included, so that the match is the page's name.
    const qsizetype pageName = flipped.indexOf(Utf16StringItem(1102, "ICU"));
    // indexOf gives -1 when nothing is found, and the line below would then alter byte 13 of the
    // file instead of the name.
    ASSERT_GT(pageName, 0);
    flipped[pageName + 12 + 2] = 'D'; // past identifier, length and element size: "IDU"
    const QByteArray cut = GlucoseTemplateFile().left(GlucoseTemplateFile().size() / 2);

    struct Case
    {
        const char *Name;
        std::optional<QByteArray> Bytes; // nullopt: no file
        // Also the expected number of recipes, since the intact file has one of each.
        int Pages;
        QStringList Shown;
        bool WritesOverIt;
    };
    const Case cases[] = {
        {"one flipped payload byte", flipped, 1, {kChecksumMessage}, true},
        {"a cut file", cut, 0, {}, false},
        {"a missing file", std::nullopt, 0, {}, true},
    };
    // The controller is shared by the cases, so the cut file must also clear out the page and
    // recipe left by the case before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        UI->Entries.clear();
        const QString name = FileIn(QStringLiteral("%1.jux").arg(QString::fromLatin1(c.Name)));
        // Makes sure that the missing file really is missing when no bytes are written for it.
        QFile::remove(name);
        if (c.Bytes)
            WriteFileBytes(name, *c.Bytes);
        Controller.SetFileName(name);
        Controller.ReadPages();
        EXPECT_EQ(Messages(), c.Shown);
        EXPECT_EQ(Controller.Count(), c.Pages);
        EXPECT_EQ(Controller.DataSetTemplateCount(), c.Pages);
        if (c.Pages > 0) {
            // The changed name is kept: a wrong checksum is reported but does not throw away what
            // was read.
            EXPECT_EQ(Controller.Get(0)->PageName, "IDU");
        }

        // From here on the list holds only what writing shows, not the checksum message from
        // reading.
        UI->Entries.clear();
        EXPECT_EQ(Controller.WritePages(), c.WritesOverIt);
        if (c.WritesOverIt) {
            EXPECT_TRUE(Messages().isEmpty());
            EXPECT_TRUE(QFile::exists(name));
        } else {
            ASSERT_EQ(Messages().size(), 1);
            EXPECT_TRUE(Messages()[0].contains(name)) << Messages()[0].toStdString();
            // Bytes is set here, because the one case that refuses to write is the cut file, which
            // exists.
            EXPECT_EQ(ReadFileBytes(name), *c.Bytes) << "the unreadable file stays as it was";
            // Another name is written.
            Controller.SetFileName(FileIn("Elsewhere.jux"));
            EXPECT_TRUE(Controller.WritePages());
            EXPECT_TRUE(QFile::exists(FileIn("Elsewhere.jux")));
        }
    }
}

TEST_F(TemplateFileTest, AnUnknownSourceClassIsKeptAsRead)
{
    // The first recipe names a class nobody registered, with a care record among its items.
    const QByteArray unknownItems = Utf16StringItem(45, "Old.vrl") + BooleanItem(47, true) + IntegerItem(48, 1) +
                                    Utf16StringItem(50, "Pain") + ChecksummedFold(-6, Utf16StringItem(2001, "x")) +
                                    IntegerItem(2069, 3);
    // The unknown items sit between the class name and the data set's own items, so the reader has
    // to carry them along without understanding them and still find items 1111 to 1123 behind
    // them.
    const QByteArray unknownFold =
        ChecksummedFold(1106, Utf16StringItem(41, "") + DoubleItem(42, 0) + DoubleItem(43, 0) +
                                  Utf16StringItem(44, "TNoSuchItem") + unknownItems + DefaultDataSetItems());
    // The page shows position 1, the Glucose recipe. If the unknown recipe were dropped, that
    // position would point at nothing.
    const QByteArray file = TemplateFile(unknownFold + FileVariableTemplateFold(), GlucosePageFold(1));

    {
        // The block ends the capture right after the read, so only warnings from reading are
        // counted.
        const TWarningCapture warnings;
        ReadFrom("Unknown.jux", file);
        EXPECT_EQ(warnings.Containing("TNoSuchItem").size(), 1) << warnings.All().toStdString();
    }
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_EQ(Controller.DataSetTemplateCount(), 2);

    // An empty plain series stands at its place; the later recipe keeps its own.
    TSeriesMotor motor;
    motor.SetRemoveUnusedSeries(false);
    Controller.SetVeltrascanDataMotor(&motor);
    Controller.UpdateCurrentParameters();
    ASSERT_EQ(motor.GetCount(), 2);
    EXPECT_EQ(motor.GetSerieList()[0]->ClassName(), "TSerie");
    EXPECT_EQ(motor.GetSerieList()[0]->GetDataSet()->GetVariable(), nullptr);
    EXPECT_EQ(motor.GetSerieList()[0]->GetDataSet()->Count(), 0);
    ASSERT_NE(motor.GetSerieList()[1]->GetDataSet()->GetVariable(), nullptr);
    EXPECT_EQ(motor.GetSerieList()[1]->GetDataSet()->GetCaption(), "Glu");

    // Written again, byte for byte as read.
    Controller.SetFileName(FileIn("Unknown again.jux"));
    ASSERT_TRUE(Controller.WritePages());
    // Equality covers the unknown class name and its raw items, and shows that making the motor's
    // series did not alter the recipes.
    EXPECT_EQ(ReadFileBytes(FileIn("Unknown again.jux")), file);
    // The motor is a local and is destroyed before the fixture's controller, so the controller is
    // emptied while the motor still exists.
    Controller.ClearAndFree();
}

// What a damaged file yields is not fixed, so only limits are checked. Controller and motor are
// shared by the rounds, which means each read has to replace what the round before left behind.
TEST_F(TemplateFileTest, SeededDamageNeverCrashes)
{
    TSeriesMotor motor;
    Controller.SetVeltrascanDataMotor(&motor);
    ForEachSeededDamage(GlucoseTemplateFile(), 87, 300, [&](const QByteArray &Damaged, int Round) {
        SCOPED_TRACE(Round);
        WriteFileBytes(FileIn("Damaged.jux"), Damaged);
        // Needed in each round, because the round ends with the controller set to the name of the
        // copy.
        Controller.SetFileName(FileIn("Damaged.jux"));
        Controller.ReadPages();
        // The undamaged file has one page and one recipe; damage may lose them but must not leave
        // more.
        EXPECT_LE(Controller.Count(), 1);
        EXPECT_LE(Controller.DataSetTemplateCount(), 1);
        Controller.UpdateCurrentParameters();
        // One series per recipe, whatever survived: with no recipe left the motor has to be empty
        // as well.
        EXPECT_EQ(motor.GetCount(), Controller.DataSetTemplateCount());
        Controller.RemoveUnusedParameters();
        // A file that could not be read is not written over, so a second name lets the write go
        // ahead after such a read too. Its result is not checked.
        Controller.SetFileName(FileIn("Damaged copy.jux"));
        Controller.WritePages();
    });
    Controller.ClearAndFree();
}

} // namespace
