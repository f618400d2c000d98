// Dialogs and questions held open while the demo collect program feeds the patient, whose
// updates read the plot's series again: what the person answers is written, and nothing they
// pointed at is freed under them (the sanitizers of the test build watch the heap). The plot's
// data table and its event markers stay where the person finds them.

#include "bedside_road_fixture.h"

#include "core/controls/qyv_table.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "platform/base/tdatetime.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/dialogs/list_box_dialog.h"
#include "shell/main/data_road/events_file.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "sources/saved_files/patient_events_file.h"
#include "sources/saved_files/qyv_file_type.h"
#include "support/shell/recording_dialog_services.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

namespace {

// A person who reads each question a while: the collector's rounds go on meanwhile.
class TSlowUIServices : public RecordingUIServices
{
public:
    TModalResult Ask(const QString &Text, TMsgDlgType Type, TMsgDlgButtons Buttons) override
    {
        if (WhileAsked)
            WhileAsked();
        return RecordingUIServices::Ask(Text, Type, Buttons);
    }
    std::function<void()> WhileAsked;
};

// The same for the file dialogs.
class TSlowDialogServices : public TRecordingDialogServices
{
public:
    std::optional<QString> SaveFileName(const QString &Caption, const QString &Folder, const QString &Filter,
                                        const QString &FileName = QString()) override
    {
        if (WhileAsked)
            WhileAsked();
        return TRecordingDialogServices::SaveFileName(Caption, Folder, Filter, FileName);
    }
    std::function<void()> WhileAsked;
};

const QStringList kStoredTexts = {"Awake", "Turned", "Sedated"};

class LiveDialogsRoadTest : public HeldDialogsRoadTest
{
protected:
    void SetUp() override
    {
        HeldDialogsRoadTest::SetUp();
        if (IsSkipped())
            return;
        // The patient's events of the last minutes, written as Add Event writes them.
        TSaveIt saveIt;
        for (int i = 0; i < kStoredTexts.size(); ++i)
            ASSERT_NE(AddEventToEventsFile(
                          saveIt, {PatientFolder, "Doe", "1912121212", Now() - (3 - i) / 1440.0, kStoredTexts[i]},
                          EventsFile),
                      TEventsFileOutcome::NotSaved);
        StoredAt = StoredTimes();
    }
    int AnswerDialog(QDialog &Dialog) override
    {
        if (OnDialog)
            if (const std::optional<int> result = OnDialog(Dialog))
                return *result;
        return ChooseTheBed(Dialog);
    }
    void TearDown() override
    {
        SetDialogServices(nullptr);
        BedsideRoadTest::TearDown();
    }

    // Until the collector has fed Rounds more rounds into the recording.
    void WaitRounds(int Rounds) const
    {
        const int at = CountRecording(Recording).HR;
        ProcessEventsUntil([&] { return CountRecording(Recording).HR >= at + Rounds; }, BedsideHangMs);
    }
    // The events file as its reader reads it: "minute text", the minute counted from the first
    // stored event.
    QStringList StoredEvents() const
    {
        TSaveIt saveIt;
        saveIt.FileName = EventsFile;
        const std::unique_ptr<TEventSerie> serie = ReadPatientEventsSerie(saveIt);
        if (!serie)
            return {"<unreadable>"};
        QStringList events;
        for (const auto &point : serie->GetDataSet()->GetPoints())
            events << Described(*point);
        return events;
    }
    QStringList PlotEvents(const TPlotMDIChild &Child) const
    {
        QStringList events;
        for (const TSerieObject *series : Child.Plot->GetSeries().Items())
            if (dynamic_cast<const TEventSerie *>(series))
                for (const auto &point : series->GetDataSet()->GetPoints())
                    events << Described(*point);
        return events;
    }
    QString Described(const TXYPoint &Point) const
    {
        return QStringLiteral("%1 %2")
            .arg(qRound((Point.XValue - (StoredAt.empty() ? 0.0 : StoredAt.front())) * 1440))
            .arg(static_cast<const TEventPoint &>(Point).GetText());
    }
    std::vector<double> StoredTimes() const
    {
        TSaveIt saveIt;
        saveIt.FileName = EventsFile;
        std::vector<double> times;
        if (const std::unique_ptr<TEventSerie> serie = ReadPatientEventsSerie(saveIt))
            for (const auto &point : serie->GetDataSet()->GetPoints())
                times.push_back(point->XValue);
        return times;
    }

