#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the "Paths" page shows and answers: where the data browser and the patient branches look.
struct TPathsChoices
{
    QStringList StartPaths;
    bool Internet = false;
    bool Database = false;
    bool Online = false;
    bool Archive = false;
    QString DatabasePath;
    QString ArchivePath;
    QString TemplatePath;
};

// The options' "Paths" page: one start folder per data-browser branch, the web-page branch, the
// patient database, online and archive branches with their folders, and the template folder.
class TOptionsPathsPage : public QWidget
{
public:
    explicit TOptionsPathsPage(QWidget *Parent = nullptr);

    void Show(const TPathsChoices &Choices);
    // The patient branches' switches, folders and their captions.
    std::vector<QWidget *> PatientSupportFields() const { return FPatientSupportFields; }
    TPathsChoices Choices() const;

    // Folder dialogs; each opens at its start folder.
    void actionAddPathExecute();
    void actionEditPathExecute();
    void actionRemovePathExecute();
    void btnBrowseDatabaseClick();
    void btnBrowseArchiveClick();
    void btnBrowseTemplateClick();

    QGroupBox *gboxStartPaths = nullptr;
    QListWidget *lboxStartPaths = nullptr;
    QAction *actionAddPath = nullptr;
    QAction *actionEditPath = nullptr;
    QAction *actionRemovePath = nullptr;
    QCheckBox *cboxInternet = nullptr;
    QCheckBox *cboxDatabase = nullptr;
    QCheckBox *cboxOnline = nullptr;
    QCheckBox *cboxArchive = nullptr;
    QLineEdit *editDatabasePath = nullptr;
    QPushButton *btnBrowseDatabase = nullptr;
    QLineEdit *editArchivePath = nullptr;
    QPushButton *btnBrowseArchive = nullptr;
    QLineEdit *editTemplatePath = nullptr;
    QPushButton *btnBrowseTemplate = nullptr;

private:
    // The edits and their buttons follow the branch switches; the path actions the selection.
    void UpdateStates();
    // The folder dialog's choice into Edit.
    void BrowseInto(QLineEdit &Edit, const QString &Title, const QString &Start);

    std::vector<QWidget *> FPatientSupportFields;
};
