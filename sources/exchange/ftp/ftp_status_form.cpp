/*
 * Builds the status window of one FTP operation and turns its button, Enter or Esc into a cancel
 * request. The constructor lays out, centres and shows the window; its public widgets are then
 * filled from outside. Abort only hides the window, and closing it, which frees it, is left to the
 * tag's destructor.
 */
#include "sources/exchange/ftp/ftp_status_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmFtpStatus::TfrmFtpStatus(QWidget *Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FTP"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    setPalette(colours);

    auto *layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblProgress = new QLabel(this);
    // Stays hidden, like the bar, until other code shows it.
    lblProgress->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->hide();
    btnAbort = new QPushButton(QStringLiteral("Abort"), this);
    // Enter presses it too.
    btnAbort->setDefault(true);
    lblPath = new QLabel(this);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    layout->addWidget(lblStatus);
    layout->addWidget(lblProgress);
    layout->addWidget(ProgressBar);
    layout->addWidget(btnAbort, 0, Qt::AlignHCenter);
    layout->addWidget(lblPath);
    layout->addWidget(Memo);
    connect(btnAbort, &QPushButton::clicked, this, [this] { Abort(); });

    adjustSize();
    // Subtracting the window's own centre turns the screen's centre into a top-left corner.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TfrmFtpStatus::Abort()
{
    hide();
    // Lets the window vanish from the screen before the cancel call runs.
    QApplication::processEvents();
    if (FCancelProc)
        FCancelProc();
}
