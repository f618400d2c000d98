// A page rebuilt from a template file on disk, with work open that exists nowhere else: a plot
// with a typed comment and two series on axes of fixed scale, and the Mean calculated from them.
// Every road that rebuilds the page is taken and answered by key, and what the person sees
// afterwards is compared with what was there before.

#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/controls/number_edit.h"
#include "core/environment/file_routines.h"
#include "core/environment/idle_detector.h"
#include "core/environment/settings_paths.h"
#include "platform/base/modal_gate.h"
#include "platform/messages/messages.h"
#include "platform/registry/registry.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/dialogs/change_axis_scale.h"
#include "shell/drag/internal_drag.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/options/options_dialog.h"
#include "shell/options/paths_page.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/services/message_box_ui_services.h"
#include "shell/templates/jux_template_settings.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"
#include "support/qstring_print.h"
#include "support/shell/message_box_keys.h"
#include "support/shell/recording_dialog_services.h"
#include "support/shell/template_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace {

// What a person sees of a plot window.
struct TSeenWindow
{
    QString Title;
    bool Minimised = false;
    QString Comment;
    // Caption and number of points of each series, in order.
    QStringList Series;
    // Start and interval of each Y axis.
    QList<QPair<double, double>> YAxes;

    bool operator==(const TSeenWindow &) const = default;
};

void PrintTo(const TSeenWindow &Window, std::ostream *Out)
{
    *Out << Window.Title.toStdString() << (Window.Minimised ? " (minimised)" : "") << " ["
         << Window.Series.join(QLatin1String(", ")).toStdString() << "] axes";
    for (const auto &[start, interval] : Window.YAxes)
        *Out << " " << start << "+" << interval;
}

// What Undo offers.
struct TSeenUndo
{
    bool Enabled = false;
    QString Caption;

    bool operator==(const TSeenUndo &) const = default;
};

void PrintTo(const TSeenUndo &Undo, std::ostream *Out)
{
    *Out << (Undo.Enabled ? "enabled " : "greyed ") << Undo.Caption.toStdString();
}

// How the windows with work stand after a road that the person let go on.
enum class TKept : uint8_t {
    // Nothing was rebuilt: everything as it was.
    Untouched,
    // The page came, the windows beside it minimised.
    BesideThePage,
    // A template without a page: the windows as they were.
    AsTheyWere,
};

struct TRebuildRoad
{
    const char *Name;
    std::function<void()> Prepare;
    std::function<void()> Take;
    // The road asks before it rebuilds; without a question it rebuilds at once.
    bool Asks;
    // After Cancel.
    TKept KeptAfterCancel;
    // Undo after Cancel and after No: as before, or emptied (the page saved, the template read
    // afresh, every window cleared, or the windows its steps act on gone with the rebuild).
    bool UndoKeptAfterCancel;
    bool UndoKeptAfterNo;
    // What a road asks of its own once the windows' question let it go on.
    QStringList OwnQuestions = {};
    // Looks at the patients once the road is done (Kept: the question kept the windows' work).
    std::function<void(bool Kept)> Afterwards = {};
};

class PageRebuildTest : public TemplateWindowTest
{
protected:
    void SetUp() override
    {
        TemplateWindowTest::SetUp();
        SetUIServices(std::make_unique<TMessageBoxUIServices>());
        Dialogs = &InstallRecordingDialogServices();
        Dialogs->InputAnswer = QStringLiteral("Night");
        Main->show();
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        Main->Bedside().PatientManager1().SetDatabasePath(DataFolder());
        QDir().mkpath(DataFolder());
        WriteTemplates();
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        // The tree's nodes may point at the test's own patient folder.
        if (Main)
            Main->DataBrowser().TreeViewAdapter()->Clear();
        TemplateWindowTest::TearDown();
    }

