// The demo collect program feeds Doe on Bed 1 and a plot of her HR holds a typed comment. One of
// the plot's dialogs is held open while another program takes her line out of the registered
// patients and calls PatientDataChanged(0, 0) over the bus, as a program that keeps that list
// does. The dialog stays usable and returns; only then comes the question about the comment, and
// the window is what its answer said (the sanitizers of the test build watch the heap).

#include "bedside_road_fixture.h"

#include "care/category_series/category_series.h"
#include "care/dialogs/care_event_occurrence_editor.h"
#include "core/axis/axis.h"
#include "core/controls/qyv_table.h"
#include "core/series/serie.h"
#include "platform/base/modal_gate.h"
#include "plot/control/plot_area.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/dialogs/add_point_dialog.h"
#include "shell/dialogs/change_axis_scale.h"
#include "shell/dialogs/change_x_axis_scale.h"
#include "shell/dialogs/series_properties.h"
#include "shell/dialogs/statistics_form.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/print/print_dialog.h"
#include "support/care/care_event_definitions.h"
#include "support/instance_peers.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <optional>

namespace {

struct TPlotDialogRoad
{
    const char *Name;
    // Whether a dialog is the one the person's steps open.
    bool (*IsTheDialog)(const QDialog &);
    // Opens the dialog on the plot through the person's clicks and keys; back once it has closed,
    // with what went wrong on the way (empty when the dialog came).
    std::function<QString(TfrmMain &, TPlotMDIChild &)> Open;
    // The button that closes it.
    const char *Button;
    // The answer to the question about the comment that follows.
    TModalResult Answer = mrNo;
};

// What the person saw while the dialog was open, and afterwards.
struct TCrossingSeen
{
    QString Dialog;
    bool TheRoadsDialog = false;
    bool DialogOpenAfterTheCall = false;
    bool WindowThereWhileOpen = false;
    int QuestionsWhileOpen = -1;
    bool ClosedByItsButton = false;
};

class OutsideDeactivationRoadTest : public HeldDialogsRoadTest
{
protected:
    // The plot's dialogs run as a person meets them: modal, in their own loop.
    int AnswerDialog(QDialog &Dialog) override
    {
        if (dynamic_cast<TfrmPatientLocation *>(&Dialog))
            return ChooseTheBed(Dialog);
        return Dialog.exec();
    }

    // Doe's HR opened from the data browser by a double click, a comment typed into the plot.
    TPlotMDIChild *CommentedLivePlot(TfrmMain &Main)
    {
        TPlotMDIChild *plot = LiveHRPlot(Main, 2);
        if (!plot)
            return nullptr;
        SetEditorAndTableHeights(*plot, 80, 1);
        QTest::keyClicks(plot->Editor, QStringLiteral("Restless"));
        QApplication::processEvents();
        if (!plot->HoldsUnsavedWork()) {
            Failure = QStringLiteral("the comment is not work of the window");
            return nullptr;
        }
        return plot;
    }
    // As the other program does: the patient's line goes, then the call over the bus.
    QString TakeDoeOffTheList() const
    {
        TRegistry registry;
        if (!registry.OpenKey(RegPathApplication + QStringLiteral("\\Registered Patients"), false))
            return QStringLiteral("no registered patients");
        for (const QString &name : registry.GetValueNames())
            if (registry.ReadString(name) == PatientFolder)
                registry.DeleteValue(name);
        registry.CloseKey();
        return CallMainWindowFromAnotherProgram(EditionName, QStringLiteral("PatientDataChanged"),
                                                {QVariant(int(0)), QVariant(int(0))});
    }
    static bool DoeIsActive(const TfrmMain &Main)
    {
        return !Main.Bedside().PatientManager1().GetActivePatients().empty();
    }
    static int SaveQuestions(const RecordingUIServices &Services)
    {
        return static_cast<int>(Services.Texts().filter(QStringLiteral("Save changes to")).size());
    }

