#pragma once

#include "platform/base/ui_services.h"

class QMessageBox;
class QString;

// The UI services of the running program: message boxes over QMessageBox with the buttons the
// callers name, the wait cursor as the hourglass and the system beep.
class TMessageBoxUIServices : public IUIServices
{
public:
    void ShowMessage(const QString &text, TMsgDlgType type) override;
    TModalResult Ask(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void BeginHourglass() override;
    void EndHourglass() override;
    void Beep() override;
};

// The box's text: plain, or a table when the text lines its columns up with tabs.
void SetMessageText(QMessageBox &Box, const QString &Text);