    QAction &Act(const char *Name) const { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    QString TemplateFile(const char *Name) const { return Main->GetTemplatePath() + QString::fromLatin1(Name); }
    QString DataFolder() const
    {
        return QFileInfo(Main->Bedside().PatientManager1().GetGoxDataIniFullFileName()).path() + QLatin1Char('/');
    }

    // "Default.jux", which a fresh start reads: one page "ICU" with a window of the motor's first
    // series; "Empty.jux": no page.
    void WriteTemplates()
    {
        Controller().SetFileName(TemplateFile("Empty.jux"));
        Controller().ClearAndFree();
        ASSERT_TRUE(Controller().WritePages());
        Controller().SetFileName(TemplateFile("Default.jux"));
        AddTemplatePages({QStringLiteral("ICU")});
        TSerieObject *glucose = AddMotorSeries(QStringLiteral("Glucose"));
        Controller().AddDataSetTemplate(Controller().MakeTemplateForSeries(*glucose));
        Controller().DeleteProtectDataSet(glucose->GetDataSet());
        Controller().Get(0)->Add(TemplateGraphPart(1, {0}, {-1}, QRect(0, 0, 300, 200), QStringLiteral("ICU plot")));
        ASSERT_TRUE(Controller().WritePages());
    }
    // The template read from its file, its page built; no window of work left.
    void LoadTemplate(const char *Name)
    {
        Controller().SetFileName(TemplateFile(Name));
        Controller().ReadPages();
        TemplateDrain();
    }

    // A window "Night" of two series, Glucose and Lactate, each on a Y axis of its own.
    void OpenNightSeries()
    {
        Night = Main->CreateMDIChild();
        for (const char *caption : {"Glucose night", "Lactate night"}) {
            auto series = DaySerie(QString::fromLatin1(caption), 2, 9);
            Night->Plot->AttachNewSerieToNewYAxis(series->Clone(series->GetDataSet(), true));
            Motor().AddSerie(std::move(series), 0, false);
        }
    }

    // The commented plot, two series on two Y axes fixed to 0-12, and the Mean of the two made
    // through the Plot menu, each in a window of its own.
    void OpenWork()
    {
        OpenNightSeries();
        for (int32_t i = 0; i < Night->Plot->GetYAxis().Count(); ++i) {
            TAxis &axis = *Night->Plot->GetYAxis().Get(i);
            axis.SetAutomaticScale(TAxisAutomaticScale());
            axis.SetStartValue(0);
            axis.SetInterval(12);
        }
        Night->WindowCaptionHasBeenSet = true;
        Night->setWindowTitle(QStringLiteral("Night plot"));
        Night->show();
        SetEditorAndTableHeights(*Night, 80, 1);
        QTest::keyClicks(Night->Editor, QStringLiteral("Restless"));
        Main->Frame().ActivateChild(Night);
        Main->Frame().RunActionUpdates();
        ASSERT_TRUE(Act("actionMean").isEnabled());
        Act("actionMean").trigger();
        TemplateDrain();
        Mean = dynamic_cast<TPlotMDIChild *>(Main->Frame().Children().back());
        ASSERT_TRUE(Mean && Mean != Night);
        ASSERT_EQ(Mean->Plot->GetSeries().SerieCount(), 1);
        ASSERT_TRUE(Mean->HoldsUnsavedWork());
    }

    static TSeenWindow Seen(const TPlotMDIChild &Window)
    {
        TSeenWindow seen{Window.windowTitle(), Window.isMinimized(), Window.Editor->toPlainText(), {}, {}};
        for (const TSerieObject *series : Window.Plot->GetSeries().Items())
            seen.Series << QStringLiteral("%1 (%2)").arg(series->GetCaption()).arg(series->GetDataSet()->Count());
        for (int32_t i = 0; i < Window.Plot->GetYAxis().Count(); ++i)
            seen.YAxes << qMakePair(Window.Plot->GetYAxis().Get(i)->GetStartValue(),
                                    Window.Plot->GetYAxis().Get(i)->GetInterval());
        return seen;
    }
    TSeenUndo SeenUndo() const
    {
        Main->Frame().RunActionUpdates();
        return {Act("actionEditUndo").isEnabled(), Act("actionEditUndo").text()};
    }
    // Every series a window shows still has its copy in the history, which keeps it current.
    void ExpectTheHistoryHolds(const TPlotMDIChild &Window) const
    {
        for (const TSerieObject *series : Window.Plot->GetSeries().Items())
            EXPECT_GE(Motor().IndexOfDataSet(series->GetDataSet()), 0) << series->GetCaption().toStdString();
    }

    void DeactivateAll()
    {
        for (const TStaticPatient *patient : Main->Bedside().PatientManager1().GetActivePatients())
            Main->Bedside().PatientManager1().PatientActivation(patient->GetDataLocation(), false, -1);
        TemplateDrain();
    }
    // The patient's folder in the data browser, picked with the mouse.
    void PickInTheTree(const QString &Name)
    {
        TreePatient.SetCaption(Name);
        TreePatient.SetPath(PatientFolder(Name));
        TTreeWidgetAdapter &tree = *Main->DataBrowser().TreeViewAdapter();
        tree.Clear();
        TTreeNode *node = tree.AddChild(nullptr, Name);
        node->SetData(&TreePatient);
        QTreeWidget &widget = Main->DataBrowser().TreeView1();
        const QRect at = widget.visualItemRect(widget.topLevelItem(0));
        // The click of a person activates the window it falls into.
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
        Main->Frame().RunActionUpdates();
    }
    // The tool bar's Activate, the new patient typed into its dialog; the bed chooser is left.
    void ActivateThroughTheToolBar()
    {
        TypeTheNextNewPatientWhenAsked();
        Act("actionJuxRegisterPatient").trigger();
    }
    void ReturnWhenIdle()
    {
        TimeOutIdleWithTheReturnOn();
        ASSERT_TRUE(ProcessEventsUntil([this] { return Keys.AllAnswered(); }));
    }
    // As in a fresh home: the data folder is missing, the start-up waits for it and has not
    // read the template yet.
    void StartWithoutTheDataFolder()
    {
        DeactivateAll();
        // The template a fresh start reads, whatever an earlier road chose.
        Main->GetVorelStateControl()->SetString(HKEY_CURRENT_USER, RegPathGeneralJux, QStringLiteral("Filename"),
                                                QStringLiteral("Default.jux"));
        QDir(DataFolder()).removeRecursively();
        Controller().SetVeltrascanDataMotor(nullptr);
        Controller().UndoList = nullptr;
        Main->GetVorelStateControl()->TreeBranchesLoaded = false;
        PostMessage(Main->GetVorelStateControl()->GetWindowHandle(), TVorelStateControl::WMDelayedInitialization);
        TemplateDrain();
        ASSERT_FALSE(QFileInfo::exists(DataFolder()));
        ASSERT_FALSE(TemplateReady());
    }
    bool TemplateReady() const { return Controller().GetVeltrascanDataMotor() && Controller().UndoList; }
    // Roe active on a bed of this program, as the deactivation roads find the patient.
    void RoeActive()
    {
        DeactivateAll();
        Activate(QStringLiteral("Roe"), -1);
        TemplateDrain();
    }
    // As another program that keeps the list does: Roe's line goes from the registered patients.
    void RoeLeavesTheList() const
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathApplication + QStringLiteral("\\Registered Patients"), false));
        for (const QString &name : registry.GetValueNames())
            if (registry.ReadString(name) == PatientFolder(QStringLiteral("Roe")))
                registry.DeleteValue(name);
    }
    // The Options dialog opened and closed with its OK, as a person does.
    void OptionsOK()
    {
        SetModalRunner([](QDialog &Dialog) {
            if (auto *options = dynamic_cast<TfrmOptions *>(&Dialog)) {
                Dialog.show();
                // The database branch on: its patients are read again.
                if (!options->PathsPage->cboxDatabase->isChecked())
                    options->PathsPage->cboxDatabase->click();
                QDir().mkpath(AdjustDataFolderPath(options->PathsPage->editDatabasePath->text(), true, false));
                for (QPushButton *button : options->findChildren<QPushButton *>())
                    if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        break;
                    }
            }
            return Dialog.result();
        });
        Main->ChildWindows().ShowOptionsDlg(0);
    }
    bool RoeIsActive() const
    {
        for (const TStaticPatient *patient : Main->Bedside().PatientManager1().GetActivePatients())
            if (patient->GetDataLocation() == PatientFolder(QStringLiteral("Roe")))
                return true;
        return false;
    }

    TRecordingDialogServices *Dialogs = nullptr;
    TMessageBoxKeys Keys;
    QPointer<TPlotMDIChild> Night;
    QPointer<TPlotMDIChild> Mean;
    TPatient TreePatient;
};

} // namespace

