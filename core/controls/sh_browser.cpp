/*
 * Runs a modal folder picker in which the dialog owns the widgets and TSHBrowser makes the
 * decisions. Execute builds the dialog on the stack; its first show calls DialogInitialized, which
 * places it and selects the initial folder. From then on a move in the tree goes to
 * SelectionChanged, which records the folder, updates the status line and OK button and calls the
 * listener. FSelectedDirectory follows the tree, while FDirectory changes only after a confirmed
 * choice.
 */
#include "core/controls/sh_browser.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Qt returns an empty path when it cannot determine the location; the home folder then gives the
// tree a usable root.
QString StandardPath(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QDir::homePath() : path;
}

} // namespace

QString RootFolderPath(TSHFolders folder)
{
    switch (folder) {
    case foDesktop:
    case foDesktopDirectory:
        return StandardPath(QStandardPaths::DesktopLocation);
    case foDesktopExpanded:
    case foMyComputer:
        return QDir::rootPath();
    case foPrograms:
    case foStartMenu:
        return StandardPath(QStandardPaths::ApplicationsLocation);
    case foPersonal:
        return StandardPath(QStandardPaths::DocumentsLocation);
    case foFonts:
        return StandardPath(QStandardPaths::FontsLocation);
    default:
        return QDir::homePath();
    }
}

// The dialog itself, built in code; it reports to its component.
class TSHBrowserDialog : public QDialog
{
public:
    // Title, flags and root folder are read once here, so changing them on the browser does not
    // alter a dialog already open. The browser is held by reference and must outlive the dialog.
    TSHBrowserDialog(TSHBrowser &browser, QWidget *owner)
        : QDialog(owner), FBrowser(browser), FTitle(new QLabel(this)), FTree(new QTreeView(this)),
          FStatus(new QLabel(this)),
          FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    {
        setObjectName(QStringLiteral("SHBrowserDialog"));
        setWindowTitle(tr("Browse for Folder"));
        resize(340, 420);
        FTitle->setText(browser.GetTitle());
        FTitle->setWordWrap(true);
        FTitle->setVisible(!browser.GetTitle().isEmpty());
        FStatus->setObjectName(QStringLiteral("StatusText"));
        FStatus->setVisible(browser.GetFlags().Contains(bfStatusText));

        QDir::Filters filters = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
        // Files are then listed as well, but SelectionChanged still turns OK off when one of them
        // is selected.
        if (!browser.GetFlags().Contains(bfFileSysDirsOnly))
            filters |= QDir::Files;
        FModel.setFilter(filters);
        const QString root = RootFolderPath(browser.GetRootFolder());
        // The model has to be set before the root index, which belongs to it, and before
        // selectionModel() is used below, because setModel installs a new selection model.
        FTree->setModel(&FModel);
        FTree->setRootIndex(FModel.setRootPath(root));
        // Column 0 holds the name and stays; size, type and date are hidden.
        for (int column = 1; column < FModel.columnCount(); ++column)
            FTree->hideColumn(column);
        FTree->header()->hide();
        connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) { FBrowser.SelectionChanged(this, FModel.filePath(current)); });
        // The model reads folders in the background: once one is read, the selection may have moved.
        const auto keepSelectionInView = [this] {
            FTree->scrollTo(FTree->currentIndex(), QAbstractItemView::PositionAtCenter);
        };
        connect(&FModel, &QFileSystemModel::directoryLoaded, this, keepSelectionInView);
        connect(&FModel, &QAbstractItemModel::layoutChanged, this, keepSelectionInView);
        connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(FTitle);
        layout->addWidget(FTree, 1);
        layout->addWidget(FStatus);
        layout->addWidget(FButtons);
        // Nothing is selected yet; SelectionChanged turns OK on once a folder is.
        EnableOK(false);
    }

    void EnableOK(bool value) { FButtons->button(QDialogButtonBox::Ok)->setEnabled(value); }
    void SetStatusText(const QString &text) { FStatus->setText(text); }
    // Three quarters of the dialog's inner width, so 340 pixels leave 255 for the path.
    int StatusWidth() const { return contentsRect().width() * 3 / 4; }
    QFontMetrics StatusMetrics() const { return FStatus->fontMetrics(); }

    void SelectPath(const QString &path)
    {
        const QModelIndex index = FModel.index(path);
        // A path the model cannot find leaves the present selection alone.
        if (!index.isValid())
            return;
        FTree->setCurrentIndex(index);
        FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // A dialog can be shown more than once; the flag keeps a later show from moving it and
        // resetting the selection.
        if (!FInitialized) {
            FInitialized = true;
            FBrowser.DialogInitialized(this);
        }
    }

