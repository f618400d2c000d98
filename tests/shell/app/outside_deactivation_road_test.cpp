// The demo collect program feeds Doe on Bed 1 and a plot of her HR holds a typed comment. One of
// the plot's dialogs is held open while another program takes her line out of the registered
// patients and calls PatientDataChanged(0, 0) over the bus, as a program that keeps that list
// does. The dialog stays usable and returns; only then comes the question about the comment, and
// the window is what its answer said (the sanitizers of the test build watch the heap).

#include "bedside_road_fixture.h"

#include "core/series/serie.h"
#include "platform/base/modal_gate.h"
#include "plot/control/marching_ants_rect.h"
#include "shell/main/commands/plot_tools.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/print/print_dialog.h"
#include "support/instance_peers.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

struct TPlotDialogRoad
{
    const char *Name;
    // Opens the dialog on the plot as its selection or tool does; back once it has closed.
    std::function<void(TfrmMain &, TPlotMDIChild &)> Open;
    // The button that closes it.
    const char *Button;
    // The answer to the question about the comment that follows.
    TModalResult Answer = mrNo;
};

// What the person saw while the dialog was open, and afterwards.
struct TCrossingSeen
{
    QString Dialog;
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
            seen.Dialog = dialog->metaObject()->className();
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
        Road.Open(Main, Plot);
        watch.stop();
        if (!crossed)
            Failure = QStringLiteral("no dialog came");
        // The deactivation waited for the dialog; it comes now, with its question.
        ProcessEventsUntil([&] { return !DoeIsActive(Main) && ModalGate::WaitingSteps() == 0; }, BedsideHangMs);
        ProcessEventsUntil([] { return false; }, 500);
        return seen;
    }
};

TSerieObject *FirstSeries(TPlotMDIChild &Plot) { return Plot.Plot->GetSeries().Items().front(); }

QPoint PlotMiddle(TPlotMDIChild &Plot) { return Plot.Plot->rect().center(); }

const std::vector<TPlotDialogRoad> &PlotDialogRoads()
{
    static const std::vector<TPlotDialogRoad> roads = {
        {"series properties",
         [](TfrmMain &, TPlotMDIChild &Plot) {
             Plot.Plot->ClearActivePlotObjects();
             Plot.Plot->AddActivePlotObjects(FirstSeries(Plot), FirstSeries(Plot));
             Plot.Properties();
         },
         "OK"},
        {"series properties, cancelled",
         [](TfrmMain &, TPlotMDIChild &Plot) {
             Plot.Plot->ClearActivePlotObjects();
             Plot.Plot->AddActivePlotObjects(FirstSeries(Plot), FirstSeries(Plot));
             Plot.Properties();
         },
         "Cancel"},
        {"series properties, the comment kept",
         [](TfrmMain &, TPlotMDIChild &Plot) {
             Plot.Plot->ClearActivePlotObjects();
             Plot.Plot->AddActivePlotObjects(FirstSeries(Plot), FirstSeries(Plot));
             Plot.Properties();
         },
         "OK", mrCancel},
        {"Y-axis",
         [](TfrmMain &, TPlotMDIChild &Plot) {
             Plot.Plot->ClearActivePlotObjects();
             Plot.Plot->AddActivePlotObjects(Plot.Plot->GetYAxis().Get(0), nullptr);
             Plot.Properties();
         },
         "OK"},
        {"X-axis",
         [](TfrmMain &, TPlotMDIChild &Plot) {
             Plot.Plot->ClearActivePlotObjects();
             Plot.Plot->AddActivePlotObjects(Plot.Plot->GetXAxis().Get(0), nullptr);
             Plot.Properties();
         },
         "Cancel"},
        {"statistics",
         [](TfrmMain &Main, TPlotMDIChild &Plot) {
             Main.SetCurrentTool(ptSelect);
             Plot.Plot->ClearActivePlotObjects();
             Plot.Plot->AddActivePlotObjects(Plot.Plot->GetMarchingAntsRect(), nullptr);
             Plot.Properties();
         },
         "Close"},
        {"Add Point",
         [](TfrmMain &, TPlotMDIChild &Plot) {
             auto *series = dynamic_cast<TSerie *>(FirstSeries(Plot));
             double x = series->GetDataSet()->GetPoints().back()->XValue;
             double y = 80;
             bool add = false;
             Plot.PlotAddingPointsGraphically(series, x, y, add, false, PlotMiddle(Plot).x(), PlotMiddle(Plot).y());
         },
         "OK"},
        {"Add Event",
         [](TfrmMain &, TPlotMDIChild &Plot) { Plot.PlotEventToolClick(PlotMiddle(Plot).x(), PlotMiddle(Plot).y()); },
         "Cancel"},
        {"Print", [](TfrmMain &, TPlotMDIChild &Plot) { ExecutePrintDialog(Plot); }, "Cancel"},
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