TEST_F(PageRebuildTest, EveryRoadKeepsTheSeriesOfTheWindowsItKeeps)
{
    const std::vector<TRebuildRoad> roads = {
        {"Templates Setup Close", nullptr,
         [this] {
             Act("actionJuxSetup").trigger();
             auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
             ASSERT_NE(dialog, nullptr);
             ASSERT_TRUE(ClickButton(*dialog, QStringLiteral("Close")));
             TemplateDrain();
             ASSERT_EQ(Main->TemplatePages().TemplateSettingsDialog(), nullptr);
         },
         false, TKept::BesideThePage, false, false},
        {"Explorer's Activate Patient", [this] { DeactivateAll(); },
         [this] {
             PickInTheTree(QStringLiteral("Roe"));
             QAction &entry = Act("actionTreeViewRegisterPatient");
             ASSERT_TRUE(entry.isEnabled());
             ASSERT_FALSE(entry.isChecked());
             SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
             entry.trigger();
         },
         true, TKept::Untouched, true, false},
        {"Explorer's Activate Patient on the active patient",
         [this] {
             DeactivateAll();
             Activate(QStringLiteral("Roe"), -1);
             TemplateDrain();
         },
         [this] {
             PickInTheTree(QStringLiteral("Roe"));
             QAction &entry = Act("actionTreeViewRegisterPatient");
             ASSERT_TRUE(entry.isEnabled());
             ASSERT_TRUE(entry.isChecked());
             entry.trigger();
         },
         true, TKept::Untouched, true, false},
        {"the pop-up's Activate", [this] { DeactivateAll(); },
         [this] {
             SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
             Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(
                 PatientFolder(QStringLiteral("Roe")) + QStringLiteral("Patient.vrl"), nullptr, true);
         },
         true, TKept::Untouched, true, false},
        {"the tool bar's Activate", [this] { DeactivateAll(); }, [this] { ActivateThroughTheToolBar(); }, true,
         TKept::Untouched, true, false},
        {"the pop-up's Deactivate",
         [this] { RoeActive(); },
         [this] {
             Main->DataBrowser().DiscBrowserGeneralPurpose().OnRegisterPatient(
                 PatientFolder(QStringLiteral("Roe")) + QStringLiteral("Patient.vrl"), nullptr, false);
         },
         true,
         TKept::Untouched,
         true,
         false,
         {},
         [this](bool Kept) { EXPECT_EQ(RoeIsActive(), Kept); }},
        {"the tree drop onto Database",
         [this] { RoeActive(); },
         [this] {
             TPatient dragged;
             dragged.SetCaption(QStringLiteral("Roe"));
             dragged.SetPath(PatientFolder(QStringLiteral("Roe")));
             TQyv600DataBase database;
             database.SetPath(DataFolder());
             Main->DataBrowser().ActivePatientsBrowser1()->DragDropTreeItem(&dragged, &database);
         },
         true,
         TKept::Untouched,
         true,
         false,
         {},
         [this](bool Kept) { EXPECT_EQ(RoeIsActive(), Kept); }},
        {"the Options' Paths re-load",
         [this] {
             RoeActive();
             RoeLeavesTheList();
         },
         [this] { OptionsOK(); },
         true,
         TKept::Untouched,
         true,
         false,
         {},
         [this](bool Kept) { EXPECT_EQ(RoeIsActive(), Kept); }},
        {"an outside PatientDataChanged",
         [this] {
             RoeActive();
             RoeLeavesTheList();
         },
         [this] { PostMessage(Main.get(), TFramePart::WMPatientDataChangedMessage, 0, 0); },
         true,
         TKept::BesideThePage,
         true,
         false,
         {},
         // The list has changed: the patient goes whatever the answer.
         [this](bool) { EXPECT_FALSE(RoeIsActive()); }},
        {"the tool bar's Deactivate",
         [this] {
             DeactivateAll();
             Activate(QStringLiteral("Doe"), -1);
             TemplateDrain();
         },
         [this] {
             ChooseTheFirstPatientWhenAsked();
             Act("actionJuxUnregisterPatient").trigger();
         },
         true, TKept::Untouched, true, false},
        {"New template",
         nullptr,
         [this] {
             QFile::remove(TemplateFile("Night.jux"));
             Act("actionJuxSetup").trigger();
             auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
             ASSERT_NE(dialog, nullptr);
             dialog->HasChanged = true;
             dialog->actionNewTemplate->trigger();
         },
         true,
         TKept::Untouched,
         true,
         false,
         {QStringLiteral("Save changes to Default.jux?")}},
        {"the idle return to a page", nullptr, [this] { ReturnWhenIdle(); }, true, TKept::BesideThePage, false, false},
        {"the idle return to a template without a page", [this] { LoadTemplate("Empty.jux"); },
         [this] { ReturnWhenIdle(); }, true, TKept::AsTheyWere, false, false},
        {"the first activation in a fresh home", [this] { StartWithoutTheDataFolder(); },
         [this] {
             ActivateThroughTheToolBar();
             // The start-up reads the template once the dialog has made the data folder.
             EXPECT_TRUE(ProcessEventsUntil([this] { return TemplateReady(); }, 8000));
             TemplateDrain();
         },
         true, TKept::BesideThePage, true, false},
        {"Clear All", nullptr, [this] { Act("actionFileClearAll").trigger(); }, true, TKept::Untouched, true, false},
    };
    const struct
    {
        Qt::Key Key;
        bool Kept;
    } answers[] = {{Qt::Key_Escape, true}, {Qt::Key_N, false}};
    for (const TRebuildRoad &road : roads)
        for (const auto &answer : answers) {
            if (!road.Asks && !answer.Kept)
                continue;
            SCOPED_TRACE(std::string(road.Name) + " " + QKeySequence(answer.Key).toString().toStdString());
            LoadTemplate("Default.jux");
            if (road.Prepare)
                road.Prepare();
            ASSERT_NO_FATAL_FAILURE(OpenWork());
            const TSeenWindow night = Seen(*Night);
            const TSeenWindow mean = Seen(*Mean);
            ASSERT_EQ(night.Series.size(), 2);
            ASSERT_EQ(night.YAxes, (QList<QPair<double, double>>{{0, 12}, {0, 12}}));
            const TSeenUndo undo = SeenUndo();
            ASSERT_TRUE(undo.Enabled);
            Keys.Reset();
            QStringList questions;
            if (road.Asks) {
                Keys.Queue({answer.Key});
                questions << QStringLiteral("Save changes to these 2 windows?\n\nNight plot\n%1").arg(mean.Title);
                if (!answer.Kept) {
                    questions << road.OwnQuestions;
                    Keys.Queue(std::vector<Qt::Key>(road.OwnQuestions.size(), Qt::Key_N));
                }
            }
            road.Take();
            TemplateDrain();
            EXPECT_TRUE(Keys.AllAnswered());
            EXPECT_EQ(Keys.Texts, questions);
            if (road.Afterwards)
                road.Afterwards(answer.Kept);
            if (answer.Kept) {
                ASSERT_FALSE(Night.isNull());
                ASSERT_FALSE(Mean.isNull());
                const bool minimised = road.KeptAfterCancel == TKept::BesideThePage;
                TSeenWindow nightNow = night;
                TSeenWindow meanNow = mean;
                nightNow.Minimised = meanNow.Minimised = minimised;
                EXPECT_EQ(Seen(*Night), nightNow);
                EXPECT_EQ(Seen(*Mean), meanNow);
                ExpectTheHistoryHolds(*Night);
                ExpectTheHistoryHolds(*Mean);
                EXPECT_EQ(SeenUndo(), (road.UndoKeptAfterCancel ? undo : TSeenUndo{false, QStringLiteral("Undo")}));
                EXPECT_TRUE(Night->HoldsUnsavedWork());
                EXPECT_TRUE(Mean->HoldsUnsavedWork());
                Night->ForgetUnsavedWork();
                Mean->ForgetUnsavedWork();
                Night->close();
                Mean->close();
                TemplateDrain();
            } else {
                EXPECT_TRUE(Night.isNull());
                EXPECT_TRUE(Mean.isNull());
                EXPECT_EQ(SeenUndo(), (road.UndoKeptAfterNo ? undo : TSeenUndo{false, QStringLiteral("Undo")}));
            }
            if (auto *dialog = Main->TemplatePages().TemplateSettingsDialog()) {
                dialog->HasChanged = false;
                dialog->close();
                TemplateDrain();
            }
            if (!TemplateReady()) {
                // The fresh home left unfinished: its start-up ends here.
                QDir().mkpath(DataFolder());
                ASSERT_TRUE(ProcessEventsUntil([this] { return TemplateReady(); }, 8000));
            }
            SetModalRunner(nullptr);
            for (QMdiSubWindow *child : Children()) {
                if (auto *plot = dynamic_cast<TPlotMDIChild *>(child))
                    plot->ForgetUnsavedWork();
                child->close();
            }
            TemplateDrain();
        }
}