    // The patient's recording opened by a double click on HR, and the patient's events dragged
    // onto it from the data browser; nullptr, with Failure set, when that did not work.
    TPlotMDIChild *LivePlotWithEvents(TfrmMain &Main)
    {
        TPlotMDIChild *plot = LiveHRPlot(Main, 1);
        if (!plot)
            return nullptr;
        QTreeWidget &tree = Main.DataBrowser().TreeView1();
        QTreeWidgetItem *events = OpenPath(tree, {"Online", "Doe", "Events"});
        if (!events) {
            Failure = QStringLiteral("no Events in the patient's branch");
            return nullptr;
        }
        QApplication::processEvents();
        // The drag of Events ends on the plot.
        tree.scrollToItem(events);
        ClickLeft(*tree.viewport(), tree.visualItemRect(events).center());
        const QPoint onPlot = plot->Plot->rect().center();
        Main.TreeView1EndDrag(&tree, plot->Plot, onPlot.x(), onPlot.y());
        plot->Plot->ArrangeAllAxis();
        QApplication::processEvents();
        if (plot->Plot->GetSeries().SerieCount() != 2) {
            Failure = QStringLiteral("Events did not join the plot");
            return nullptr;
        }
        return plot;
    }
    // A pixel where a press finds the marker of the event of that text.
    static std::optional<QPoint> MarkerOf(TPlotMDIChild &Child, const QString &Text)
    {
        TQyvObjectPlot &plot = *Child.Plot;
        for (int y = 0; y < plot.height(); y += 2)
            for (int x = 0; x < plot.width(); ++x)
                if (const auto *event = dynamic_cast<const TEventPoint *>(plot.PlotHitTest({x, y}).ActiveObject);
                    event && event->GetText() == Text)
                    return QPoint(x, y);
        return std::nullopt;
    }
    bool ClickMarker(TfrmMain &Main, TPlotMDIChild &Child, const QString &Text, bool Twice)
    {
        const std::optional<QPoint> marker = MarkerOf(Child, Text);
        if (!marker) {
            Failure = QStringLiteral("no marker of %1 on the plot").arg(Text);
            return false;
        }
        Main.activateWindow();
        if (!QTest::qWaitForWindowActive(&Main)) {
            Failure = QStringLiteral("the main window did not come to the front");
            return false;
        }
        QTest::mouseClick(Child.Plot, Qt::LeftButton, Qt::NoModifier, *marker);
        if (Twice)
            QTest::mouseDClick(Child.Plot, Qt::LeftButton, Qt::NoModifier, *marker);
        QApplication::processEvents();
        return true;
    }

    QString EventsFile;
    std::vector<double> StoredAt;
    // A dialog the road answers itself; nullopt leaves it to the fixture.
    std::function<std::optional<int>(QDialog &)> OnDialog;
};

} // namespace

