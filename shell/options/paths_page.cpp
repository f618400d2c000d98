/*
 * Edits the folders where data is looked for: a free list of start folders, switches for the
 * branches and one folder each for database, archive and templates. Show copies a TPathsChoices
 * into the widgets and Choices builds one from them; between the two calls the widgets are the
 * only store. Each path command is one action behind both a button and a context menu entry, and
 * folders come from the shared dialog service. UpdateStates derives what is enabled from the
 * selection and the switches, and runs whenever either changes.
 */
#include "shell/options/paths_page.h"

#include "shell/services/dialog_services.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QAction *NewPathAction(QWidget &Parent, const char *Name, const QString &Caption, const QString &Hint)
{
    auto *action = new QAction(Caption, &Parent);
    action->setObjectName(QString::fromLatin1(Name));
    // The tool tip is later copied to the button made for the action; the status tip serves a
    // status bar.
    action->setToolTip(Hint);
    action->setStatusTip(Hint);
    return action;
}

QCheckBox *NewPathCheckBox(QWidget &Parent, const char *Name, const QString &Caption, const QString &Hint)
{
    auto *box = new QCheckBox(Caption, &Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setToolTip(Hint);
    return box;
}

QLineEdit *NewPathEdit(QWidget &Parent, const char *Name, const QString &Hint)
{
    auto *edit = new QLineEdit(&Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setToolTip(Hint);
    return edit;
}

QPushButton *NewBrowseButton(QWidget &Parent, const char *Name, const QString &Hint)
{
    auto *button = new QPushButton(QCoreApplication::translate("TOptionsPathsPage", "Browse"), &Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    return button;
}

} // namespace

TOptionsPathsPage::TOptionsPathsPage(QWidget *Parent) : QWidget(Parent)
{
    gboxStartPaths = new QGroupBox(tr("Browser Start Paths"), this);
    gboxStartPaths->setObjectName(QStringLiteral("gboxStartPaths"));
    lboxStartPaths = new QListWidget(gboxStartPaths);
    lboxStartPaths->setObjectName(QStringLiteral("lboxStartPaths"));
    lboxStartPaths->setSelectionMode(QAbstractItemView::ExtendedSelection);
    actionAddPath = NewPathAction(*this, "actionAddPath", tr("Add Path"), tr("Add a new path"));
    actionEditPath = NewPathAction(*this, "actionEditPath", tr("Edit Path"), tr("Edit the selected path"));
    actionRemovePath = NewPathAction(*this, "actionRemovePath", tr("Remove Path"), tr("Remove the selected path"));
    lboxStartPaths->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *pathButtons = new QVBoxLayout;
    for (QAction *action : {actionAddPath, actionEditPath, actionRemovePath}) {
        lboxStartPaths->addAction(action);
        auto *button = new QPushButton(action->text(), gboxStartPaths);
        button->setToolTip(action->toolTip());
        // The click goes through the action, so button and menu end in the same handler, and a
        // disabled action ignores it.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // QPushButton does not follow an action by itself. UpdateStates switches only the actions;
        // this carries the state on, and must be connected before the first UpdateStates at the
        // end.
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        pathButtons->addWidget(button);
    }
    pathButtons->addStretch();
    auto *startPaths = new QHBoxLayout(gboxStartPaths);
    startPaths->addWidget(lboxStartPaths, 1);
    startPaths->addLayout(pathButtons);
    connect(actionAddPath, &QAction::triggered, this, [this] { actionAddPathExecute(); });
    connect(actionEditPath, &QAction::triggered, this, [this] { actionEditPathExecute(); });
    connect(actionRemovePath, &QAction::triggered, this, [this] { actionRemovePathExecute(); });
    connect(lboxStartPaths, &QListWidget::itemSelectionChanged, this, [this] { UpdateStates(); });

    cboxInternet = NewPathCheckBox(*this, "cboxInternet", tr("Internet"), QString());
    cboxDatabase = NewPathCheckBox(*this, "cboxDatabase", tr("Database"), tr("Enable the database branch."));
    cboxOnline = NewPathCheckBox(*this, "cboxOnline", tr("Online"), tr("Enable the Online branch."));
    cboxArchive = NewPathCheckBox(*this, "cboxArchive", tr("Archive"), tr("Enable the Archive branch"));
    editDatabasePath = NewPathEdit(*this, "editDatabasePath", tr("Enter the database path"));
    btnBrowseDatabase = NewBrowseButton(*this, "btnBrowseDatabase", tr("Browse for the database path"));
    editArchivePath = NewPathEdit(*this, "editArchivePath", tr("Enter the archive path"));
    btnBrowseArchive = NewBrowseButton(*this, "btnBrowseArchive", tr("Browse for the archive path"));
    editTemplatePath = NewPathEdit(*this, "editTemplatePath", tr("Enter the template path"));
    btnBrowseTemplate = NewBrowseButton(*this, "btnBrowseTemplate", QString());
    // The Internet switch is left out because no field's state depends on it.
    for (QCheckBox *box : {cboxDatabase, cboxOnline, cboxArchive})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateStates(); });
    connect(btnBrowseDatabase, &QPushButton::clicked, this, [this] { btnBrowseDatabaseClick(); });
    connect(btnBrowseArchive, &QPushButton::clicked, this, [this] { btnBrowseArchiveClick(); });
    connect(btnBrowseTemplate, &QPushButton::clicked, this, [this] { btnBrowseTemplateClick(); });

    auto *branches = new QHBoxLayout;
    for (QCheckBox *box : {cboxInternet, cboxDatabase, cboxOnline, cboxArchive})
        branches->addWidget(box);
    branches->addStretch();
    auto *folders = new QGridLayout;
    const struct
    {
        QString Caption;
        QLineEdit *Edit;
        QPushButton *Browse;
    } rows[] = {{tr("Database Path"), editDatabasePath, btnBrowseDatabase},
                {tr("Archive Path"), editArchivePath, btnBrowseArchive},
                {tr("Template path"), editTemplatePath, btnBrowseTemplate}};
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.Caption, this);
        label->setBuddy(r.Edit);
        // The template folder is not a patient field. The captions are local to this loop, so they
        // join FPatientSupportFields here: two rows of three widgets, plus the three switches
        // below, make nine.
        if (r.Edit != editTemplatePath)
            FPatientSupportFields.insert(FPatientSupportFields.end(), {label, r.Edit, r.Browse});
        folders->addWidget(label, row, 0);
        folders->addWidget(r.Edit, row, 1);
        folders->addWidget(r.Browse, row++, 2);
    }
    FPatientSupportFields.insert(FPatientSupportFields.end(), {cboxDatabase, cboxOnline, cboxArchive});
    auto *page = new QVBoxLayout(this);
    page->addWidget(gboxStartPaths, 1);
    page->addLayout(branches);
    page->addLayout(folders);
    // Brings the fresh page in line with its empty selection and unchecked switches: Edit, Remove
    // and the database and archive edits with their buttons start disabled.
    UpdateStates();
}

