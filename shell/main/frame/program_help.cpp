#include "shell/main/frame/program_help.h"

#include "platform/base/ui_services.h"
#include "platform/shell/open_document.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr const char *HelpContextProperty = "HelpContext";

// The help file's sections carry their context number as their anchor.
bool HelpFileHasSection(const QString &HelpFile, int32_t Context)
{
    QFile file(HelpFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll().contains("id=\"" + QByteArray::number(Context) + '"');
}

bool IsHelpKey(const QEvent &Event)
{
    if (Event.type() != QEvent::KeyPress && Event.type() != QEvent::ShortcutOverride)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(Event);
    return key.key() == Qt::Key_F1 && key.modifiers() == Qt::NoModifier;
}

class THelpKey : public QObject
{
public:
    explicit THelpKey(TfrmMain &Main) : QObject(&Main), FMain(Main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (!IsHelpKey(*Event) || !Watched->isWidgetType())
            return QObject::eventFilter(Watched, Event);
        // Taken before any shortcut of that key, so that the context decides, not the menu.
        Event->accept();
        if (Event->type() == QEvent::KeyPress) {
            const QWidget *at = QApplication::focusWidget();
            ShowHelpFile(FMain.Frame().HelpFile(), HelpContextOf(at ? at : QApplication::activeWindow()));
        }
        return true;
    }

private:
    TfrmMain &FMain;
};

} // namespace

int32_t HelpContextOf(const QWidget *Widget)
{
    for (const QWidget *at = Widget; at; at = at->parentWidget()) {
        if (const int32_t own = at->property(HelpContextProperty).toInt(); own > 0)
            return own;
        if (const auto *main = dynamic_cast<const TfrmMain *>(at))
            return main->Frame().HelpContext();
        // A dialog has help of its own or none; it does not borrow its owner's.
        if (at->isWindow())
            break;
    }
    return 0;
}

void ShowHelpFile(const QString &HelpFile, int32_t Context)
{
    const QString cannotOpen = QCoreApplication::translate("TfrmMain", "The help file %1 could not be opened.")
                                   .arg(QDir::toNativeSeparators(HelpFile));
    if (!QFile::exists(HelpFile)) {
        UIServices().ShowMessage(cannotOpen, mtError);
        return;
    }
    const QString fragment =
        Context > 0 && HelpFileHasSection(HelpFile, Context) ? QString::number(Context) : QString();
    // The help is a web page: the desktop's web browser shows it, and says nothing when it cannot.
    ShellOpenUrl(HelpPageUrl(HelpFile, fragment), [cannotOpen](TOpenFailure Failure) {
        const QString browser =
            QCoreApplication::translate("TfrmMain", "a web browser (such as firefox-esr or chromium)");
        UIServices().ShowMessage(cannotOpen + u'\n' + OpenFailureReason(Failure, browser), mtError);
    });
}

void InstallHelpKey(TfrmMain &Main) { new THelpKey(Main); }