    // Holds Road's dialog open across the outside deactivation, then closes it by its button.
    TCrossingSeen Cross(TfrmMain &Main, TPlotMDIChild &Plot, const TPlotDialogRoad &Road)
    {
        TCrossingSeen seen;
        QPointer<TPlotMDIChild> window = &Plot;
        bool crossed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (crossed || !dialog || qobject_cast<QMessageBox *>(dialog))
                return;
            crossed = true;
            seen.Dialog = dialog->windowTitle();
            seen.TheRoadsDialog = Road.IsTheDialog(*dialog);
            const QString error = TakeDoeOffTheList();
            if (!error.isEmpty())
                Failure = QStringLiteral("the bus call failed: ") + error;
            // Rounds of the collector and the bus's call come meanwhile.
            (void)ProcessEventsUntil([] { return false; }, 1500);
            seen.DialogOpenAfterTheCall = QApplication::activeModalWidget() == dialog && dialog->isVisible();
            seen.WindowThereWhileOpen = !window.isNull();
            seen.QuestionsWhileOpen = SaveQuestions(*UI);
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QLatin1String(Road.Button)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
            seen.ClosedByItsButton = !dialog->isVisible();
            // Against a hang: the road goes on and says what failed.
            if (!seen.ClosedByItsButton)
                dialog->reject();
        });
        watch.start(50);
        const QString notOpened = Road.Open(Main, Plot);
        watch.stop();
        if (!crossed)
            Failure = QStringLiteral("no dialog came: ") + notOpened;
        // The deactivation waited for the dialog; it comes now, with its question.
        ProcessEventsUntil([&] { return !DoeIsActive(Main) && ModalGate::WaitingSteps() == 0; }, BedsideHangMs);
        ProcessEventsUntil([] { return false; }, 500);
        return seen;
    }
};

template <class Dialog>
bool Is(const QDialog &Shown)
{
    return dynamic_cast<const Dialog *>(&Shown) != nullptr;
}

TSerieObject *FirstSeries(TPlotMDIChild &Plot) { return Plot.Plot->GetSeries().Items().front(); }

QPoint Middle(const TRect &Box) { return {(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2}; }

// The main window in front, as when the person works in it: its shortcuts and menus reach the plot.
QString ComeToTheFront(TfrmMain &Main)
{
    Main.activateWindow();
    if (!QTest::qWaitForWindowActive(&Main))
        return QStringLiteral("the main window did not come to the front");
    Main.Frame().RunActionUpdates();
    return {};
}

// A pixel near the middle of Axis where a press finds it, as the plot lays the axis out.
std::optional<QPoint> PixelOnAxis(TPlotMDIChild &Plot, const TAxis *Axis)
{
    TQyvObjectPlot &plot = *Plot.Plot;
    const QPoint middle((Axis->StartPoint.X + Axis->StopPoint.X) / 2, (Axis->StartPoint.Y + Axis->StopPoint.Y) / 2);
    for (int reach = 0; reach <= 8; ++reach)
        for (const QPoint step : {QPoint(reach, 0), QPoint(-reach, 0), QPoint(0, reach), QPoint(0, -reach)})
            if (plot.PlotHitTest({middle.x() + step.x(), middle.y() + step.y()}).ActiveObject == Axis)
                return middle + step;
    return std::nullopt;
}

QString DoubleClickOnThePlot(TfrmMain &Main, TPlotMDIChild &Plot, std::optional<QPoint> At, const char *What)
{
    if (!At)
        return QStringLiteral("no pixel of the ") + QLatin1String(What);
    if (QString error = ComeToTheFront(Main); !error.isEmpty())
        return error;
    QTest::mouseClick(Plot.Plot, Qt::LeftButton, Qt::NoModifier, *At);
    QTest::mouseDClick(Plot.Plot, Qt::LeftButton, Qt::NoModifier, *At);
    return {};
}

QString DoubleClickOnAxis(TfrmMain &Main, TPlotMDIChild &Plot, const TAxis *Axis)
{
    Plot.Plot->ArrangeAllAxis();
    QApplication::processEvents();
    return DoubleClickOnThePlot(Main, Plot, PixelOnAxis(Plot, Axis), "axis");
}

// Heading › Entry of the menu bar, clicked as a person clicks them.
QString ChooseFromTheMenu(TfrmMain &Main, const QString &Heading, const QString &Entry)
{
    if (QString error = ComeToTheFront(Main); !error.isEmpty())
        return error;
    QMenu *menu = OpenMenuBarMenu(Main, Heading);
    if (!menu)
        return QStringLiteral("no menu ") + Heading;
    if (ClickEntry(*menu, Entry))
        return {};
    menu->close();
    return QStringLiteral("no entry %1 › %2").arg(Heading, Entry);
}

// The plot area as the plot lays it out, in the plot's pixels.
QRect PlotArea(TPlotMDIChild &Plot)
{
    const TRect area = Plot.Plot->GetPlotArea().GetBoundsRect();
    return QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom));
}