void TOptionsPathsPage::UpdateStates()
{
    const bool selection = !lboxStartPaths->selectedItems().isEmpty();
    actionEditPath->setEnabled(selection);
    actionRemovePath->setEnabled(selection);
    // A disabled edit shows grey; an enabled one the window colour.
    const bool database = cboxDatabase->isChecked() || cboxOnline->isChecked();
    // Database and Online share this folder, so either switch keeps it editable: Online alone is
    // enough.
    editDatabasePath->setEnabled(database);
    btnBrowseDatabase->setEnabled(database);
    editArchivePath->setEnabled(cboxArchive->isChecked());
    btnBrowseArchive->setEnabled(cboxArchive->isChecked());
}

void TOptionsPathsPage::Show(const TPathsChoices &Choices)
{
    lboxStartPaths->clear();
    lboxStartPaths->addItems(Choices.StartPaths);
    cboxInternet->setChecked(Choices.Internet);
    cboxDatabase->setChecked(Choices.Database);
    cboxOnline->setChecked(Choices.Online);
    cboxArchive->setChecked(Choices.Archive);
    editDatabasePath->setText(Choices.DatabasePath);
    editArchivePath->setText(Choices.ArchivePath);
    editTemplatePath->setText(Choices.TemplatePath);
    // setChecked signals only a real change, so a call that leaves the switches as they were would
    // not refresh the states by itself.
    UpdateStates();
}