private:
    TSHBrowser &FBrowser;
    QFileSystemModel FModel;
    QLabel *FTitle;
    QTreeView *FTree;
    QLabel *FStatus;
    QDialogButtonBox *FButtons;
    bool FInitialized = false;
};

TSHBrowser::TSHBrowser(QObject *parent) : QObject(parent) {}

// An explicitly set handle wins, then the window of a widget parent, then the active window, which
// may be null.
QWidget *TSHBrowser::OwnerWindow() const
{
    if (FParentHandle)
        return FParentHandle;
    if (auto *ownerWidget = qobject_cast<QWidget *>(parent()))
        return ownerWidget->window();
    return QApplication::activeWindow();
}

bool TSHBrowser::Execute()
{
    TSHBrowserDialog dialog(*this, OwnerWindow());
    const bool confirmed = dialog.exec() == QDialog::Accepted && !FSelectedDirectory.isEmpty();
    // The dialog is destroyed when this function returns, so the handle must not stay behind for
    // SetSelectedDirectory to use.
    FDialogHandle = nullptr;
    if (!confirmed)
        return false;
    FDirectory = FSelectedDirectory;
    // The last part of the path: "/home/docs" gives "docs", while the root "/" gives an empty
    // name.
    FDisplayName = QFileInfo(FDirectory).fileName();
    FImageIndex = 0;
    return true;
}

void TSHBrowser::DialogInitialized(QDialog *dialog)
{
    // Set before anything else, so that listeners called from here on already find the open dialog
    // through the browser.
    FDialogHandle = dialog;
    // Centred over the window in front, its top a quarter of that window's height down.
    const QWidget *front = QApplication::activeWindow();
    // Once shown, the dialog may itself be the active window, and it cannot be centred over
    // itself.
    if (!front || front == dialog)
        front = dialog->parentWidget();
    if (front) {
        const QRect frame = front->frameGeometry();
        // For a window 1000 by 800 at (100, 50) and a dialog 340 wide, x is 100 + 660 / 2 = 430
        // and y is 50 + 200 = 250.
        dialog->move(frame.left() + (frame.width() - dialog->frameGeometry().width()) / 2,
                     frame.top() + frame.height() / 4);
    }
    // Selecting runs SelectionChanged through the tree, so its listener can be called before
    // OnInitialized. A folder that no longer exists is passed over.
    if (!FDirectory.isEmpty() && QFileInfo(FDirectory).isDir())
        SetSelectionPath(dialog, FDirectory);
    if (OnInitialized)
        OnInitialized(this, dialog);
}

void TSHBrowser::SelectionChanged(QDialog *dialog, const QString &path)
{
    const bool isFolder = !path.isEmpty() && QFileInfo(path).isDir();
    // A file or an empty path clears the stored folder, which also makes Execute return false.
    FSelectedDirectory = isFolder ? QDir::toNativeSeparators(path) : QString();
    if (FShowPathInStatusArea) {
        auto *own = static_cast<TSHBrowserDialog *>(dialog);
        // Shortening in the middle keeps both the start of the path and the folder's own name
        // readable.
        SetStatusText(dialog, own->StatusMetrics().elidedText(path, Qt::ElideMiddle, own->StatusWidth()));
    }
    EnableOK(dialog, isFolder);
    if (OnSelectionChanged)
        OnSelectionChanged(this, dialog, FSelectedDirectory);
}

void TSHBrowser::SetSelectedDirectory(const QString &value)
{
    if (value == FSelectedDirectory)
        return;
    // Moving the tree's selection calls SelectionChanged, which writes FSelectedDirectory itself;
    // the assignment below comes last so that the caller's own spelling stands.
    if (FDialogHandle)
        SetSelectionPath(FDialogHandle, value);
    FSelectedDirectory = value;
}

// The cast is unchecked here and in the two functions below, so pass only a dialog handed out by a
// TSHBrowser.
void TSHBrowser::EnableOK(QDialog *Hwnd, bool Value) { static_cast<TSHBrowserDialog *>(Hwnd)->EnableOK(Value); }

void TSHBrowser::SetSelectionPath(QDialog *Hwnd, const QString &Path)
{
    static_cast<TSHBrowserDialog *>(Hwnd)->SelectPath(Path);
}

void TSHBrowser::SetStatusText(QDialog *Hwnd, const QString &StatusText)
{
    static_cast<TSHBrowserDialog *>(Hwnd)->SetStatusText(StatusText);
}
