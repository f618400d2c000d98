#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/patient_dialog_layout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kIconSide = 32;

// Items without data first; those with data by caption. Two items without data are equal, so
// the order stays a strict one.
class TIconItem : public QListWidgetItem
{
public:
    TIconItem(const QIcon &Image, const QString &Caption, const QVariant &Data) : QListWidgetItem(Image, Caption)
    {
        setData(Qt::UserRole, Data);
    }

    bool operator<(const QListWidgetItem &other) const override
    {
        const bool hasData = data(Qt::UserRole).isValid();
        const bool otherHasData = other.data(Qt::UserRole).isValid();
        if (hasData != otherHasData)
            return !hasData;
        return hasData && text().compare(other.text(), Qt::CaseSensitive) < 0;
    }
};

} // namespace

TfrmIconDialog::TfrmIconDialog(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Deactivate Patient"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    lblText = new QLabel(tr("Please select the patient you would like to deactivate."), this);
    lview = new QListWidget(this);
    lview->setViewMode(QListView::IconMode);
    lview->setIconSize(QSize(kIconSide, kIconSide));
    lview->setResizeMode(QListView::Adjust);
    lview->setMovement(QListView::Static);
    lview->setWordWrap(true);
    // One cell per item, wide enough for a name on its lines, so the automatic arrangement keeps
    // even rows and columns. (Uniform item sizes took the first item's and cut or hid captions.)
    const QFontMetrics metrics = lview->fontMetrics();
    lview->setGridSize(QSize(metrics.averageCharWidth() * 16, kIconSide + metrics.lineSpacing() * 3 + kMargin));
    lview->setSpacing(kMargin);
    lview->setSelectionMode(QAbstractItemView::SingleSelection);
    lview->setSortingEnabled(true);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lview, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK acts on the picked patient only: greyed until one is picked, so the item the list
    // shows as current on its own is never taken for a choice.
    btnOK->setEnabled(false);
    connect(lview, &QListWidget::itemSelectionChanged, this,
            [this] { btnOK->setEnabled(!lview->selectedItems().isEmpty()); });
    resize(kMinimumWidth, kMinimumHeight);
}

TfrmIconDialog::~TfrmIconDialog() = default;

QListWidgetItem *TfrmIconDialog::AddItem(const QString &Caption, const QIcon &Image, const QVariant &Data)
{
    auto *item = new TIconItem(Image, Caption, Data);
    lview->addItem(item);
    lview->sortItems();
    return item;
}

QListWidgetItem *TfrmIconDialog::GetSelectedItem() const
{
    const QList<QListWidgetItem *> selected = lview->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void TfrmIconDialog::Arrange()
{
    lblText->adjustSize();
    lblText->move(kMargin, kMargin);
    const QSize buttonSize = btnOK->sizeHint().expandedTo(btnCancel->sizeHint());
    const int buttonsTop = height() - kMargin - buttonSize.height();
    btnCancel->setGeometry(width() - kMargin - buttonSize.width(), buttonsTop, buttonSize.width(), buttonSize.height());
    btnOK->setGeometry(btnCancel->x() - kMargin - buttonSize.width(), buttonsTop, buttonSize.width(),
                       buttonSize.height());
    const int listTop = lblText->y() + lblText->height() + kMargin;
    lview->setGeometry(kMargin, listTop, width() - 2 * kMargin, buttonsTop - kMargin - listTop);
}

void TfrmIconDialog::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    Arrange();
}

void TfrmIconDialog::showEvent(QShowEvent *Event)
{
    Arrange();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
    QDialog::showEvent(Event);
}