// Reads disabled edits as well: a folder stays in the answer after its branch is switched off, and
// is there again when the branch is switched back on.
TPathsChoices TOptionsPathsPage::Choices() const
{
    TPathsChoices choices;
    for (int i = 0; i < lboxStartPaths->count(); ++i)
        choices.StartPaths << lboxStartPaths->item(i)->text();
    choices.Internet = cboxInternet->isChecked();
    choices.Database = cboxDatabase->isChecked();
    choices.Online = cboxOnline->isChecked();
    choices.Archive = cboxArchive->isChecked();
    choices.DatabasePath = editDatabasePath->text();
    choices.ArchivePath = editArchivePath->text();
    choices.TemplatePath = editTemplatePath->text();
    return choices;
}

void TOptionsPathsPage::actionAddPathExecute()
{
    const int count = lboxStartPaths->count();
    // Opens at the last listed folder, so with two entries it starts at the second; an empty list
    // starts at the program's own directory. No folder back from the dialog adds nothing.
    const QString start = count > 0 ? lboxStartPaths->item(count - 1)->text() : QCoreApplication::applicationDirPath();
    if (const std::optional<QString> folder =
            DialogServices().Folder(tr("Please specify a folder where your data is located."), start))
        lboxStartPaths->addItem(*folder);
}

void TOptionsPathsPage::actionEditPathExecute()
{
    // One dialog per selected entry, each opening at that entry's text. No answer leaves the entry
    // as it was and goes on to the next.
    for (QListWidgetItem *item : lboxStartPaths->selectedItems())
        if (const std::optional<QString> folder =
                DialogServices().Folder(tr("Please specify a folder where your data is located."), item->text()))
            item->setText(*folder);
}

void TOptionsPathsPage::actionRemovePathExecute()
{
    // Deleting an item takes it out of its list widget. selectedItems returns its own list of
    // pointers, so the loop is not disturbed as items vanish.
    qDeleteAll(lboxStartPaths->selectedItems());
    // Edit and Remove depend on the selection just deleted.
    UpdateStates();
}

// Shared by the three Browse buttons. Edit changes only when a folder comes back; the text goes
// nowhere else until Choices reads it.
void TOptionsPathsPage::BrowseInto(QLineEdit &Edit, const QString &Title, const QString &Start)
{
    if (const std::optional<QString> folder = DialogServices().Folder(Title, Start))
        Edit.setText(*folder);
}

void TOptionsPathsPage::btnBrowseDatabaseClick()
{
    // Starts from the text now in the edit, typed or chosen, not from what Show last set.
    BrowseInto(*editDatabasePath, tr("Please specify the folder in where to locate the patient database."),
               editDatabasePath->text());
}

void TOptionsPathsPage::btnBrowseArchiveClick()
{
    BrowseInto(*editArchivePath, tr("Please specify the folder in where to locate the patient archive."),
               editArchivePath->text());
}

void TOptionsPathsPage::btnBrowseTemplateClick()
{
    // This button stays usable whatever the switches say, since UpdateStates does not touch the
    // template row.
    BrowseInto(*editTemplatePath, tr("Please specify the folder in where to locate the JUXvorel templates."),
               editTemplatePath->text());
}
