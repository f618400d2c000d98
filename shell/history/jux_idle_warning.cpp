/*
 * Counts down visibly before accepting itself, unless the user cancels. The bar starts at 100 and
 * loses 1 every 100 ms, so the dialog accepts after about 10 seconds. TurnIntoSimpleProgress ends
 * the countdown and reuses the window as a passive display, which SetProgress then drives.
 */
#include "shell/history/jux_idle_warning.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int TickMs = 100;

} // namespace

TfrmJuxIdleWarning::TfrmJuxIdleWarning(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmJuxIdleWarning"));
    setWindowTitle(tr("Template Revert"));
    auto *layout = new QVBoxLayout(this);
    lblInfo = new QLabel(tr("Reverting to template. Press cancel to skip."), this);
    layout->addWidget(lblInfo);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(100);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    btnCancel = new QPushButton(tr("Cancel"), this);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Timer1.setInterval(TickMs);
    connect(&Timer1, &QTimer::timeout, this, &TfrmJuxIdleWarning::Timer1Timer);
    Timer1.start();
}

void TfrmJuxIdleWarning::Timer1Timer()
{
    ProgressBar1->setValue(ProgressBar1->value() - 1);
    if (ProgressBar1->value() <= ProgressBar1->minimum()) {
        // Stopped first, so that no later tick accepts a second time.
        Timer1.stop();
        accept();
    }
}

void TfrmJuxIdleWarning::TurnIntoSimpleProgress(const QString &sCaption, const QString &sText)
{
    ProgressBar1->setValue(ProgressBar1->minimum());
    // Without this the bar, now at its minimum, would make the next tick accept the dialog.
    Timer1.stop();
    btnCancel->hide();
    lblInfo->setText(sText);
    setWindowTitle(sCaption);
    adjustSize();
    // Shown while the user works on: like a tool tip it neither takes the focus nor closes an
    // open menu, where a dialog being activated would close it.
    setWindowFlags(Qt::ToolTip);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Changing the window flags hides a visible widget, so it must be shown again; repaint draws
    // it at once, without waiting for the event loop.
    show();
    repaint();
}

// 0 to 100 pass unchanged and larger counts wrap round: 101 shows as 0, 250 as 48.
void TfrmJuxIdleWarning::SetProgress(int Percent) { ProgressBar1->setValue(Percent % 101); }
