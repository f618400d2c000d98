// The idle return: after the template's idle time the revert window counts down, and its OK
// brings the template's default page back.

#include "shell/main/template_pages/template_pages_part.h"

#include "platform/base/modal_gate.h"
#include "shell/app/guarded_call.h"
#include "shell/history/jux_idle_warning.h"
#include "shell/main/main_form.h"

#include <memory>

void TTemplatePagesPart::IdleDetector1IdleTimeout(int QuestionWaitMs)
{
    // The program's own question never comes over a dialog the person has open.
    if (ModalGate::WaitForModalDialogs(
            &FWindow,
            [this, QuestionWaitMs] {
                RunGuarded([this, QuestionWaitMs] { IdleDetector1IdleTimeout(QuestionWaitMs); });
            },
            QStringLiteral("IdleReturn")))
        return;
    const auto warning = std::make_unique<TfrmJuxIdleWarning>(&FWindow);
    if (warning->exec() != QDialog::Accepted || TemplateSettingsDialog())
        return;
    // The return goes on whatever the answer: a window whose work is kept stays beside the page.
    FWindow.ChildWindows().ReleaseUnsavedWork(QuestionWaitMs);
    ReloadTemplatePages();
}
