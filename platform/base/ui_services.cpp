/*
 * Hands callers one process-wide implementation, or a logging fallback while none is installed.
 * Fallback and recorder share DefaultAnswer, so a question without a queued answer gets the same
 * reply from both. A reference from UIServices holds only until SetUIServices replaces the object
 * behind it.
 */
#include "platform/base/ui_services.h"

#include <QDebug>

namespace {

class LogUIServices : public IUIServices
{
public:
    void ShowMessage(const QString &text, TMsgDlgType) override { qWarning().noquote() << text; }
    TModalResult Ask(const QString &text, TMsgDlgType, TMsgDlgButtons buttons) override
    {
        qWarning().noquote() << text;
        return DefaultAnswer(buttons);
    }
    void BeginHourglass() override {}
    void EndHourglass() override {}
    void Beep() override {}
};

std::unique_ptr<IUIServices> &Installed()
{
    static std::unique_ptr<IUIServices> services;
    return services;
}

} // namespace

// Tests No, then Cancel: Yes, No and Cancel together are 1 + 2 + 8 = 11, bit 1 is set, so mrNo. A
// set with neither, even mbYes alone, gives mrOk.
TModalResult DefaultAnswer(TMsgDlgButtons buttons)
{
    if (buttons & (1u << mbNo))
        return mrNo;
    if (buttons & (1u << mbCancel))
        return mrCancel;
    return mrOk;
}

void SetUIServices(std::unique_ptr<IUIServices> services) { Installed() = std::move(services); }

IUIServices &UIServices()
{
    static LogUIServices fallback;
    auto &installed = Installed();
    return installed ? *installed : fallback;
}

void RecordingUIServices::ShowMessage(const QString &text, TMsgDlgType type) { Entries.append({text, type, 0}); }

TModalResult RecordingUIServices::Ask(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    Entries.append({text, type, buttons});
    if (!FAnswers.isEmpty())
        return FAnswers.takeFirst();
    return DefaultAnswer(buttons);
}

QStringList RecordingUIServices::Texts() const
{
    QStringList texts;
    for (const Entry &e : Entries)
        texts.append(e.Text);
    return texts;
}
