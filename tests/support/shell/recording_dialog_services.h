#pragma once

#include "shell/services/dialog_services.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// Stands in for the standard dialogs: records what each was asked and gives the answers set
// beforehand (by default every dialog is cancelled).
class TRecordingDialogServices : public IDialogServices
{
public:
    std::optional<QString> InputBox(const QString &Caption, const QString &Prompt, const QString &Default) override
    {
        InputBoxes << Caption + QStringLiteral("|") + Prompt;
        InputDefaults << Default;
        return InputAnswer;
    }
    std::optional<QString> OpenFileName(const QString &Caption, const QString &, const QString &) override
    {
        FileDialogs << Caption;
        return FileAnswer;
    }
    std::optional<QString> SaveFileName(const QString &Caption, const QString &, const QString &Filter,
                                        const QString &FileName = QString()) override
    {
        FileDialogs << Caption;
        FileFilters << Filter;
        SuggestedFileNames << FileName;
        return FileAnswer;
    }
    std::optional<TSaveFileChoice> SaveFileNameAndFilter(const QString &Caption, const QString &Folder,
                                                         const QString &Filter, const QString &FileName,
                                                         int FilterIndex) override
    {
        StartFilterIndexes.push_back(FilterIndex);
        const std::optional<QString> name = SaveFileName(Caption, Folder, Filter, FileName);
        if (!name)
            return std::nullopt;
        return TSaveFileChoice{*name, FilterIndexAnswer};
    }
    std::optional<QString> Folder(const QString &Caption, const QString &) override
    {
        FileDialogs << Caption;
        return FileAnswer;
    }
    std::optional<TColor> Color(TColor Initial) override
    {
        Colors.push_back(Initial);
        return ColorAnswer;
    }
    std::optional<QFont> Font(const QFont &Initial) override
    {
        Fonts.push_back(Initial);
        return FontAnswer;
    }
    bool Printer(QPrinter &) override
    {
        ++PrinterDialogs;
        return PrinterAnswer;
    }

    // "Caption|Prompt" of each input box, and the text it offered.
    QStringList InputBoxes;
    QStringList InputDefaults;
    // The captions of the file and folder dialogs.
    QStringList FileDialogs;
    // The filters of the save dialogs.
    QStringList FileFilters;
    // The file names the save dialogs offered.
    QStringList SuggestedFileNames;
    // The filter each save dialog with a choice of filters started at.
    std::vector<int> StartFilterIndexes;
    // The colour each colour dialog started at.
    std::vector<TColor> Colors;
    // The font each font dialog started at.
    std::vector<QFont> Fonts;
    int PrinterDialogs = 0;

    std::optional<QString> InputAnswer;
    std::optional<QString> FileAnswer;
    int FilterIndexAnswer = 1;
    std::optional<TColor> ColorAnswer;
    std::optional<QFont> FontAnswer;
    bool PrinterAnswer = false;
};

// Makes a recorder the program's dialogs; the test sets its answers and reads what was asked.
inline TRecordingDialogServices &InstallRecordingDialogServices()
{
    auto owned = std::make_unique<TRecordingDialogServices>();
    TRecordingDialogServices &recorder = *owned;
    SetDialogServices(std::move(owned));
    return recorder;
}
