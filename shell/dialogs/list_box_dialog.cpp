/*
 * Lets the user pick some series of a plot or the whole plot. ExecuteListBox adds one item per
 * series, runs the dialog and, for OK only, collects the series behind the selected items. The
 * outcome travels as the dialog's result code, which tells the three buttons apart.
 */
#include "shell/dialogs/list_box_dialog.h"

#include "care/dialogs/modal_runner.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list items keep their series in this role.
constexpr int SerieRole = Qt::UserRole;

} // namespace

TfrmListBox::TfrmListBox(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Save"));
    setProperty("HelpContext", HelpContext);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setSizeGripEnabled(true);
    lboxItems = new QListWidget(this);
    lboxItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    // Nothing is selected yet, and the signal that enables OK comes only when the selection
    // changes.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnAll = new QPushButton(tr("Entire Plot"), this);
    connect(lboxItems, &QListWidget::itemSelectionChanged, this, &TfrmListBox::lboxItemsSelectionChanged);
    // Cancel ends with 2, not with QDialog::Rejected, which is 0. Callers must compare with the
    // Result constants, as a nonzero result does not mean OK.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(ResultOK); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    connect(btnAll, &QPushButton::clicked, this, [this] { done(ResultEntirePlot); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAll);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lboxItems, 1);
    layout->addLayout(buttons);
}

void TfrmListBox::AddSerie(const QString &Caption, TSerieObject *Serie)
{
    // Constructing the item with the list as parent appends it and makes the list its owner. The
    // series is kept as a bare pointer that the dialog does not own, so it must outlive the
    // dialog's use.
    auto *item = new QListWidgetItem(Caption, lboxItems);
    item->setData(SerieRole, QVariant::fromValue(static_cast<void *>(Serie)));
}

std::vector<TSerieObject *> TfrmListBox::SelectedSeries() const
{
    std::vector<TSerieObject *> series;
    // Going through the rows gives the series in list order, not in the order they were clicked.
    for (int i = 0; i < lboxItems->count(); ++i)
        if (const QListWidgetItem *item = lboxItems->item(i); item->isSelected())
            series.push_back(static_cast<TSerieObject *>(item->data(SerieRole).value<void *>()));
    return series;
}

void TfrmListBox::reject() { done(ResultCancel); }

void TfrmListBox::lboxItemsSelectionChanged() { btnOK->setEnabled(!lboxItems->selectedItems().isEmpty()); }

int ExecuteListBox(const QString &Caption, const std::vector<TListBoxSerie> &Series,
                   std::vector<TSerieObject *> &Selected, QWidget *Parent)
{
    TfrmListBox dialog(Parent);
    dialog.setWindowTitle(Caption);
    for (const TListBoxSerie &serie : Series)
        dialog.AddSerie(serie.Caption, serie.Serie);
    const int result = RunModal(dialog);
    // For Cancel and the entire plot, Selected keeps what the caller had in it.
    if (result == TfrmListBox::ResultOK)
        Selected = dialog.SelectedSeries();
    return result;
}
