#pragma once

#include "platform/base/ui_services.h"

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQyvRelativeTimeEdit;
class TTemplateController;
class TfrmMain;

// "Jux Templates Settings": the template files of the template folder (new, delete, choose), the
// tabs of the current template (add, remove, rename, reorder, the windows' captions) and the
// return to the template after idle time. Non-modal and on top; at most one, which the main
// window knows while it exists. It can shrink to the main window's templates tool bar.
class TfrmJuxTemplateSettings : public QDialog
{
public:
    explicit TfrmJuxTemplateSettings(TfrmMain &Main);
    TfrmJuxTemplateSettings(const TfrmJuxTemplateSettings &) = delete;
    TfrmJuxTemplateSettings &operator=(const TfrmJuxTemplateSettings &) = delete;

    static constexpr int HelpContext = 1069;

    // Whether the template in memory may differ from its file.
    bool HasChanged = false;

    void FormShow();
    void FormDeactivate() { HasChanged = true; }
    // Whether the save question let the dialog close.
    bool FormCloseQuery();
    // The file read again, its name stored for the next start, the tool bar hidden.
    void FormClose();

    void actionNewTemplateExecute();
    void actionDeleteTemplateExecute();
    void cboxFilesChange();
    void actionAddTabExecute();
    void actionRemoveTabExecute();
    void actionRenameTabExecute();
    void treeviewTemplateEdited(QTreeWidgetItem &Node);
    void actionMoveTabUpExecute() { MoveSelectedTab(-1); }
    void actionMoveTabDownExecute() { MoveSelectedTab(1); }
    void cboxAutoBackToDefaultClick();
    void reltimeTimeoutChange();
    void cboxAutoDisplayedTabChange();
    void actionMoreLessExecute();
    void actionCloseExecute();

    // "Save changes to …?" while HasChanged, unless the template is an empty one whose file does
    // not exist yet: false when the user cancelled or the template could not be written.
    bool AskSaveChanges();
    // The question alone (mrNone when there is nothing to ask), and what its answer does: false
    // when the changes are kept and the step must stop.
    TModalResult AskAboutChanges() const;
    bool TakeAnswer(TModalResult Answer);
    // The automation controls and the tree from the controller.
    void RefreshDialog();
    void RefreshTree();
    // The template folder's ".jux" files, the controller's selected.
    void FillFileList();

    QComboBox *cboxFiles = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QTreeWidget *treeviewTemplate = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QGroupBox *groupAutomation = nullptr;
    QCheckBox *cboxAutoBackToDefault = nullptr;
    TQyvRelativeTimeEdit *reltimeTimeout = nullptr;
    QComboBox *cboxAutoDisplayedTab = nullptr;
    QPushButton *btnMoreLess = nullptr;
    QPushButton *Button1 = nullptr;

    QAction *actionNewTemplate = nullptr;
    QAction *actionDeleteTemplate = nullptr;
    QAction *actionMoveTabUp = nullptr;
    QAction *actionMoveTabDown = nullptr;
    QAction *actionAddTab = nullptr;
    QAction *actionRemoveTab = nullptr;
    QAction *actionRenameTab = nullptr;
    QAction *actionMoreLess = nullptr;
    QAction *actionClose = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void BuildControls();
    void BuildActions();
    // The template into its file; a failure is said.
    bool WriteTemplate();
    // The page of the selected tab node (a graph node's page), -1 without a selection.
    int32_t SelectedPage() const;
    // The selected tab becomes the active page, the windows of the page left saved first.
    void ActivateSelectedTab();
    void MoveSelectedTab(int32_t Step);
    // Reads the file of that name in the template folder (the list's way of loading).
    void LoadTemplateFile(const QString &Name);
    void UpdateActions();
    // The templates tool bar's buttons run Add Tab, Remove Tab and More/Less.
    void BindTemplatesToolBar();
    void PostTemplateChanged();

    TfrmMain &FMain;
    TTemplateController &FController;
    // Above 0 while the controls are filled: their change events are not the user's.
    int FFilling = 0;
};
