#pragma once

#include "core/format/format_settings.h"
#include "core/series/serie_axis_capabilities.h"

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class TAnovaCalulator;
class TPlotMDIChild;

// How a plot window's first X axis looked when the dialog opened.
struct TPreviousXAxisState
{
    // Form is used only while FormAlive says it exists; the guard is of QObject because the
    // window's destruction is announced while it is only a QWidget any more.
    TPlotMDIChild *Form = nullptr;
    QPointer<QObject> FormAlive;
    TSerieAxisCapabilities AxisFormat = sac1900DateTime;
    bool Logarithmic = false;
};

// The choice of the two plot windows compared by the analysis of variance, and its significance
// level. The chosen windows show their points by number while the dialog is open; every window
// gets its X axis back when the dialog goes. On OK, AnovaResult holds the table.
class TfrmAnovaGroupsDialog : public QDialog
{
public:
    // PlotWindows: the main window's plot windows in the order of its MDI children.
    TfrmAnovaGroupsDialog(const std::vector<TPlotMDIChild *> &PlotWindows, const FormatSettings &Settings,
                          QWidget *AOwner = nullptr);
    ~TfrmAnovaGroupsDialog() override;
    TfrmAnovaGroupsDialog(const TfrmAnovaGroupsDialog &) = delete;
    TfrmAnovaGroupsDialog &operator=(const TfrmAnovaGroupsDialog &) = delete;

    // What showing, OK and Cancel do; exec() runs them through the window's events.
    void FormShow();
    void cboxGroup1Change(QComboBox *Sender);
    void actionOKUpdate();
    void actionOKExecute();
    void actionCancelExecute();

    QLabel *lblGroup1 = nullptr;
    QComboBox *cboxGroup1 = nullptr;
    QLabel *lblGroup2 = nullptr;
    QComboBox *cboxGroup2 = nullptr;
    QLabel *lblSignificanceLevel = nullptr;
    QComboBox *cboxSignificanceLevel = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QAction *actionOK = nullptr;
    QAction *actionCancel = nullptr;

    // The states of the chosen windows (owned by ListWithPreviousPlotSettings), or nullptr.
    TPreviousXAxisState *ANOVAGroup1 = nullptr;
    TPreviousXAxisState *ANOVAGroup2 = nullptr;
    QString AnovaResult;

    const std::vector<std::unique_ptr<TPreviousXAxisState>> &GetListWithPreviousPlotSettings() const
    {
        return ListWithPreviousPlotSettings;
    }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FormCreate();
    void FormDestroy();
    // A plot window is being destroyed: its state goes, and a group that chose it is cleared.
    void Notification(QObject *Destroyed);
    TPlotMDIChild *SelectedWindow(const QComboBox &Box) const;
    TPreviousXAxisState *StateOf(const TPlotMDIChild *Window) const;
    static void SwitchToOrdinal(const TPreviousXAxisState &State);
    static void Restore(const TPreviousXAxisState &State);

    std::vector<QPointer<TPlotMDIChild>> FPlotWindows;
    FormatSettings FSettings;
    std::vector<std::unique_ptr<TPreviousXAxisState>> ListWithPreviousPlotSettings;
    std::unique_ptr<TAnovaCalulator> AnovaCalulator;
    bool FShown = false;
};