TEST_F(PageRebuildTest, TheFirstLoadOfTheTemplateWaitsWhileTheQuestionIsOpen)
{
    StartWithoutTheDataFolder();
    OpenWork();
    const TSeenWindow night = Seen(*Night);
    const TSeenWindow mean = Seen(*Mean);
    bool readyDuringTheQuestion = true;
    TSeenWindow nightDuringTheQuestion;
    // The question stands longer than the start-up's retry.
    QTimer::singleShot(3000, [&] {
        readyDuringTheQuestion = TemplateReady();
        if (Night)
            nightDuringTheQuestion = Seen(*Night);
        Keys.Queue({Qt::Key_Escape});
    });
    ActivateThroughTheToolBar();
    EXPECT_EQ(Keys.Texts.size(), 1);
    EXPECT_FALSE(readyDuringTheQuestion);
    EXPECT_EQ(nightDuringTheQuestion, night);
    ASSERT_TRUE(ProcessEventsUntil([this] { return TemplateReady(); }, 8000));
    TemplateDrain();
    ASSERT_FALSE(Night.isNull());
    ASSERT_FALSE(Mean.isNull());
    EXPECT_EQ(Seen(*Night).Series, night.Series);
    EXPECT_EQ(Seen(*Mean).Series, mean.Series);
    EXPECT_TRUE(Night->isMinimized());
}

