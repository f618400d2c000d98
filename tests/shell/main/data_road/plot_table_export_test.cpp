/*
 * Drives the export of a plot's series to a text file through the main window's own action and
 * compares the written bytes exactly. The fixture installs recording dialogs and settings with a
 * decimal comma, then opens one plot window; the tests add series, trigger the action and read the
 * file back from the sandbox. Filter 1 gives tab-separated text with the decimals of the settings,
 * filter 2 comma-separated text with decimal points. The last test feeds an exported file to the
 * import wizard and compares the new plot with the source. Dialogs and settings live outside the
 * fixture, so TearDown takes both back.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/plot_table_export.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/exchange/text_import/import_wizard.h"
#include "sources/exchange/text_import/import_wizard_fixture.h"
#include "support/file_bytes.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QTimer>

namespace {

// Noon of 9 December 2025.
constexpr double ExportNoon = 46000.5;

class PlotTableExportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the steps below already work on Main.
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        // A locale that writes decimals with a comma, whatever the machine's is.
        FormatSettings comma;
        comma.DecimalSeparator = QLatin1Char(',');
        // With the comma taken for decimals, the point becomes the thousands separator, so the two
        // stay distinct.
        comma.ThousandSeparator = QLatin1Char('.');
        SetPlotTableExportSettings(comma);
        Main->show();
        Window = Main->CreateMDIChild();
        // The export action is triggered without naming a window, so the window under test has to
        // be the active one.
        Main->Frame().ActivateChild(Window);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // An empty optional takes the override away; settings left in place would carry the
        // decimal comma into later tests of the same process.
        SetPlotTableExportSettings(std::nullopt);
        SetDialogServices(nullptr);
        MainWindowTest::TearDown();
    }
    // Gives the plot a series with a single point at ExportNoon, on a Y axis of its own. Ownership
    // passes to the plot, so the returned pointer is for use only and must not be deleted by the
    // caller.
    TSerieObject *AddSeries(const QString &Caption, double Y, bool InhibitSort)
    {
        auto series = MakeSerie(Caption, {{ExportNoon, Y}});
        // The flag is set before the series joins the plot; after the std::move below, the local
        // pointer is empty.
        series->GetDataSet()->SetInhibitSort(InhibitSort);
        TSerieObject *shown = Window->Plot->AttachNewSerieToNewYAxis(std::move(series));
        // The window names itself after its series.
        Window->setWindowTitle(QStringLiteral("ICU: bed 3?"));
        return shown;
    }
    // Exports through the action, the filter Filter chosen, into the sandbox's file Name.
    QByteArray Export(int Filter, const QString &Name = QStringLiteral("export.txt"))
    {
        // The answer has to stand before the trigger, because the recorded dialog returns it in
        // place of a person's choice. The file is then read from that same path; one that was
        // never created reads as "<missing>".
        Dialogs->FileAnswer = Sandbox.Path() + QLatin1Char('/') + Name;
        Dialogs->FilterIndexAnswer = Filter;
        Main->Frame().Action(QStringLiteral("actionFileExportData"))->trigger();
        return ReadFileBytes(*Dialogs->FileAnswer);
    }

    TRecordingDialogServices *Dialogs = nullptr;
    TPlotMDIChild *Window = nullptr;
};

} // namespace

TEST_F(PlotTableExportTest, TheDialogOffersTheCleanedCaptionAsText)
{
    AddSeries(QStringLiteral("Glucose"), 2.5, false);
    // An empty answer acts as a cancelled dialog: what counts here is what the dialog was offered,
    // not a file.
    Dialogs->FileAnswer.reset();
    Main->Frame().Action(QStringLiteral("actionFileExportData"))->trigger();
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{QStringLiteral("Export ICU: bed 3?")});
    // The title "ICU: bed 3?" loses its colon and question mark and gains .txt for the file name,
    // while the dialog's caption keeps it unchanged.
    EXPECT_EQ(Dialogs->SuggestedFileNames, QStringList{QStringLiteral("ICU bed 3.txt")});
    // Filter indexes count from 1, so the dialog starts on the tab-delimited entry, the first of
    // the two that ";;" separates.
    EXPECT_EQ(Dialogs->StartFilterIndexes, std::vector<int>{1});
    ASSERT_EQ(Dialogs->FileFilters.size(), 1);
    EXPECT_EQ(Dialogs->FileFilters[0].split(QStringLiteral(";;")).size(), 2);
    EXPECT_TRUE(Dialogs->FileFilters[0].startsWith(QStringLiteral("Tab-delimited (*.txt")));
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(PlotTableExportTest, CsvUsesPointsAndCommasTextTheLocalesDecimalsAndTabs)
{
    AddSeries(QStringLiteral("Glucose"), 2.5, false);
    // Y-versus-Y data stay out of a table by time.
    AddSeries(QStringLiteral("Ratio"), 7.25, true);
    struct Case
    {
        int Filter;
        QByteArray Bytes;
    };
    // Quotes, commas, tabs and line ends are written as hex escapes, and the literals are split
    // after them. A hex escape takes in all hex digits that follow, so "\x22" joined to "Date"
    // would swallow the D, the a and the rest up to the t.
    const Case cases[] = {
        {2, QByteArray("\x22"
                       "Date-Time\x22\x2C\x22"
                       "Glucose\x22\x0D\x0A"
                       "12/9/2025 12:00:00 PM\x2C"
                       "2.5\x0D\x0A")},
        {1, QByteArray("\x22"
                       "Date-Time\x22\x09\x22"
                       "Glucose\x22\x0D\x0A"
                       "12/9/2025 12:00:00 PM\x09"
                       "2\x2C"
                       "5\x0D\x0A")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Filter);
        // Each case writes a file of its own, export2.txt and then export1.txt, so no overwrite
        // question comes up. The value 2.5 appears as 2.5 under filter 2 and as 2,5 under filter
        // 1, and neither file has a Ratio column.
        EXPECT_EQ(Export(c.Filter, QStringLiteral("export%1.txt").arg(c.Filter)), c.Bytes);
        // The export's table outlives the call, since the data road holds it. It must be empty
        // again after each export, so that no series carries over into the next.
        EXPECT_TRUE(Main->DataRoad().SeriesTableDataExport().GetSeries().empty());
    }
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(PlotTableExportTest, APlotOfOnlyInhibitSortSeriesGivesTheXColumnAlone)
{
    AddSeries(QStringLiteral("Ratio"), 7.25, true);
    // The series is left out together with its X value: there is no row for ExportNoon, just the
    // header.
    EXPECT_EQ(Export(2), QByteArray("\x22"
                                    "Date-Time\x22\x0D\x0A"));
    // The caption of the plot's X format.
    Window->Plot->SetXAxisFormat(sacOrdinal);
    // A second file name keeps the overwrite question away. Only the header changes with the axis
    // format.
    EXPECT_EQ(Export(1, QStringLiteral("ordinal.txt")), QByteArray("\x22"
                                                                   "Ordinal Number\x22\x0D\x0A"));
    EXPECT_TRUE(UI->Texts().isEmpty());
}

TEST_F(PlotTableExportTest, SeriesWithoutPointsGiveTheHeaderLineOnly)
{
    // Unlike a series with inhibited sorting, one without points keeps its column in the header;
    // it merely has no X value to make a row from.
    Window->Plot->AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("Empty"), {}));
    EXPECT_EQ(Export(1), QByteArray("\x22"
                                    "Date-Time\x22\x09\x22"
                                    "Empty\x22\x0D\x0A"));
}

TEST_F(PlotTableExportTest, AFileThatCannotBeWrittenSaysExportFailedAndLeavesTheTableEmpty)
{
    AddSeries(QStringLiteral("Glucose"), 2.5, false);
    // A plain file sits where the export path needs a folder, so creating plain/export.csv fails
    // whatever rights the test runs with.
    WriteFileBytes(Sandbox.Path() + QStringLiteral("/plain"), "not a folder");
    EXPECT_EQ(Export(2, QStringLiteral("plain/export.csv")), QByteArray("<missing>"));
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Export Failed")});
    // The table has to be emptied on the failing path too, not just after a file was written.
    EXPECT_TRUE(Main->DataRoad().SeriesTableDataExport().GetSeries().empty());
}

TEST_F(PlotTableExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    AddSeries(QStringLiteral("Glucose"), 2.5, false);
    const QString path = Sandbox.Path() + QStringLiteral("/kept.csv");
    WriteFileBytes(path, "earlier");
    // The question is asked while the action runs, so its answer has to be queued beforehand; each
    // export uses up one.
    UI->QueueAnswer(mrNo);
    EXPECT_EQ(Export(2, QStringLiteral("kept.csv")), QByteArray("earlier"));
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Export(2, QStringLiteral("kept.csv")).endsWith("2.5\r\n"));
    // One question for each of the two exports, both with the full path, and no further message
    // after either answer.
    EXPECT_EQ(UI->Texts(), QStringList(2, QStringLiteral("OK to overwrite %1?").arg(path)));
}

TEST_F(PlotTableExportTest, AnExportedTableWithALineBreakInAnEventTextImportsBackEqual)
{
    // X values count days, so a twenty-fourth is one hour: ExportNoon plus hour is written as
    // 1:00:00 PM.
    constexpr double hour = 1 / 24.0;
    TSerieObject *glucose = Window->Plot->AttachNewSerieToNewYAxis(
        MakeSerie(QStringLiteral("Glucose"), {{ExportNoon, 2.5}, {ExportNoon + hour, 3.75}}));
    auto notes = std::make_unique<TEventSerie>(nullptr);
    notes->GetDataSet()->SetSilentCaption(QStringLiteral("Notes"));
    // Serves twice: as the source of the event points here and as the expected texts and times
    // after the import.
    const std::pair<double, QString> events[] = {{ExportNoon, QStringLiteral("two\r\nlines")},
                                                 {ExportNoon + hour, QStringLiteral("plain")}};
    for (const auto &[x, text] : events) {
        auto event = std::make_unique<TEventPoint>();
        event->XValue = x;
        // This value does not reach the file: the Notes column carries the event's text.
        event->YValue = 1;
        event->SetText(text);
        notes->GetDataSet()->AppendPoint(std::move(event));
    }
    // The points were appended one by one, so the data set's information is brought up to date
    // before the plot takes the series.
    notes->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    Window->Plot->AttachNewSerieToNewYAxis(std::move(notes));
    ASSERT_EQ(glucose->GetDataSet()->GetPoints().size(), 2U);

    // Written out by hand: the text with the line break is quoted, the break kept inside.
    EXPECT_EQ(Export(2, QStringLiteral("round.csv")), QByteArray("\"Date-Time\",\"Glucose\",\"Notes\"\r\n"
                                                                 "12/9/2025 12:00:00 PM,2.5,\"two\r\nlines\"\r\n"
                                                                 "12/9/2025 1:00:00 PM,3.75,plain\r\n"));

    // Imported back through the wizard as a person sets it.
    bool driven = false;
    // RunImportWizard blocks while the modal wizard is open, so the steps are queued beforehand
    // and run from the wizard's event loop. An assertion that fails in here leaves just the
    // lambda, which is why driven is checked afterwards.
    QTimer::singleShot(0, [&driven] {
        auto *wizard = dynamic_cast<TfrmImportWizard *>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        // A click toggles the box, so it is clicked only when it is not yet checked.
        if (!wizard->GetcbComma()->isChecked())
            ClickWizardButton(*wizard->GetcbComma());
        TypeTimeFormat(*wizard->GetcboxTextQualifier(), QStringLiteral("\""));
        wizard->RefreshPreview();
        ClickWizardButton(*wizard->GetbtnNext());
        ClickWizardButton(*wizard->GetbtnNext());
        wizard->RefreshPreview();
        // Preview columns count from 1: time, Glucose, Notes. Each is clicked before its format is
        // set, because the settings go to the chosen column.
        ClickPreviewColumn(*wizard, 1);
        ClickWizardButton(*wizard->GetFormatButton(cdfTime));
        // Matches "12/9/2025 1:00:00 PM": month first, no leading zeros in month, day or hour, and
        // a twelve-hour clock.
        TypeTimeFormat(*wizard->GetcboxTimeFormat(), QStringLiteral("M/d/yyyy h:mm:ss tt"));
        ClickPreviewColumn(*wizard, 2);
        TypeTimeFormat(*wizard->GetcboxDecimalSeparator(), QStringLiteral("."));
        ClickPreviewColumn(*wizard, 3);
        ClickWizardButton(*wizard->GetFormatButton(cdfTextValue));
        wizard->UpdateActions();
        // Set ahead of the Finish click, so a wizard that refuses to finish shows up in the checks
        // on messages and windows instead.
        driven = true;
        ClickWizardButton(*wizard->GetbtnFinish());
        // Nothing to say: the wizard is gone; else step 4 is left for the assertions below.
        if (QApplication::activeModalWidget() == wizard)
            wizard->reject();
    });
    Main->RunImportWizard(*Dialogs->FileAnswer, false);
    ASSERT_TRUE(driven);
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join(u'\n').toStdString();

    const QList<QMdiSubWindow *> windows = Main->Frame().Children();
    ASSERT_EQ(windows.size(), 2);
    // The exported plot's window is still open and comes first; the imported one is the last
    // child.
    auto *imported = dynamic_cast<TPlotMDIChild *>(windows.back());
    ASSERT_NE(imported, nullptr);
    const TQyvObjectPlot &plot = *imported->Plot;
    ASSERT_EQ(plot.GetSeries().SerieCount(), 2);
    const auto points = [](const TSerieObject &Series) {
        std::vector<std::pair<double, double>> xy;
        for (const auto &point : Series.GetDataSet()->GetPoints())
            xy.emplace_back(point->XValue, point->YValue);
        return xy;
    };
    const TSerieObject &values = *plot.GetSeries().Get(0);
    EXPECT_EQ(values.GetCaption(), QStringLiteral("Glucose"));
    ASSERT_EQ(points(values).size(), 2U);
    for (size_t i = 0; i < 2; ++i) {
        // The times went through text, so they may differ by 1e-9 of a day, less than a tenth of a
        // millisecond. The values 2.5 and 3.75 are exact in binary and must come back equal.
        EXPECT_NEAR(points(values)[i].first, points(*glucose)[i].first, 1e-9);
        EXPECT_EQ(points(values)[i].second, points(*glucose)[i].second);
    }
    const TSerieObject &texts = *plot.GetSeries().Get(1);
    ASSERT_EQ(texts.GetDataSet()->GetPoints().size(), 2U);
    for (size_t i = 0; i < 2; ++i) {
        // The cast is valid only because a text column is imported as event points; with another
        // point type it would be undefined behaviour.
        const auto &point = static_cast<const TEventPoint &>(*texts.GetDataSet()->GetPoints()[i]);
        EXPECT_EQ(point.GetText(), events[i].second);
        EXPECT_NEAR(point.XValue, events[i].first, 1e-9);
    }
}