TEST_F(LiveDialogsRoadTest, AnEventEditedAndOneDeletedWhileValuesArriveReachTheFile)
{
    auto services = std::make_unique<TSlowUIServices>();
    TSlowUIServices &slow = *services;
    QStringList titles;
    QStringList afterEdit;
    QStringList plotAfterEdit;
    QStringList afterDelete;
    QStringList plotAfterDelete;
    OnDialog = [&](QDialog &Dialog) -> std::optional<int> {
        auto *edit = dynamic_cast<TfrmAddEvent *>(&Dialog);
        if (!edit)
            return std::nullopt;
        Dialog.show();
        titles << Dialog.windowTitle();
        // Open across two rounds, each of which re-reads what changed.
        WaitRounds(2);
        edit->GeteditEventText()->selectAll();
        QTest::keyClicks(edit->GeteditEventText(), "Turned to the left");
        QTest::mouseClick(edit->GetbtnOK(), Qt::LeftButton);
        return Dialog.result();
    };
    const auto road = [&](TfrmMain &Main) {
        TPlotMDIChild *plot = LivePlotWithEvents(Main);
        if (!plot || !ClickMarker(Main, *plot, "Turned", true))
            return;
        afterEdit = StoredEvents();
        plotAfterEdit = PlotEvents(*plot);
        // Click, Delete, and a Yes after two rounds.
        slow.WhileAsked = [this] { WaitRounds(2); };
        UI->QueueAnswer(mrYes);
        if (!ClickMarker(Main, *plot, "Sedated", false))
            return;
        QTest::keyClick(Main.windowHandle(), Qt::Key_Delete);
        QApplication::processEvents();
        slow.WhileAsked = nullptr;
        afterDelete = StoredEvents();
        plotAfterDelete = PlotEvents(*plot);
    };
    EXPECT_EQ(RunProgramWith(road, std::move(services)), 0);
    ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
    EXPECT_EQ(titles, QStringList{"Edit Event"});
    const QStringList edited = {"0 Awake", "1 Turned to the left", "2 Sedated"};
    EXPECT_EQ(afterEdit, edited) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(plotAfterEdit, edited);
    EXPECT_EQ(afterDelete, (QStringList{"0 Awake", "1 Turned to the left"})) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(plotAfterDelete, afterDelete);
    EXPECT_EQ(UI->Texts().filter("Do you want to delete the event \"Sedated\"?").size(), 1)
        << UI->Texts().join('|').toStdString();
}

TEST_F(LiveDialogsRoadTest, TheEntirePlotAndASeriesSavedWhileValuesArriveAreWrittenWhole)
{
    auto dialogs = std::make_unique<TSlowDialogServices>();
    TSlowDialogServices &files = *dialogs;
    SetDialogServices(std::move(dialogs));
    files.WhileAsked = [this] { WaitRounds(2); };
    const QString plotFile = Sandbox.Path() + QStringLiteral("/live plot.vrl");
    const QString seriesFile = Sandbox.Path() + QStringLiteral("/live HR.vrl");
    // Entire Plot first, then the HR series.
    bool wholePlot = true;
    OnDialog = [&](QDialog &Dialog) -> std::optional<int> {
        auto *chooser = dynamic_cast<TfrmListBox *>(&Dialog);
        if (!chooser)
            return std::nullopt;
        Dialog.show();
        if (wholePlot) {
            QTest::mouseClick(chooser->GetbtnAll(), Qt::LeftButton);
        } else {
            QListWidget &list = *chooser->GetlboxItems();
            for (int i = 0; i < list.count(); ++i)
                list.item(i)->setSelected(list.item(i)->text().contains("HR"));
            QTest::mouseClick(chooser->GetbtnOK(), Qt::LeftButton);
        }
        return Dialog.result();
    };
    int plotPoints = -1;
    const auto road = [&](TfrmMain &Main) {
        TPlotMDIChild *plot = LivePlotWithEvents(Main);
        if (!plot)
            return;
        for (const QString &file : {plotFile, seriesFile}) {
            files.FileAnswer = file;
            QMenu *menu = OpenMenuBarMenu(Main, QStringLiteral("File"));
            const QAction *save = nullptr;
            for (const QAction *action : menu ? menu->actions() : QList<QAction *>())
                if (action->text().remove(QLatin1Char('&')) == QLatin1String("Save"))
                    save = action;
            if (!save) {
                Failure = QStringLiteral("no File > Save");
                return;
            }
            ClickLeft(*menu, menu->actionGeometry(const_cast<QAction *>(save)).center());
            ProcessEventsUntil([&] { return QFileInfo::exists(file); }, BedsideHangMs);
            wholePlot = false;
        }
        plotPoints = static_cast<int>(plot->Plot->GetSeries().Get(0)->GetDataSet()->GetPoints().size());
    };
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
    EXPECT_TRUE(UI->Texts().filter("Could not save").isEmpty()) << UI->Texts().join('|').toStdString();
    EXPECT_EQ(files.FileDialogs.size(), 2);

    TSaveIt saved;
    saved.FileName = plotFile;
    saved.Open();
    EXPECT_EQ(saved.FileType, ftSaveSinglePlot);
    int series = 0;
    for (const auto &object : saved.ResultList)
        series += dynamic_cast<const TSerieObject *>(object.get()) != nullptr;
    EXPECT_EQ(series, 2) << "HR and the events";

    saved.FileName = seriesFile;
    saved.Open();
    EXPECT_EQ(saved.FileType, ftSingleSerie);
    ASSERT_FALSE(saved.ResultList.empty());
    const auto *hr = dynamic_cast<const TSerieObject *>(saved.ResultList.front().get());
    ASSERT_NE(hr, nullptr);
    EXPECT_GE(static_cast<int>(hr->GetDataSet()->GetPoints().size()), 1);
    EXPECT_LE(static_cast<int>(hr->GetDataSet()->GetPoints().size()), plotPoints);
}