TEST_F(PageRebuildTest, TheIdleReturnWaitsForTheDialogThePersonHasOpen)
{
    LoadTemplate("Default.jux");
    OpenWork();
    Controller().AutoBackToDefault = true;
    // A dialog of the person's, open when the idle time-out comes.
    QDialog open(Main.get());
    open.setObjectName(QStringLiteral("PersonsDialog"));
    bool warningOverTheDialog = false;
    QTimer::singleShot(0, [&] {
        Main->TemplatePages().IdleDetector1().OnIdleTimeout(&Main->TemplatePages().IdleDetector1());
        QTimer::singleShot(600, [&] {
            warningOverTheDialog = dynamic_cast<TfrmJuxIdleWarning *>(QApplication::activeModalWidget()) != nullptr;
            QTest::keyClick(&open, Qt::Key_Escape);
        });
    });
    open.exec();
    EXPECT_FALSE(warningOverTheDialog);
    // Once it has closed, the return comes; its question is answered Cancel.
    bool warned = false;
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&warned] {
        if (auto *warning = dynamic_cast<TfrmJuxIdleWarning *>(QApplication::activeModalWidget())) {
            warned = true;
            warning->done(QDialog::Accepted);
        }
    });
    accept.start(20);
    Keys.Queue({Qt::Key_Escape});
    ASSERT_TRUE(ProcessEventsUntil([this] { return Keys.AllAnswered(); }));
    TemplateDrain();
    EXPECT_TRUE(warned);
    EXPECT_EQ(Keys.Texts.size(), 1);
    ASSERT_FALSE(Night.isNull());
    EXPECT_EQ(Night->Plot->GetSeries().SerieCount(), 2);
    EXPECT_TRUE(Night->isMinimized());
}