// The marking rectangle dragged over the middle half of the plot area with the Select tool.
QString MarkTheMiddle(TfrmMain &Main, TPlotMDIChild &Plot)
{
    if (QString error = ChooseFromTheMenu(Main, QStringLiteral("Tools"), QStringLiteral("Select")); !error.isEmpty())
        return error;
    const QRect area = PlotArea(Plot);
    const QPoint from(area.left() + area.width() / 4, area.top() + 4);
    const QPoint to(area.right() - area.width() / 4, area.bottom() - 4);
    QTest::mousePress(Plot.Plot, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Plot.Plot, from + QPoint(10, 10));
    QTest::mouseMove(Plot.Plot, to);
    QTest::mouseRelease(Plot.Plot, Qt::LeftButton, Qt::NoModifier, to);
    if (Plot.Plot->GetAntRect().IsEmpty())
        return QStringLiteral("no marking rectangle after the drag");
    return {};
}

// Tools › Tool, then a click in the middle of the plot area.
QString ClickInThePlotWithTheTool(TfrmMain &Main, TPlotMDIChild &Plot, const QString &Tool)
{
    if (QString error = ChooseFromTheMenu(Main, QStringLiteral("Tools"), Tool); !error.isEmpty())
        return error;
    QTest::mouseClick(Plot.Plot, Qt::LeftButton, Qt::NoModifier, PlotArea(Plot).center());
    return {};
}

// A drug category beside HR, and a double click on its cell in the data table.
QString DoubleClickOnACareEventCell(TfrmMain &Main, TPlotMDIChild &Plot)
{
    auto category = std::make_unique<TCategorySeries>(nullptr);
    category->AdoptCategory(
        Categorization(QStringLiteral("Drug"), SetList(SimpleSet(QStringLiteral("Drug"), {"A", "B"}))));
    Plot.Plot->AttachNewSerieToNewYAxis(std::move(category));
    SetEditorAndTableHeights(Plot, 80, 120);
    QApplication::processEvents();
    TQyvTable &table = *Plot.DataTable;
    const QModelIndex cell = table.Model().index(1, table.Model().columnCount() - 1);
    table.scrollTo(cell);
    const QRect box = table.visualRect(cell);
    if (box.isEmpty())
        return QStringLiteral("no care-event cell in the data table");
    if (QString error = ComeToTheFront(Main); !error.isEmpty())
        return error;
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    return {};
}

QString DoubleClickOnTheCaption(TfrmMain &Main, TPlotMDIChild &Plot)
{
    return DoubleClickOnThePlot(Main, Plot, Middle(FirstSeries(Plot)->CaptionRect), "series caption");
}