namespace {

// Where the person stands in a data table.
struct TTablePlace
{
    int Top = 0;
    bool AtEnd = false;
    TQyvCell Current;
    std::vector<TQyvCell> Selected;

    bool operator==(const TTablePlace &) const = default;
};

void PrintTo(const TTablePlace &Place, std::ostream *Out)
{
    *Out << "top " << Place.Top << (Place.AtEnd ? " (end)" : "") << ", current " << Place.Current.Row << ","
         << Place.Current.Col << ", " << Place.Selected.size() << " selected";
}

TTablePlace PlaceIn(const TQyvTable &Table)
{
    const QScrollBar &bar = *Table.verticalScrollBar();
    return {bar.value(),
            bar.value() == bar.maximum() && bar.maximum() > 0,
            {Table.currentIndex().row(), Table.currentIndex().column()},
            Table.SelList()};
}

} // namespace

// Every round reads the growing recording again and rebuilds the table's rows: a place further
// down holds, with its current cell and selection, and only a table scrolled to its end follows
// the newest rows.
TEST_F(LiveDialogsRoadTest, ALiveDataTableKeepsItsPlaceAcrossRoundsAndFollowsOnlyFromItsEnd)
{
    WriteCollectorScript("--interval 50");
    TTablePlace atRow50;
    TTablePlace atRow50After;
    TTablePlace atEnd;
    TTablePlace atEndAfter;
    int rowsAtEnd = 0;
    int rowsAfter = 0;
    const auto road = [&](TfrmMain &Main) {
        TPlotMDIChild *plot = LivePlotWithEvents(Main);
        if (!plot)
            return;
        // Enough rows that row 50 lies well inside the table.
        WaitRounds(90);
        SetEditorAndTableHeights(*plot, 1, 160);
        QApplication::processEvents();
        TQyvTable &table = *plot->DataTable;
        // The table builds its rows as far as it is scrolled.
        if (const int values = plot->Plot->GetSeries().Get(0)->GetDataSet()->Count(); values < 80) {
            Failure = QStringLiteral("the plot shows %1 values").arg(values);
            return;
        }
        const auto waitForRows = [&](int Rows) {
            const size_t points = plot->Plot->GetSeries().Get(0)->GetDataSet()->GetPoints().size();
            WaitRounds(Rows);
            ProcessEventsUntil(
                [&] {
                    return plot->Plot->GetSeries().Get(0)->GetDataSet()->GetPoints().size() >=
                           points + static_cast<size_t>(Rows);
                },
                BedsideHangMs);
            QTest::qWait(300);
        };
        // Row 50 (the 50th below the captions) by the arrow keys, two cells below it selected.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                          table.visualRect(table.Model().index(0, 1)).center());
        for (int i = 0; i < 49; ++i)
            QTest::keyClick(&table, Qt::Key_Down);
        QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&table, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&table, Qt::Key_Up, Qt::ShiftModifier);
        atRow50 = PlaceIn(table);
        waitForRows(3);
        atRow50After = PlaceIn(table);
        // Ctrl+End: the last row, where the table follows what comes.
        QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        atEnd = PlaceIn(table);
        rowsAtEnd = table.Model().rowCount();
        waitForRows(3);
        atEndAfter = PlaceIn(table);
        rowsAfter = table.Model().rowCount();
    };
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
    EXPECT_EQ(atRow50.Current.Row, 49);
    EXPECT_EQ(atRow50.Selected.size(), 1U);
    EXPECT_GT(atRow50.Top, 0);
    EXPECT_FALSE(atRow50.AtEnd);
    EXPECT_EQ(atRow50After, atRow50);
    EXPECT_TRUE(atEnd.AtEnd);
    EXPECT_GE(rowsAfter, rowsAtEnd + 3);
    EXPECT_TRUE(atEndAfter.AtEnd) << "it follows the newest rows";
    EXPECT_GT(atEndAfter.Top, atEnd.Top);
    EXPECT_EQ(atEndAfter.Current, atEnd.Current);
}

