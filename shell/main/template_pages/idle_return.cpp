// The idle return: after the template's idle time the revert window counts down, and its OK
// brings the template's default page back.

#include "shell/main/template_pages/template_pages_part.h"

#include "shell/app/guarded_call.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/main_form.h"

#include <QApplication>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

// How often a waiting idle return looks whether the person's dialog has closed.
constexpr int IdleReturnRetryMs = 250;

} // namespace

void TTemplatePagesPart::IdleDetector1IdleTimeout(int QuestionWaitMs)
{
    // The program's own question never comes over a dialog the person has open.
    if (QApplication::activeModalWidget()) {
        if (!std::exchange(FIdleReturnWaiting, true))
            QTimer::singleShot(IdleReturnRetryMs, &FWindow, [this, QuestionWaitMs] {
                FIdleReturnWaiting = false;
                RunGuarded([this, QuestionWaitMs] { IdleDetector1IdleTimeout(QuestionWaitMs); });
            });
        return;
    }
    const auto warning = std::make_unique<TfrmJuxIdleWarning>(&FWindow);
    if (warning->exec() != QDialog::Accepted || TemplateSettingsDialog())
        return;
    // The return goes on whatever the answer: a window whose work is kept stays beside the page.
    FWindow.ChildWindows().ReleaseUnsavedWork(QuestionWaitMs);
    ReloadTemplatePages();
}