namespace {

// What the right axis' dialog shows: each end fixed or automatic, and the fixed values.
struct TSeenScaleDialog
{
    bool MaxFixed = false;
    QString Max;
    bool MinFixed = false;
    QString Min;

    bool operator==(const TSeenScaleDialog &) const = default;
};

void PrintTo(const TSeenScaleDialog &Dialog, std::ostream *Out)
{
    *Out << "max " << (Dialog.MaxFixed ? Dialog.Max.toStdString() : "automatic") << ", min "
         << (Dialog.MinFixed ? Dialog.Min.toStdString() : "automatic");
}

class HandSetScaleTest : public PageRebuildTest
{
protected:
    void TearDown() override
    {
        SetModalRunner(nullptr);
        PageRebuildTest::TearDown();
    }

    // A closed dialog gives the main window back its activation, as the desktop does.
    void ComeToTheFront() const
    {
        if (Main->isActiveWindow())
            return;
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
    // Two series on two Y axes and no comment: nothing in the window is work yet.
    void OpenTwoAxes()
    {
        OpenNightSeries();
        Night->WindowCaptionHasBeenSet = true;
        Night->setWindowTitle(QStringLiteral("Night plot"));
        Night->show();
        Night->resize(600, 420);
        Main->Frame().ActivateChild(Night);
        QApplication::processEvents();
        Night->Plot->ArrangeAllAxis();
    }
    TPlotMDIChild *NightWindow() const
    {
        for (QMdiSubWindow *child : Children())
            if (child->windowTitle() == QStringLiteral("Night plot"))
                return dynamic_cast<TPlotMDIChild *>(child);
        return nullptr;
    }
    // A pixel on the right Y axis where a press finds it.
    static std::optional<QPoint> RightAxisPixel(TPlotMDIChild &Window)
    {
        TQyvObjectPlot &plot = *Window.Plot;
        const TAxis *axis = plot.GetYAxis().Get(1);
        const int y = (axis->StartPoint.Y + axis->StopPoint.Y) / 2;
        for (int x = axis->StartPoint.X - 8; x <= axis->StartPoint.X + 8; ++x)
            if (plot.PlotHitTest({x, y}).ActiveObject == axis)
                return QPoint(x, y);
        return std::nullopt;
    }
    // Double-clicks the right axis; Fill acts on its dialog as a person would, then it closes.
    void OnTheRightAxisDialog(TPlotMDIChild &Window, const std::function<void(TfrmChangeAxisScale &)> &Fill)
    {
        Main->Frame().ActivateChild(&Window);
        Window.Plot->ArrangeAllAxis();
        const std::optional<QPoint> at = RightAxisPixel(Window);
        ASSERT_TRUE(at);
        bool opened = false;
        SetModalRunner([&](QDialog &Dialog) {
            auto *scale = dynamic_cast<TfrmChangeAxisScale *>(&Dialog);
            if (!scale)
                return int(QDialog::Rejected);
            opened = true;
            Dialog.show();
            Fill(*scale);
            return Dialog.result();
        });
        ASSERT_NO_FATAL_FAILURE(ComeToTheFront());
        QTest::mouseClick(Window.Plot, Qt::LeftButton, Qt::NoModifier, *at);
        QTest::mouseDClick(Window.Plot, Qt::LeftButton, Qt::NoModifier, *at);
        QApplication::processEvents();
        SetModalRunner(nullptr);
        EXPECT_TRUE(opened);
    }
    // Fixes the right axis to Min-Max through its dialog.
    void FixRightAxis(TPlotMDIChild &Window, const QString &Min, const QString &Max)
    {
        OnTheRightAxisDialog(Window, [&](TfrmChangeAxisScale &Dialog) {
            for (const auto &[edit, text] : {std::pair{Dialog.numeditMax, Max}, std::pair{Dialog.numeditMin, Min}}) {
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, text);
            }
            QTest::mouseClick(Dialog.btnOK, Qt::LeftButton);
        });
    }
    TSeenScaleDialog SeenRightAxisDialog(TPlotMDIChild &Window)
    {
        TSeenScaleDialog seen;
        OnTheRightAxisDialog(Window, [&seen](TfrmChangeAxisScale &Dialog) {
            seen = {Dialog.rbtnMaxSet->isChecked(), Dialog.numeditMax->text(), Dialog.rbtnMinSet->isChecked(),
                    Dialog.numeditMin->text()};
            QTest::mouseClick(Dialog.btnCancel, Qt::LeftButton);
        });
        return seen;
    }
    static QPair<double, double> RightScale(const TPlotMDIChild &Window)
    {
        const TAxis &axis = *Window.Plot->GetYAxis().Get(1);
        return {axis.GetStartValue(), axis.GetStartValue() + axis.GetInterval()};
    }
    void Undo()
    {
        ASSERT_NO_FATAL_FAILURE(ComeToTheFront());
        Main->Frame().RunActionUpdates();
        QTest::keyClick(Main->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        TemplateDrain();
    }
    // Lactate's caption clicked, then dropped on the tool bar's wastebasket.
    void DropLactateOnTheWastebasket()
    {
        ASSERT_NO_FATAL_FAILURE(ComeToTheFront());
        const TRect caption = Night->Plot->GetSeries().Get(1)->CaptionRect;
        QTest::mouseClick(Night->Plot, Qt::LeftButton, Qt::NoModifier,
                          QPoint((caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2));
        ASSERT_EQ(Night->Plot->GetActiveSeriesList().size(), 1U);
        const std::unique_ptr<QMimeData> mime = BeginInternalDrag(Night->SeriesDragRecord());
        ASSERT_TRUE(DeliverInternalDrop(mime.get(), Main->Frame().tbtnWasteBasket(), QPoint(5, 5)));
        Night->Plot->OnEndDrag(Night->Plot, nullptr, 5, 5);
        TemplateDrain();
        ASSERT_EQ(Night->Plot->GetSeries().SerieCount(), 1);
    }
};

} // namespace

// The right axis fixed to 0-6 by hand, while its series alone would scale it to about 2-10.
TEST_F(HandSetScaleTest, EveryRoadThatCouldDropAHandSetScaleKeepsItAndItsDialogShowsIt)
{
    const struct
    {
        const char *Name;
        std::function<void()> Take;
    } roads[] = {
        {"Plot X-Scale Elapsed Time, Ordinal, Date-Time",
         [this] {
             for (const char *format :
                  {"actionPlotXScaleRelativeTime", "actionPlotXScaleOrdinal", "actionPlotXScale1900DateTime"}) {
                 Main->Frame().RunActionUpdates();
                 ASSERT_TRUE(Act(format).isEnabled()) << format;
                 Act(format).trigger();
                 TemplateDrain();
             }
         }},
        {"the wastebasket, then Undo",
         [this] {
             ASSERT_NO_FATAL_FAILURE(DropLactateOnTheWastebasket());
             ASSERT_NO_FATAL_FAILURE(Undo());
         }},
        {"Close, then Undo",
         [this] {
             Night->close();
             TemplateDrain();
             ASSERT_EQ(NightWindow(), nullptr);
             ASSERT_NO_FATAL_FAILURE(Undo());
         }},
        {"the tool bar's Activate, Cancel",
         [this] {
             Keys.Queue({Qt::Key_Escape});
             ActivateThroughTheToolBar();
             TemplateDrain();
             EXPECT_EQ(Keys.Texts, QStringList{QStringLiteral("Save changes to Night plot?")});
         }},
    };
    const QPair<double, double> fixed{0, 6};
    const TSeenScaleDialog fixedDialog{true, QStringLiteral("6"), true, QStringLiteral("0")};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.Name);
        LoadTemplate("Default.jux");
        DeactivateAll();
        ASSERT_NO_FATAL_FAILURE(OpenTwoAxes());
        EXPECT_FALSE(Night->HoldsUnsavedWork());
        ASSERT_NO_FATAL_FAILURE(FixRightAxis(*Night, QStringLiteral("0"), QStringLiteral("6")));
        ASSERT_EQ(RightScale(*Night), fixed);
        EXPECT_TRUE(Night->HoldsUnsavedWork()) << "a scale set by hand is work";
        Keys.Reset();
        road.Take();
        EXPECT_TRUE(Keys.AllAnswered());
        TPlotMDIChild *window = NightWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Plot->GetYAxis().Count(), 2);
        EXPECT_EQ(RightScale(*window), fixed);
        EXPECT_EQ(SeenRightAxisDialog(*window), fixedDialog);
        window->ForgetUnsavedWork();
        window->close();
        TemplateDrain();
    }
}

