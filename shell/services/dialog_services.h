#pragma once

#include "platform/base/tcolor.h"
#include "shell/services/file_dialog_memory.h"

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// A file name chosen in a save dialog and the filter left chosen (from 1, in the filter's order).
struct TSaveFileChoice
{
    QString FileName;
    int FilterIndex = 1;
};

// The standard dialogs the shell asks the user through: an input box and the file, folder,
// colour, font and printer dialogs. Each answers nothing (nullopt or false) when cancelled. The
// program installs TQtDialogServices; tests install a TRecordingDialogServices.
class IDialogServices
{
public:
    virtual ~IDialogServices() = default;
    virtual std::optional<QString> InputBox(const QString &Caption, const QString &Prompt, const QString &Default) = 0;
    virtual std::optional<QString> OpenFileName(const QString &Caption, const QString &Folder,
                                                const QString &Filter) = 0;
    // Asks nothing about an existing file: the callers ask before they overwrite one. FileName,
    // when given, is offered as the name to save under.
    virtual std::optional<QString> SaveFileName(const QString &Caption, const QString &Folder, const QString &Filter,
                                                const QString &FileName = QString()) = 0;
    // As SaveFileName, starting at the filter FilterIndex, where the filter decides the format.
    virtual std::optional<TSaveFileChoice> SaveFileNameAndFilter(const QString &Caption, const QString &Folder,
                                                                 const QString &Filter, const QString &FileName,
                                                                 int FilterIndex) = 0;
    virtual std::optional<QString> Folder(const QString &Caption, const QString &Start) = 0;
    virtual std::optional<TColor> Color(TColor Initial) = 0;
    virtual std::optional<QFont> Font(const QFont &Initial) = 0;
    virtual bool Printer(QPrinter &Printer) = 0;
};

// The printer dialog over the installed printer (Printer()): it sets up the printer that prints,
// and a printer of another kind on a copy. False when cancelled.
bool ChoosePrinter();

// Installs the process-wide dialogs (nullptr: the Qt dialogs again).
void SetDialogServices(std::unique_ptr<IDialogServices> Services);
IDialogServices &DialogServices();
// Puts the installed colour dialog behind the colour boxes of the controls.
void InstallColorBoxChoice();

// The Qt standard dialogs, over the active window. A file dialog starts in the folder it is
// given when that is a folder of its own, else where it was last used, else in the data folder,
// and offers first the file type last chosen in it.
class TQtDialogServices : public IDialogServices
{
public:
    std::optional<QString> InputBox(const QString &Caption, const QString &Prompt, const QString &Default) override;
    std::optional<QString> OpenFileName(const QString &Caption, const QString &Folder, const QString &Filter) override;
    std::optional<QString> SaveFileName(const QString &Caption, const QString &Folder, const QString &Filter,
                                        const QString &FileName = QString()) override;
    std::optional<TSaveFileChoice> SaveFileNameAndFilter(const QString &Caption, const QString &Folder,
                                                         const QString &Filter, const QString &FileName,
                                                         int FilterIndex) override;
    std::optional<QString> Folder(const QString &Caption, const QString &Start) override;
    std::optional<TColor> Color(TColor Initial) override;
    std::optional<QFont> Font(const QFont &Initial) override;
    bool Printer(QPrinter &Printer) override;

private:
    TFileDialogMemory FMemory;
};