// The events lie at the start of the plot, the first one under where the band's caption is
// written. Each marker, at the pixel the plot's X mapping gives its time, stands clear of the
// caption (nothing of the caption's text just left of the marker) and opens Edit Event on a
// double click on its arm.
TEST_F(LiveDialogsRoadTest, ADoubleClickOnEachMarkerOpensEditEvent)
{
    QStringList opened;
    QStringList covered;
    // The bed is the fixture's to choose; any other dialog is noted and cancelled.
    OnDialog = [&](QDialog &Dialog) -> std::optional<int> {
        if (dynamic_cast<TfrmPatientLocation *>(&Dialog))
            return std::nullopt;
        Dialog.show();
        opened << Dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    const auto road = [&](TfrmMain &Main) {
        TPlotMDIChild *plot = LivePlotWithEvents(Main);
        if (!plot)
            return;
        TQyvObjectPlot &control = *plot->Plot;
        // Each round reads the events again and moves the time axis on: each marker is looked
        // for afresh just before its click.
        for (const QString &text : kStoredTexts) {
            const auto *events = dynamic_cast<const TEventSerie *>(control.GetSeries().Get(1));
            const TXYPoint *event = nullptr;
            if (events)
                for (const auto &point : events->GetDataSet()->GetPoints())
                    if (static_cast<const TEventPoint &>(*point).GetText() == text)
                        event = point.get();
            if (!event) {
                Failure = QStringLiteral("no event %1 on the plot").arg(text);
                return;
            }
            const QImage picture = control.grab().toImage();
            int32_t x = 0;
            int32_t y = 0;
            events->ValuesToXY(event->OrdinalNo, event->XValue, event->YValue, x, y);
            const int32_t half = events->GetPointSize();
            // Just left of the marker's arms the band shows the plot's own colour, as below it.
            const TRect band = events->BandRect;
            const QRgb plotColour = picture.pixel(x, band.Bottom + 1);
            for (int32_t column = x - half - 3; column <= x - half - 2; ++column)
                for (int32_t row = band.Top; row < band.Bottom; ++row)
                    if (picture.pixel(column, row) != plotColour)
                        covered << QStringLiteral("%1 at %2,%3").arg(text).arg(column).arg(row);
            // The upper end of the marker's left arm, as drawn.
            const QPoint arm(x - half + 1, y - 2 * half + 1);
            Main.activateWindow();
            if (!QTest::qWaitForWindowActive(&Main))
                Failure = QStringLiteral("the main window did not come to the front");
            QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, arm);
            QTest::mouseDClick(&control, Qt::LeftButton, Qt::NoModifier, arm);
            QApplication::processEvents();
        }
    };
    EXPECT_EQ(RunProgramWith(road), 0);
    ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
    EXPECT_EQ(opened, (QStringList{"Edit Event", "Edit Event", "Edit Event"}));
    EXPECT_TRUE(covered.isEmpty()) << covered.join(", ").toStdString();
}