// Neither a dialog left by Cancel nor an OK that changed nothing makes work of a window.
TEST_F(HandSetScaleTest, AnAxisDialogThatChangesNothingLeavesNoWork)
{
    LoadTemplate("Default.jux");
    ASSERT_NO_FATAL_FAILURE(OpenTwoAxes());
    OnTheRightAxisDialog(*Night, [](TfrmChangeAxisScale &Dialog) {
        QTest::keyClick(Dialog.numeditMax, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Dialog.numeditMax, QStringLiteral("6"));
        QTest::mouseClick(Dialog.btnCancel, Qt::LeftButton);
    });
    OnTheRightAxisDialog(*Night, [](TfrmChangeAxisScale &Dialog) { QTest::mouseClick(Dialog.btnOK, Qt::LeftButton); });
    EXPECT_FALSE(Night->HoldsUnsavedWork());
    Night->close();
    TemplateDrain();
}

TEST_F(PageRebuildTest, APageRebuiltInsideAModalDialogPastTheGateFailsItsCheckAndWaits)
{
    LoadTemplate("Default.jux");
    OpenWork();
    QStringList breaches;
    const ModalGate::TBreachHook before =
        ModalGate::SetBreachHook([&](const QString &StepName) { breaches << StepName; });
    QDialog open(Main.get());
    Requests.clear();
    int windowsInside = -1;
    QTimer::singleShot(0, &open, [&] {
        // A road of the future that forgot the gate.
        Main->TemplatePages().UpdateTemplatePage(0);
        // A template change posted as the controller posts it waits at the gate.
        PostMessage(Main.get(), TfrmMain::WMTemplateChangedMessage);
        (void)ProcessEventsUntil([] { return false; }, 300);
        windowsInside = static_cast<int>(Children().size());
        QTest::keyClick(&open, Qt::Key_Escape);
    });
    const int windowsBefore = static_cast<int>(Children().size());
    open.exec();
    ModalGate::SetBreachHook(before);
    EXPECT_EQ(breaches, QStringList{QStringLiteral("UpdateTemplatePage")});
    EXPECT_EQ(windowsInside, windowsBefore) << "nothing closed under the dialog";
    EXPECT_TRUE(Requests.filter(QStringLiteral("UpdateTemplatePage")).isEmpty()) << Requests.join(u'|').toStdString();
    // Once it has closed the page comes, once; the windows with work stay beside it.
    ASSERT_TRUE(ProcessEventsUntil([] { return ModalGate::WaitingSteps() == 0; }));
    TemplateDrain();
    EXPECT_EQ(Requests.filter(QStringLiteral("UpdateTemplatePage")).size(), 1) << Requests.join(u'|').toStdString();
    ASSERT_FALSE(Night.isNull());
    EXPECT_TRUE(Night->isMinimized());
    EXPECT_EQ(Night->Plot->GetSeries().SerieCount(), 2);
}