const std::vector<TPlotDialogRoad> &PlotDialogRoads()
{
    static const std::vector<TPlotDialogRoad> roads = {
        {"series properties", Is<TfrmSeriesProperties>, DoubleClickOnTheCaption, "OK"},
        {"series properties, cancelled", Is<TfrmSeriesProperties>, DoubleClickOnTheCaption, "Cancel"},
        {"series properties, the comment kept", Is<TfrmSeriesProperties>, DoubleClickOnTheCaption, "OK", mrCancel},
        {"Y-axis", Is<TfrmChangeAxisScale>,
         [](TfrmMain &Main, TPlotMDIChild &Plot) {
             return DoubleClickOnAxis(Main, Plot, Plot.Plot->GetYAxis().Get(0));
         },
         "OK"},
        {"X-axis", Is<TfrmChangeXAxisScale>,
         [](TfrmMain &Main, TPlotMDIChild &Plot) {
             return DoubleClickOnAxis(Main, Plot, Plot.Plot->GetXAxis().Get(0));
         },
         "Cancel"},
        {"statistics", Is<TfrmStatistics>,
         [](TfrmMain &Main, TPlotMDIChild &Plot) {
             if (QString error = MarkTheMiddle(Main, Plot); !error.isEmpty())
                 return error;
             return ChooseFromTheMenu(Main, QStringLiteral("File"), QStringLiteral("Properties"));
         },
         "Close"},
        {"Add Point", Is<TfrmAddPoint>,
         [](TfrmMain &Main, TPlotMDIChild &Plot) {
             return ClickInThePlotWithTheTool(Main, Plot, QStringLiteral("Add/Edit Point"));
         },
         "OK"},
        {"Add Event", Is<TfrmAddEvent>,
         [](TfrmMain &Main, TPlotMDIChild &Plot) {
             return ClickInThePlotWithTheTool(Main, Plot, QStringLiteral("Add Event"));
         },
         "Cancel"},
        {"care-event occurrence editor", Is<TfrmCareEventOccurrenceEditor>, DoubleClickOnACareEventCell, "OK"},
        {"Print", Is<TfrmPrintDialog>,
         [](TfrmMain &Main, TPlotMDIChild &) {
             if (QString error = ComeToTheFront(Main); !error.isEmpty())
                 return error;
             QTest::keyClick(Main.windowHandle(), Qt::Key_P, Qt::ControlModifier);
             return QString();
         },
         "Cancel"},
    };
    return roads;
}

} // namespace

TEST_F(OutsideDeactivationRoadTest, APlotsDialogHeldOpenAcrossTheDeactivationReturnsAndTheQuestionComesAfter)
{
    for (const TPlotDialogRoad &road : PlotDialogRoads()) {
        SCOPED_TRACE(road.Name);
        Failure.clear();
        TCrossingSeen seen;
        QPointer<TPlotMDIChild> window;
        bool active = true;
        int questions = -1;
        int pointsBefore = -1;
        int pointsAfter = -1;
        QString captionAfter;
        const auto crossing = [&](TfrmMain &Main) {
            TPlotMDIChild *plot = CommentedLivePlot(Main);
            if (!plot)
                return;
            window = plot;
            UI->QueueAnswer(road.Answer);
            pointsBefore = static_cast<int>(FirstSeries(*plot)->GetDataSet()->GetPoints().size());
            seen = Cross(Main, *plot, road);
            active = DoeIsActive(Main);
            questions = SaveQuestions(*UI);
            if (window) {
                pointsAfter = static_cast<int>(FirstSeries(*window)->GetDataSet()->GetPoints().size());
                captionAfter = FirstSeries(*window)->GetCaption();
                window->ForgetUnsavedWork();
            }
        };
        EXPECT_EQ(RunProgramWith(crossing), 0);
        ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString() << " | " << UI->Texts().join('|').toStdString();
        EXPECT_TRUE(seen.TheRoadsDialog) << "the person's steps opened " << seen.Dialog.toStdString();
        EXPECT_TRUE(seen.DialogOpenAfterTheCall) << seen.Dialog.toStdString();
        EXPECT_TRUE(seen.WindowThereWhileOpen);
        EXPECT_EQ(seen.QuestionsWhileOpen, 0) << "no question over the dialog";
        EXPECT_TRUE(seen.ClosedByItsButton) << road.Button;
        EXPECT_FALSE(active) << "the list said she left";
        EXPECT_EQ(questions, 1) << UI->Texts().join('|').toStdString();
        if (road.Answer == mrNo) {
            EXPECT_TRUE(window.isNull()) << "No let the window go with the patient";
        } else {
            // Kept: the points it showed, from her own recording, and a caption that says she left.
            EXPECT_GE(pointsAfter, pointsBefore);
            EXPECT_GT(pointsAfter, 0);
            EXPECT_TRUE(captionAfter.contains(QStringLiteral("left the bed"))) << captionAfter.toStdString();
        }
        // The registry line the next case starts from.
        WriteUserSettings();
    }
}
