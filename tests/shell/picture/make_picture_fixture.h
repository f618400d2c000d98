#pragma once

#include "care/dialogs/modal_runner.h"
#include "platform/clipboard/clipboard.h"
#include "plot/control/plot_unit_startup.h"
#include "shell/picture/make_pict.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/dialog_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

// The picture dialog, shown, over a plot of two series, with recorded dialogs and a clipboard
// in memory; files go to a folder of the test's own.
class MakePictureTest : public DialogTest
{
protected:
    void SetUp() override
    {
        InitializePlotUnit();
        ResetAxisDefaults();
        InitDefaultSerieColors();
        Dialogs = &InstallRecordingDialogServices();
        auto clipboard = std::make_unique<TMemoryClipboard>();
        // The plain pointer is taken before the unique_ptr is moved away in the next line, and is
        // for use only until TearDown replaces the clipboard.
        Clipboard = clipboard.get();
        SetClipboard(std::move(clipboard));
        Plot = std::make_unique<TQyvObjectPlot>();
        Plot->resize(400, 300);
        Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Glucose"), 2, 9));
        Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("Lactate"), 8, 1));
        Plot->ArrangeAllAxis();
        Dialog = std::make_unique<TfrmMakePicture>();
        Dialog->SetThePlotToCopy(Plot.get());
        Show(*Dialog);
    }
    void TearDown() override
    {
        // The dialog was given a plain pointer to the plot, so it must go before the plot does.
        Dialog.reset();
        Plot.reset();
        SetModalRunner(nullptr);
        SetClipboard(nullptr);
        SetDialogServices(nullptr);
        ResetAxisDefaults();
    }

    template <typename T>
    T *Control(const char *Name) const
    {
        T *control = Dialog->findChild<T *>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    QLineEdit *WidthEdit() const { return Control<QLineEdit>("editWidth"); }
    QLineEdit *HeightEdit() const { return Control<QLineEdit>("editHeight"); }
    QCheckBox *ClipboardBox() const { return Control<QCheckBox>("cboxClipBoard"); }
    QCheckBox *SaveBox() const { return Control<QCheckBox>("cboxSaveToFile"); }

    // The type chosen as the user chooses it, with the boxes and the save dialog's answer set.
    void Choose(TPictureType Type, bool ToClipboard, bool ToFile, const QString &Answer = QString())
    {
        // The enum value serves as the list index, so the entries of the box must stand in the
        // order of TPictureType.
        Control<QComboBox>("cboxImageType")->setCurrentIndex(Type);
        ClipboardBox()->setChecked(ToClipboard);
        SaveBox()->setChecked(ToFile);
        // Only a null string, the default, keeps the earlier answer; an empty but non-null one
        // replaces it.
        if (!Answer.isNull())
            Dialogs->FileAnswer = Answer;
    }
    QString InFolder(const QString &Name) const { return Folder.filePath(Name); }
    QStringList FilesInFolder() const
    {
        return QDir(Folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // A dialog still open and a cancelled one both give false.
    bool Closed() const { return Dialog->result() == QDialog::Accepted; }

    QTemporaryDir Folder;
    TRecordingDialogServices *Dialogs = nullptr;
    TMemoryClipboard *Clipboard = nullptr;
    std::unique_ptr<TQyvObjectPlot> Plot;
    std::unique_ptr<TfrmMakePicture> Dialog;
};
