#pragma once

#include "care/dialogs/modal_runner.h"
#include "core/axis/axis.h"
#include "core/environment/idle_detector.h"
#include "core/series/serie.h"
#include "platform/base/modal_gate.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/services/dialog_services.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "support/plot/overlay_fixture.h"
#include "support/process_events.h"
#include "support/shell/patient_window_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>

// A main window with its history window after the delayed start-up has handed the template
// controller the motor and the undo list; the window's requests are recorded.
class TemplateWindowTest : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        PatientWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Main->GetVorelStateControl()->TreeBranchesLoaded = true;
        ASSERT_TRUE(ProcessEventsUntil([this] { return !Controller().GetFileName().isEmpty(); }));
        TemplateDrain();
        Main->RequestRecorder = [this](const QString &Request, const QVariant &Argument) {
            Requests << Request + QStringLiteral(" ") + Argument.toString();
        };
    }
    void TearDown() override
    {
        // A test that skipped before the window was made has none.
        if (Main)
            Main->RequestRecorder = nullptr;
        SetDialogServices(nullptr);
        History.reset();
        PatientWindowTest::TearDown();
    }

    // With the history window there, an activation asks for the patient's bed: these patients
    // get none.
    TStaticPatient *Activate(const QString &Name, int32_t Position)
    {
        SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
        TStaticPatient *patient = PatientWindowTest::Activate(Name, Position);
        SetModalRunner(nullptr);
        return patient;
    }
    // The next New Patient dialog gets another of a few patients, typed in, and OK; the bed
    // chooser after it is left.
    static void TypeTheNextNewPatientWhenAsked()
    {
        static const QStringList ids{QStringLiteral("1912121212"), QStringLiteral("8112189876"),
                                     QStringLiteral("6408233234"), QStringLiteral("7001011234")};
        static int next = 0;
        const QString id = ids[next++ % ids.size()];
        SetModalRunner([id](QDialog &Dialog) {
            auto *dialog = dynamic_cast<TfrmNewPatient *>(&Dialog);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->show();
            QTest::keyClicks(dialog->GetmeditPatientID(), id);
            QTest::keyClicks(dialog->GeteditLastName(), QStringLiteral("Doe"));
            QTest::keyClicks(dialog->GeteditFirstName(), QStringLiteral("John"));
            QTest::mouseClick(dialog->GetbtnOK(), Qt::LeftButton);
            return dialog->result();
        });
    }
    // The next patient chooser (Deactivate Patient's) is answered with its first patient.
    static void ChooseTheFirstPatientWhenAsked()
    {
        SetModalRunner([](QDialog &Dialog) {
            auto *chooser = dynamic_cast<TfrmIconDialog *>(&Dialog);
            if (!chooser || chooser->Getlview()->count() == 0)
                return int(QDialog::Rejected);
            chooser->Getlview()->setCurrentRow(0);
            return int(QDialog::Accepted);
        });
    }
    // The idle detector's time-out, as its thread reports it, with the return to the default page
    // turned on; the revert window's count-down is not waited for: its end is its OK.
    void TimeOutIdleWithTheReturnOn()
    {
        Controller().AutoBackToDefault = true;
        QTimer::singleShot(0, [] {
            if (auto *warning = dynamic_cast<TfrmJuxIdleWarning *>(QApplication::activeModalWidget()))
                warning->done(QDialog::Accepted);
        });
        Main->TemplatePages().IdleDetector1().OnIdleTimeout(&Main->TemplatePages().IdleDetector1());
    }
    TTemplateController &Controller() const { return Main->TemplatePages().TemplateController1(); }
    TVeltrascanDataMotor &Motor() const { return *History->VeltrascanDataMotor1; }
    // Every posted message handled, and every step that waited for a dialog run once it closed.
    static void TemplateDrain()
    {
        ProcessEventsUntil([] { return ModalGate::WaitingSteps() == 0 || ModalGate::ModalDialogOpen(); }, 5000);
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }
    // The button of Dialog captioned Text, clicked as a person does; false when there is none.
    static bool ClickButton(QWidget &Dialog, const QString &Text)
    {
        for (QPushButton *button : Dialog.findChildren<QPushButton *>())
            if (button->text() == Text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        return false;
    }
    // A rising series of the motor.
    TSerieObject *AddMotorSeries(const QString &Caption)
    {
        std::unique_ptr<TSerie> series = DaySerie(Caption, 0, 10);
        TSerieObject *added = series.get();
        Motor().AddSerie(std::move(series), 0, false);
        return added;
    }
    // Pages of those names, the first active, with the messages of their making handled.
    void AddTemplatePages(const QStringList &Names)
    {
        for (const QString &name : Names)
            Controller().AddPage(name);
        Controller().SetActivePage(0);
        TemplateDrain();
        Requests.clear();
    }
    // A graph part at Bounds with that many Y axes, showing the motor series at Positions.
    static std::unique_ptr<TGraphPart> TemplateGraphPart(int YAxes, const std::vector<int32_t> &Positions,
                                                         const std::vector<int32_t> &YAxisNumbers, QRect Bounds,
                                                         const QString &Caption = {})
    {
        auto part = std::make_unique<TGraphPart>();
        part->XAxis = std::make_unique<TAxis>(nullptr, TPoint{0, 0}, TPoint{1, 0});
        for (int i = 0; i < YAxes; ++i)
            part->YAxisList.push_back(std::make_unique<TAxis>(nullptr, TPoint{0, 0}, TPoint{0, 1}));
        for (const int32_t position : Positions) {
            auto seriesTemplate = std::make_unique<TSeriesTemplate>();
            seriesTemplate->SerieCanvasPosition = position;
            part->TheSeriesTemplates.push_back(std::move(seriesTemplate));
        }
        part->SerieYAxisList = YAxisNumbers;
        part->PlotSettings.FormCaption = Caption;
        part->PlotSettings.FormLeft = Bounds.left();
        part->PlotSettings.FormTop = Bounds.top();
        part->PlotSettings.FormWidth = Bounds.width();
        part->PlotSettings.FormHeight = Bounds.height();
        return part;
    }
    QList<QMdiSubWindow *> Children() const { return Main->Frame().Children(); }

    std::unique_ptr<TfrmSerieCanvas> History;
    QStringList Requests;
};
