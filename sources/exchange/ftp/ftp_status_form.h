#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The status window of one FTP operation: a stay-on-top dialog with a status and a progress
// caption, a progress bar, "Abort", a path caption and a text area. It shows itself when made and
// frees itself when closed.
class TfrmFtpStatus : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFtpStatus(QWidget *Parent = nullptr);

    // What "Abort" calls, after hiding the window and letting pending events run.
    void SetCancelProc(std::function<void()> Proc) { FCancelProc = std::move(Proc); }

    QLabel *lblStatus = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnAbort = nullptr;
    QLabel *lblPath = nullptr;
    QPlainTextEdit *Memo = nullptr;

    // Esc aborts as the button does.
    void reject() override { Abort(); }

private:
    void Abort();

    std::function<void()> FCancelProc;
};
