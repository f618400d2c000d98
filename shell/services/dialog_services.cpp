/*
 * Keeps one process-wide dialog service and implements it with Qt's standard dialogs. Callers
 * reach it through DialogServices(), which makes the Qt version on first use if nothing is
 * installed. The Qt dialogs take their parent from DialogParent() as they open, and the dialogs
 * for file names share FMemory, which supplies the start and the filter and is updated only after
 * a choice.
 */
#include "shell/services/dialog_services.h"

#include "core/controls/color_box.h"
#include "core/controls/form_layout.h"
#include "platform/print/printer.h"
#include "shell/services/dialog_parent.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// A static inside the function is built at the first call, so the holder exists however early it
// is asked for.
std::unique_ptr<IDialogServices> &Installed()
{
    static std::unique_ptr<IDialogServices> services;
    return services;
}

// Qt's file and folder dialogs report a cancel as an empty name; this makes it nullopt.
std::optional<QString> Chosen(const QString &Name)
{
    if (Name.isEmpty())
        return std::nullopt;
    return Name;
}

// A bare name takes the extension of the chosen filter's first pattern ("*.vrl": ".vrl"), as the
// person expects who typed a name with that type chosen.
QString WithFilterExtension(const QString &Name, const QString &Filter)
{
    // A name with a suffix stays as typed, even if the suffix differs from the filter's:
    // "notes.txt" under "*.vrl" is kept.
    if (Name.isEmpty() || !QFileInfo(Name).suffix().isEmpty())
        return Name;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch first = pattern.match(Filter);
    // A filter with only "*.*" does not match, as \w+ needs a letter, digit or underscore, so the
    // name stays bare. "*.PNG *.jpg" gives ".png".
    return first.hasMatch() ? Name + QLatin1Char('.') + first.captured(1).toLower() : Name;
}

} // namespace

// The service installed before is destroyed here, so a reference got earlier from DialogServices()
// must not be used afterwards.
void SetDialogServices(std::unique_ptr<IDialogServices> Services) { Installed() = std::move(Services); }

IDialogServices &DialogServices()
{
    if (!Installed())
        Installed() = std::make_unique<TQtDialogServices>();
    return *Installed();
}

void InstallColorBoxChoice()
{
    // The lambda looks the service up at each call, so a service installed later is used too.
    SetColorBoxChoice([](TColor Initial) { return DialogServices().Color(Initial); });
}

std::optional<QString> TQtDialogServices::InputBox(const QString &Caption, const QString &Prompt,
                                                   const QString &Default)
{
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(Caption);
    dialog.setLabelText(Prompt);
    dialog.setTextValue(Default);
    // Sized to its box alone, the window system cut its title ("New T…"). The dialog's layout
    // decides its smallest width, so the prompt takes the title's width.
    if (auto *prompt = dialog.findChild<QLabel *>())
        prompt->setMinimumWidth(WholeTitleWidth(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty box returns an empty string, which differs from the nullopt of a cancel;
    // so Chosen is not used here.
    return dialog.textValue();
}

std::optional<QString> TQtDialogServices::OpenFileName(const QString &Caption, const QString &Folder,
                                                       const QString &Filter)
{
    // Goes in as the filter to offer first and comes back as the one left chosen, which is then
    // remembered.
    QString selected = FMemory.FilterOf(Caption, Filter);
    const QString name =
        QFileDialog::getOpenFileName(DialogParent(), Caption, FMemory.StartOf(Caption, Folder), Filter, &selected);
    if (!name.isEmpty())
        FMemory.Remember(Caption, name, selected);
    return Chosen(name);
}

std::optional<QString> TQtDialogServices::SaveFileName(const QString &Caption, const QString &Folder,
                                                       const QString &Filter, const QString &FileName)
{
    // A start with a file name in it selects that name in the dialog.
    const QString start = FileName.isEmpty() ? Folder : QDir(Folder).filePath(FileName);
    QString selected = FMemory.FilterOf(Caption, Filter);
    // The program asks before it overwrites a file, in its own words.
    const QString name =
        WithFilterExtension(QFileDialog::getSaveFileName(DialogParent(), Caption, FMemory.StartOf(Caption, start),
                                                         Filter, &selected, QFileDialog::DontConfirmOverwrite),
                            selected);
    if (!name.isEmpty())
        FMemory.Remember(Caption, name, selected);
    return Chosen(name);
}

std::optional<TSaveFileChoice> TQtDialogServices::SaveFileNameAndFilter(const QString &Caption, const QString &Folder,
                                                                        const QString &Filter, const QString &FileName,
                                                                        int FilterIndex)
{
    const QStringList filters = Filter.split(QStringLiteral(";;"));
    // FilterIndex counts from 1. The caller's filter is offered here and not the remembered one,
    // and value() gives an empty string for an index outside the list.
    QString selected = filters.value(FilterIndex - 1);
    const QString start = FileName.isEmpty() ? Folder : QDir(Folder).filePath(FileName);
    const QString name =
        WithFilterExtension(QFileDialog::getSaveFileName(DialogParent(), Caption, FMemory.StartOf(Caption, start),
                                                         Filter, &selected, QFileDialog::DontConfirmOverwrite),
                            selected);
    if (name.isEmpty())
        return std::nullopt;
    FMemory.Remember(Caption, name, selected);
    // Back to counting from 1: the second filter has index 1 and gives 2. A filter not found in
    // the list gives 0.
    return TSaveFileChoice{name, static_cast<int>(filters.indexOf(selected)) + 1};
}

std::optional<QString> TQtDialogServices::Folder(const QString &Caption, const QString &Start)
{
    // The folder dialog starts where the caller says and neither reads nor updates the memory.
    return Chosen(QFileDialog::getExistingDirectory(DialogParent(), Caption, Start));
}

std::optional<TColor> TQtDialogServices::Color(TColor Initial)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(Initial), DialogParent());
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

std::optional<QFont> TQtDialogServices::Font(const QFont &Initial)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, Initial, DialogParent());
    // On a cancel getFont still returns a font, the initial one, so only ok tells the two cases
    // apart.
    if (!ok)
        return std::nullopt;
    return chosen;
}

bool TQtDialogServices::Printer(QPrinter &Printer)
{
    // The dialog works on the caller's printer itself, so accepted settings are found there
    // afterwards.
    QPrintDialog dialog(&Printer, DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool ChoosePrinter()
{
    auto *qtPrinter = dynamic_cast<TQtPrinter *>(&Printer());
    // Declared outside the if because the printer must live until the dialog has closed; it is
    // dropped on return, with whatever was set on it.
    std::unique_ptr<QPrinter> scratch;
    if (!qtPrinter)
        scratch = std::make_unique<QPrinter>();
    return DialogServices().Printer(qtPrinter ? qtPrinter->GetQPrinter() : *scratch);
}
