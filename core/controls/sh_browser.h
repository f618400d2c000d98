#pragma once

#include "platform/base/tset.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

enum TBrowseInfoFlags : uint8_t {
    bfFileSysDirsOnly,
    bfDontGoBelowDomain,
    bfStatusText,
    bfFileSysAncestors,
    bfBrowseForComputer,
    bfBrowseForPrinter
};
using TBrowseInfoFlagSet = TSet<TBrowseInfoFlags>;

enum TSHFolders : uint8_t {
    foDesktop,
    foDesktopExpanded,
    foPrograms,
    foControlPanel,
    foPrinters,
    foPersonal,
    foFavorites,
    foStartup,
    foRecent,
    foSendto,
    foRecycleBin,
    foStartMenu,
    foDesktopDirectory,
    foMyComputer,
    foNetwork,
    foNetworkNeighborhood,
    foFonts,
    foTemplates
};

// The folder where the tree of RootFolder starts: the standard location where Linux has one, the
// file-system root for the whole namespace, the home folder for the rest.
QString RootFolderPath(TSHFolders folder);

using TBrowserInitializedEvent = std::function<void(QObject *Sender, QDialog *DialogHandle)>;
using TSelectionChangedEvent = std::function<void(QObject *Sender, QDialog *DialogHandle, const QString &Directory)>;

// A dialog for picking a folder: a folder tree with a title, the initial Directory selected, a
// status line with the current path, and OK only for a real folder.
class TSHBrowser : public QObject
{
public:
    explicit TSHBrowser(QObject *parent = nullptr);

    const QString &GetDirectory() const { return FDirectory; }
    void SetDirectory(const QString &value) { FDirectory = value; }
    const QString &GetDisplayName() const { return FDisplayName; }
    TBrowseInfoFlagSet GetFlags() const { return FFlags; }
    void SetFlags(TBrowseInfoFlagSet value) { FFlags = value; }
    int GetImageIndex() const { return FImageIndex; }
    QWidget *GetParentHandle() const { return FParentHandle; }
    void SetParentHandle(QWidget *value) { FParentHandle = value; }
    TSHFolders GetRootFolder() const { return FRootFolder; }
    void SetRootFolder(TSHFolders value) { FRootFolder = value; }
    const QString &GetSelectedDirectory() const { return FSelectedDirectory; }
    // Selects the folder in the open dialog too.
    void SetSelectedDirectory(const QString &value);
    bool GetShowPathInStatusArea() const { return FShowPathInStatusArea; }
    void SetShowPathInStatusArea(bool value) { FShowPathInStatusArea = value; }
    const QString &GetTitle() const { return FTitle; }
    void SetTitle(const QString &value) { FTitle = value; }
    // The dialog while it is shown.
    QDialog *GetDialogHandle() const { return FDialogHandle; }

    // True when a folder was confirmed; Directory is then that folder.
    bool Execute();

    static void EnableOK(QDialog *Hwnd, bool Value);
    static void SetSelectionPath(QDialog *Hwnd, const QString &Path);
    static void SetStatusText(QDialog *Hwnd, const QString &StatusText);

    TBrowserInitializedEvent OnInitialized;
    TSelectionChangedEvent OnSelectionChanged;

private:
    friend class TSHBrowserDialog;
    void DialogInitialized(QDialog *dialog);
    void SelectionChanged(QDialog *dialog, const QString &path);
    QWidget *OwnerWindow() const;

    QString FDirectory;
    QString FDisplayName;
    TBrowseInfoFlagSet FFlags{bfFileSysDirsOnly, bfStatusText};
    int FImageIndex = 0;
    QWidget *FParentHandle = nullptr;
    TSHFolders FRootFolder = foDesktopExpanded;
    QString FSelectedDirectory;
    bool FShowPathInStatusArea = false;
    QString FTitle;
    QDialog *FDialogHandle = nullptr;
};
