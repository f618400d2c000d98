/*
 * Builds a modal editor for one occurrence out of the categorization of a series, and rebuilds it
 * on each setup. SetupDialog makes a working copy, adds a box of choice controls per care-event
 * set, and then packs the boxes to the left of the buttons. Each control carries its set and item
 * number, by which ChoiceChanged turns a click into picks of the working copy. The series and the
 * point have to be set before SetupDialog, since both are read there.
 */
#include "care/dialogs/care_event_occurrence_editor.h"

#include "care/category_series/category_series.h"
#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "care/input/care_display_layout.h"
#include "care/input/choice_picks.h"
#include "care/input/pool_choice_components.h"
#include "platform/base/trect.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/qt_font.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// "Tahoma", 11 pixels high.
TFont EditorFont()
{
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    font.Height = -11;
    return font;
}

// Where the buttons stand before the boxes are packed: boxes that would pass the left edge of
// "OK" go to the next row.
constexpr int kDesignButtonLeft = 480;
constexpr int kDesignButtonTop = 8;

// Edges that only touch do not count: a rectangle ending at 210 and one starting at 210 are apart.
// ArrangeGroupBoxes relies on this when it puts a box exactly at the right edge of another.
bool Overlap(const TRect &a, const TRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

// CustomizeWindowHint with only the title hint leaves the title bar without a close button, so the
// mouse can end the dialog only through OK or Cancel.
TfrmCareEventOccurrenceEditor::TfrmCareEventOccurrenceEditor(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setFont(ToQFont(EditorFont()));
    lblCategoryDescription = new QLabel(this);
    lblCategoryDescription->move(8, 8);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnOK->resize(btnOK->sizeHint().expandedTo(btnCancel->sizeHint()));
    btnCancel->resize(btnOK->size());
    btnOK->move(kDesignButtonLeft, kDesignButtonTop);
    btnCancel->move(kDesignButtonLeft, btnOK->y() + btnOK->height() + 5);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TCareDisplayLayout &layout = CareDisplayLayout();
    // The layout is shared, and 0 means that no row height has been set yet. The multiplication
    // comes before the integer division: a text height of 13 gives 39 / 2 = 19.
    if (layout.RowHeight == 0) {
        QImage image(1, 1, QImage::Format_RGB32);
        TQtCanvas canvas(image);
        canvas.Font() = EditorFont();
        layout.RowHeight = 3 * canvas.TextHeight(QStringLiteral("Wg")) / 2;
    }
}

TfrmCareEventOccurrenceEditor::~TfrmCareEventOccurrenceEditor() { ClearSetup(); }

// Runs before each setup and on destruction. A box that is already gone leaves a null QPointer,
// and deleting null does nothing.
void TfrmCareEventOccurrenceEditor::ClearSetup()
{
    // The controls first: their window controls sit in the boxes.
    PoolComponents.clear();
    for (QPointer<QGroupBox> &box : FGroupBoxes)
        delete box.data();
    FGroupBoxes.clear();
    FEditedPoint.reset();
}

void TfrmCareEventOccurrenceEditor::SetupDialog()
{
    ClearSetup();
    TCategorization *category = FSeries ? FSeries->GetCategory() : nullptr;
    // Without a series or categorization the dialog stays without boxes, and GetEditedPoint
    // answers nullptr because the old copy has just been dropped.
    if (!category)
        return;
    // The copy has to be complete before the boxes are made, since AddSetBox reads the preset
    // picks from it.
    FEditedPoint = category->PrepareCareEventOccurrence();
    if (FPoint)
        FEditedPoint->Assign(*FPoint);
    setWindowTitle(category->GetLocalizedCategoryName());
    lblCategoryDescription->setText(category->GetLocalizedCategoryDescription());
    lblCategoryDescription->adjustSize();
    for (int32_t s = 0; s < category->CareEventSetCount(); ++s)
        AddSetBox(s);
    ArrangeGroupBoxes();
}

void TfrmCareEventOccurrenceEditor::AddSetBox(int32_t SetNo)
{
    TCategorization &category = *FSeries->GetCategory();
    const TCareEventSet &set = *category.GetCareEventSet(SetNo);
    auto *box = new QGroupBox(set.GetLocalizedName(), this);
    FGroupBoxes.emplace_back(box);
    QImage image(1, 1, QImage::Format_RGB32);
    // The one-pixel image is never shown; it only gives the controls a canvas on which to measure
    // their text.
    TQtCanvas canvas(image);
    canvas.Font() = EditorFont();
    const int32_t r = CareDisplayLayout().RowHeight;
    for (int32_t k = 0; k < set.Count(); ++k) {
        const TAbstractCareEvent &careEvent = *set.GetItem(k);
        const TAbstractPick *pick = PickOf(FEditedPoint.get(), SetNo, k);
        const TChoiceType type = set.GetComposite() ? ctComposite : ctSingle;
        std::unique_ptr<TPoolComponent_SimpleChoice> control;
        if (IsCustomCareEvent(careEvent))
            control = std::make_unique<TPoolComponent_CustomChoice>(type);
        else
            control = std::make_unique<TPoolComponent_SimpleChoice>(type);
        control->AssignFont(EditorFont());
        control->SetCaption(category.GetLocalizedCategoryItemName(SetNo, k));
        if (auto *custom = dynamic_cast<TPoolComponent_CustomChoice *>(control.get()))
            ShowCustomValue(*custom, careEvent, pick);
        // The preset comes before the event handler is attached, so filling the dialog does not
        // pass through ChoiceChanged.
        control->SetChecked(pick != nullptr);
        control->AdjustSize(canvas);
        // Rows count from 1, below the box's caption; every control has a row of its own.
        control->SetParent(box);
        // With a row height of 19 the first control stands at 19 and the third at 57.
        control->SetTop((k + 1) * r);
        control->SetLeft(5);
        control->SetEntryNo(0);
        // ChoiceChanged reads these two numbers back to find the care event, so they have to match
        // the indexes of the categorization.
        control->SetCareEventSetNo(SetNo);
        control->SetCareEventItemNo(k);
        control->SetEventHandler([this](QObject *Sender) { ChoiceChanged(Sender); });
        PoolComponents.push_back(std::move(control));
    }
    // A child added to a dialog that is already visible stays hidden until it is shown, and
    // ArrangeGroupBoxes leaves hidden children out of the dialog's size.
    box->show();
}

TAbstractPoolComponent *TfrmCareEventOccurrenceEditor::FindPoolComponent(const QObject *Control) const
{
    for (const std::unique_ptr<TAbstractPoolComponent> &component : PoolComponents)
        if (component->HoldsControl(Control))
            return component.get();
    return nullptr;
}

// A sender that belongs to no pooled control, or a set number outside the categorization, changes
// nothing.
void TfrmCareEventOccurrenceEditor::ChoiceChanged(QObject *Sender)
{
    const TAbstractPoolComponent *control = FindPoolComponent(Sender);
    const TCategorization *category = FSeries ? FSeries->GetCategory() : nullptr;
    if (!control || !category || !FEditedPoint)
        return;
    const int32_t setNo = control->GetCareEventSetNo();
    if (setNo < 0 || setNo >= category->CareEventSetCount())
        return;
    ApplyChoice(*control, *category->GetCareEventSet(setNo), setNo, control->GetCareEventItemNo(), *FEditedPoint);
}

void TfrmCareEventOccurrenceEditor::ArrangeGroupBoxes()
{
    // The boxes get their final size first, because the packing below works with their widths and
    // heights.
    for (const QPointer<QGroupBox> &box : FGroupBoxes) {
        int right = 0;
        int bottom = 0;
        for (const QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            right = std::max(right, child->x() + child->width());
            bottom = std::max(bottom, child->y() + child->height());
        }
        box->resize(right + 10, bottom + 10);
    }

    const int top = lblCategoryDescription->y() + lblCategoryDescription->height();
    const int limit = btnOK->x();
    std::vector<TRect> placed;
    for (const QPointer<QGroupBox> &box : FGroupBoxes) {
        // The rectangle is 10 larger than the box in both directions, and the box is later moved
        // in by 5, which leaves a gap of 10 between neighbours.
        TRect rect{0, top, box->width() + 10, top + box->height() + 10};
        for (size_t i = 0; i < placed.size();) {
            if (!Overlap(rect, placed[i])) {
                ++i;
                continue;
            }
            const int width = rect.Right - rect.Left;
            // With the limit at 480 and two rectangles 210 wide in place, a third one would end at
            // 630. It goes back to the left edge, 5 lower, and tries again until it fits.
            if (placed[i].Right + width > limit)
                rect = {0, rect.Top + 5, width, rect.Bottom + 5};
            else
                rect = {placed[i].Right, rect.Top, placed[i].Right + width, rect.Bottom};
            // A moved rectangle may now hit one that was already passed, so the search starts
            // over. It ends because each move goes either right or further down.
            i = 0;
        }
        placed.push_back(rect);
        box->move(rect.Left + 5, rect.Top + 5);
    }

    int rightmost = 0;
    for (const QPointer<QGroupBox> &box : FGroupBoxes)
        rightmost = std::max(rightmost, box->x() + box->width());
    // The buttons follow the packed boxes; without boxes they line up with the description at its
    // left edge.
    btnOK->move(std::max(rightmost + 5, lblCategoryDescription->x()), kDesignButtonTop);
    btnCancel->move(btnOK->x(), btnOK->y() + btnOK->height() + 5);
    int right = 0;
    int bottom = 0;
    for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    setFixedSize(right + 10, bottom + 10);
}
