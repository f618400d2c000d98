#pragma once

#include "care/dialogs/modal_runner.h"

#include <QDialog>
#include <QPointer>
#include <functional>

// A modal dialog of a window, owned by its Qt parent alone: the hold deletes it once the caller
// is done, unless it went with its window while it was open. After the run, Stayed() tells
// whether the window, and the dialog's results, are still there to be touched.
template <class TDialog>
class TWindowDialog
{
public:
    explicit TWindowDialog(TDialog *Dialog)
        : FDialog(Dialog), FWindow(Dialog->parentWidget()), FHadWindow(Dialog->parentWidget() != nullptr)
    {
    }
    ~TWindowDialog() { delete FDialog.data(); }
    TWindowDialog(const TWindowDialog &) = delete;
    TWindowDialog &operator=(const TWindowDialog &) = delete;

    TDialog *operator->() const { return FDialog.data(); }
    TDialog &operator*() const { return *FDialog; }
    // The dialog's answer; Rejected when it or its window went while it was open.
    int Run(const std::function<int(QDialog &)> &Runner = RunModal)
    {
        const int result = Runner(*FDialog);
        return Stayed() ? result : int(QDialog::Rejected);
    }
    bool Stayed() const { return FDialog && (FWindow || !FHadWindow); }

private:
    QPointer<TDialog> FDialog;
    QPointer<QWidget> FWindow;
    bool FHadWindow;
};
