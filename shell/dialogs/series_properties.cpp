/*
 * Edits the name, display, data and parameter settings of series in a tabbed dialog. The
 * constructor builds the pages and then connects their handlers; Execute calls FormShow and runs
 * the dialog modally. The handlers do not touch the series: they note what was changed in flags,
 * adjust dependent controls and recolour fields. Flags for the offset, synchronization point and
 * moving average are raised only once AllHasBeenInitialized is set. OK and Apply both go through
 * Apply(), and OK closes only when it succeeds.
 */
#include "shell/dialogs/series_properties.h"

#include "care/dialogs/modal_runner.h"
#include "core/controls/color_box.h"
#include "core/controls/number_edit.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/controls/relative_time_edit.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <limits>

namespace {

QCheckBox *NewBox(const char *Caption, QWidget *Parent, const char *Name)
{
    auto *box = new QCheckBox(QString::fromLatin1(Caption), Parent);
    box->setObjectName(QString::fromLatin1(Name));
    return box;
}

// Returns the widget in its own type, so that it can be created, named and assigned to its field
// in one statement.
template <typename T>
T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

} // namespace

void TfrmSeriesProperties::ShowWindowColor(QWidget *Field, bool WindowColor)
{
    // Starts from the application's palette for this kind of widget each time, so going back to
    // the window colour needs no remembered old palette.
    QPalette palette = QApplication::palette(Field);
    if (!WindowColor)
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Field->setPalette(palette);
}

TfrmSeriesProperties::TfrmSeriesProperties(TfrmMain &Main, QWidget *Parent) : QDialog(Parent), FMain(Main)
{
    setObjectName(QStringLiteral("frmSeriesProperties"));
    setWindowTitle(QStringLiteral("Series Properties"));
    setProperty("HelpContext", HelpContext);
    // The widgets must exist before ConnectHandlers, which uses their pointers at once.
    BuildWidgets();
    ConnectHandlers();
}

TfrmSeriesProperties::~TfrmSeriesProperties() = default;

void TfrmSeriesProperties::BuildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Name of Series:"), this));
    editName = Named(new QLineEdit(this), "editName");
    editName->setMinimumWidth(220);
    nameRow->addWidget(editName, 1);
    layout->addLayout(nameRow);

    // Created before the pages, because each Build function makes its page a child of PageControl.
    PageControl = Named(new QTabWidget(this), "PageControl");
    tabDisplay = BuildDisplayPage();
    tabData = BuildDataPage();
    tabParameter = BuildParameterPage();
    tabInfo = Named(new QWidget(PageControl), "tabInfo");
    richeditInformation = Named(new QPlainTextEdit(tabInfo), "richeditInformation");
    richeditInformation->setReadOnly(true);
    (new QVBoxLayout(tabInfo))->addWidget(richeditInformation);
    // The order of these calls, not the order of building, sets the tab positions: Display is 0
    // and Info is 3.
    PageControl->addTab(tabDisplay, QStringLiteral("Display"));
    PageControl->addTab(tabData, QStringLiteral("Data"));
    PageControl->addTab(tabParameter, QStringLiteral("Parameter"));
    PageControl->addTab(tabInfo, QStringLiteral("Info"));
    layout->addWidget(PageControl, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    btnOK->setDefault(true);
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    bbtnApply = Named(new QPushButton(QStringLiteral("Apply"), this), "bbtnApply");
    for (QPushButton *button : {btnOK, btnCancel, bbtnApply})
        buttons->addWidget(button);
    layout->addLayout(buttons);
}

QWidget *TfrmSeriesProperties::BuildDisplayPage()
{
    auto *page = Named(new QWidget(PageControl), "tabDisplay");
    cboxPoints = NewBox("Points", page, "cboxPoints");
    cboxAutomatic = NewBox("Automatic Points", page, "cboxAutomatic");
    cboxLine = NewBox("Line", page, "cboxLine");
    cboxStep = NewBox("Step Line", page, "cboxStep");
    cboxFilled = NewBox("Filled Curves", page, "cboxFilled");
    cboxBar = NewBox("Bars", page, "cboxBar");
    cboxShowMean = NewBox("Average", page, "cboxShowMean");
    cboxMA = NewBox("Moving Average (MA)", page, "cboxMA");
    cboxCustomColor = NewBox("Custom Color", page, "cboxCustomColor");
    seditMA = Named(new TQyvSpinEdit(page), "seditMA");
    // An average needs at least two points to differ from the value itself.
    seditMA->SetMinValue(2);
    seditMA->SetMaxValue(std::numeric_limits<int32_t>::max());
    lblNoOfMAPoints = Named(new QLabel(QStringLiteral("no of MA-Points"), page), "lblNoOfMAPoints");
    colorBoxSeriesColor = Named(new TQyvColorBox(page), "colorBoxSeriesColor");
    // Pairs each box that stands for a plot type with its type. cboxCustomColor is left out
    // because it chooses a colour, not a type.
    FPlotTypeBoxes = {{cboxPoints, ptypPoints},
                      {cboxLine, ptypLine},
                      {cboxMA, ptypMA},
                      {cboxShowMean, ptypMean},
                      {cboxAutomatic, ptypAutomaticPoints},
                      {cboxStep, ptypStep},
                      {cboxBar, ptypBar},
                      {cboxFilled, ptypFilled}};

    auto *grid = new QGridLayout(page);
    int row = 0;
    // The six boxes take rows 0 to 5 and leave row at 6, the empty row that gets the spare height
    // below. Another box in this list moves that row down by itself.
    for (QCheckBox *box : {cboxPoints, cboxAutomatic, cboxLine, cboxStep, cboxFilled, cboxBar})
        grid->addWidget(box, row++, 0);
    grid->addWidget(cboxShowMean, 0, 1, 1, 2);
    grid->addWidget(cboxMA, 1, 1, 1, 2);
    grid->addWidget(lblNoOfMAPoints, 2, 1);
    grid->addWidget(seditMA, 2, 2);
    grid->addWidget(cboxCustomColor, 4, 1, 1, 2);
    grid->addWidget(colorBoxSeriesColor, 5, 1, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget *TfrmSeriesProperties::BuildDataPage()
{
    auto *page = Named(new QWidget(PageControl), "tabData");
    lblIndex100 = Named(new QLabel(QStringLiteral("Index 100 ="), page), "lblIndex100");
    editIndex100 = Named(new QLineEdit(page), "editIndex100");
    lblOffSet = Named(new QLabel(QStringLiteral("Offset"), page), "lblOffSet");
    relTimeEditOffset = Named(new TQyvRelativeTimeEdit(page), "relTimeEditOffset");
    seditOrdinalOffset = Named(new TQyvSpinEdit(page), "seditOrdinalOffset");
    numeditValueOffset = Named(new TQyvNumberEdit(page), "numeditValueOffset");
    lblSyncPoint = Named(new QLabel(QStringLiteral("Synchronization Point"), page), "lblSyncPoint");
    dtpickerSyncDate = Named(new QDateEdit(page), "dtpickerSyncDate");
    dtpickerSyncDate->setCalendarPopup(true);
    dtpickerSyncTime = Named(new QTimeEdit(page), "dtpickerSyncTime");
    dtpickerSyncTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    relTimeEditSync = Named(new TQyvRelativeTimeEdit(page), "relTimeEditSync");
    seditOrdinalSync = Named(new TQyvSpinEdit(page), "seditOrdinalSync");
    numeditValueSync = Named(new TQyvNumberEdit(page), "numeditValueSync");
    // Offsets and synchronization points may both lie below zero.
    for (TQyvRelativeTimeEdit *edit : {relTimeEditOffset, relTimeEditSync}) {
        edit->SetAllowNegative(true);
        edit->setMinimumWidth(160);
    }

    auto *grid = new QGridLayout(page);
    grid->addWidget(lblIndex100, 0, 0);
    grid->addWidget(editIndex100, 0, 1);
    grid->addWidget(lblOffSet, 1, 0);
    // One editor for each kind of offset, side by side in a single grid cell. A hidden widget
    // takes no room in a layout, so an editor shown alone fills the cell.
    auto *offsets = new QHBoxLayout;
    for (QWidget *edit : std::initializer_list<QWidget *>{relTimeEditOffset, seditOrdinalOffset, numeditValueOffset})
        offsets->addWidget(edit);
    grid->addLayout(offsets, 1, 1);
    grid->addWidget(lblSyncPoint, 2, 0);
    // The same arrangement for the synchronization point, where the date and the time are two
    // editors of one value.
    auto *syncs = new QHBoxLayout;
    for (QWidget *edit : std::initializer_list<QWidget *>{dtpickerSyncDate, dtpickerSyncTime, relTimeEditSync,
                                                          seditOrdinalSync, numeditValueSync})
        syncs->addWidget(edit);
    grid->addLayout(syncs, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *TfrmSeriesProperties::BuildParameterPage()
{
    auto *page = Named(new QWidget(PageControl), "tabParameter");
    auto *form = new QFormLayout(page);
    cboxParameterName = Named(new QComboBox(page), "cboxParameterName");
    cboxParameterUnit = Named(new QComboBox(page), "cboxParameterUnit");
    cboxParameterMeasurementPlace = Named(new QComboBox(page), "cboxParameterMeasurementPlace");
    // The user may type a text that is not in the list; NoInsert keeps Enter from adding it as a
    // new entry.
    for (QComboBox *box : {cboxParameterName, cboxParameterUnit, cboxParameterMeasurementPlace}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(200);
    }
    form->addRow(QStringLiteral("Parameter Name"), cboxParameterName);
    form->addRow(QStringLiteral("Parameter Unit"), cboxParameterUnit);
    form->addRow(QStringLiteral("Parameter Measurement Place"), cboxParameterMeasurementPlace);
    return page;
}

void TfrmSeriesProperties::ConnectHandlers()
{
    // textEdited comes from typing only, not from setText, so filling in the name does not count
    // as a change and no check of AllHasBeenInitialized is needed.
    connect(editName, &QLineEdit::textEdited, this, [this] { SerieCaptionHasChanged = true; });
    // textChanged also follows setText, so the colour is right however the text got there: an
    // empty field takes the button colour, a filled one the window colour. The pointer is captured
    // by value because the loop variable is gone when the handler runs.
    for (QLineEdit *field : {editName, editIndex100})
        connect(field, &QLineEdit::textChanged, this,
                [field](const QString &Text) { ShowWindowColor(field, !Text.isEmpty()); });

    // This editor reports through a callback member rather than a signal; assigning OnChange
    // elsewhere would replace this handler.
    relTimeEditOffset->OnChange = [this](QObject *) { OffsetChanged(); };
    connect(seditOrdinalOffset, &QSpinBox::valueChanged, this, [this] { OffsetChanged(); });
    connect(numeditValueOffset, &QLineEdit::textChanged, this, [this] { OffsetChanged(); });
    relTimeEditSync->OnChange = [this](QObject *) { SyncPointChanged(); };
    connect(seditOrdinalSync, &QSpinBox::valueChanged, this, [this] { SyncPointChanged(); });
    connect(numeditValueSync, &QLineEdit::textChanged, this, [this] { SyncPointChanged(); });
    connect(dtpickerSyncDate, &QDateEdit::dateChanged, this, [this] { SyncPointChanged(); });
    connect(dtpickerSyncTime, &QTimeEdit::timeChanged, this, [this] { SyncPointChanged(); });
    // valueChanged also comes when code sets the number, hence the check.
    connect(seditMA, &QSpinBox::valueChanged, this, [this] {
        if (AllHasBeenInitialized)
            FShown.MovingAverageChanged = true;
    });

    // stateChanged also follows changes made by code, so the spin edit keeps up with the box. The
    // boxes below use clicked, which setCheckState does not emit; the two points handlers can
    // therefore uncheck each other's box without calling each other.
    connect(cboxMA, &QCheckBox::stateChanged, this, [this] { EnableMovingAverageSpin(); });
    connect(cboxCustomColor, &QCheckBox::clicked, this, [this] { CustomColorClicked(); });
    connect(cboxPoints, &QCheckBox::clicked, this, [this] { PointsClicked(); });
    connect(cboxAutomatic, &QCheckBox::clicked, this, [this] { AutomaticPointsClicked(); });
    // Picking a colour implies wanting it, so the box is checked for the user.
    colorBoxSeriesColor->OnSelect = [this](TColor) { cboxCustomColor->setCheckState(Qt::Checked); };

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(bbtnApply, &QPushButton::clicked, this, [this] { bbtnApplyClick(); });
}

// Change handlers ------------------------------------------------------------------------------

void TfrmSeriesProperties::OffsetChanged()
{
    // Setting the editors from code emits the same signals as typing. Without this check, filling
    // the dialog would mark the offset as changed.
    if (!AllHasBeenInitialized)
        return;
    OffSetHasChanged = true;
    // All three editors are recoloured, so the handler need not know which of them is in use.
    for (QWidget *edit : std::initializer_list<QWidget *>{relTimeEditOffset, seditOrdinalOffset, numeditValueOffset})
        ShowWindowColor(edit, true);
}

void TfrmSeriesProperties::SyncPointChanged()
{
    if (!AllHasBeenInitialized)
        return;
    // One flag covers date and time together: changing only the time marks the whole point as
    // changed.
    SyncPointHasChanged = true;
    for (QWidget *edit : std::initializer_list<QWidget *>{dtpickerSyncDate, dtpickerSyncTime, relTimeEditSync,
                                                          seditOrdinalSync, numeditValueSync})
        ShowWindowColor(edit, true);
}

void TfrmSeriesProperties::EnableMovingAverageSpin()
{
    // A partially checked box does not count as checked, so the number stays disabled then, as it
    // does while ATSerie is not set.
    const bool enabled = ATSerie && cboxMA->checkState() == Qt::Checked;
    seditMA->setEnabled(enabled);
    lblNoOfMAPoints->setEnabled(enabled);
}

void TfrmSeriesProperties::CustomColorClicked()
{
    // Giving up the custom colour puts the default of the first series into the colour box. The
    // list is checked first because front() on an empty one is undefined.
    if (cboxCustomColor->checkState() == Qt::Unchecked && !ModifyingSerieList.empty())
        colorBoxSeriesColor->SetSelected(DefaultColorOf(*ModifyingSerieList.front()));
}

// Points and automatic points exclude each other. Only checking one clears the other; unchecking
// leaves the other alone, so both can be off.
void TfrmSeriesProperties::PointsClicked()
{
    if (cboxPoints->checkState() == Qt::Checked)
        cboxAutomatic->setCheckState(Qt::Unchecked);
}

void TfrmSeriesProperties::AutomaticPointsClicked()
{
    if (cboxAutomatic->checkState() == Qt::Checked)
        cboxPoints->setCheckState(Qt::Unchecked);
}

TColor TfrmSeriesProperties::DefaultColorOf(const TSerieObject &Serie) const
{
    // The default colour follows from the series' position in the plot, so the same series can get
    // another default after the order changes. Without a plot the position is -1.
    return DefaultSerieColor(Plot ? Plot->GetSeries().IndexOf(&Serie) : -1);
}

// Buttons --------------------------------------------------------------------------------------

int TfrmSeriesProperties::Execute()
{
    // Called directly rather than on a show event, so the preparation is done before the modal
    // loop starts.
    FormShow();
    return RunModal(*this);
}

void TfrmSeriesProperties::btnOKClick()
{
    // When Apply() answers false the dialog stays open with the user's entries still in it.
    if (Apply())
        accept();
}

// The result is not needed here, as the dialog stays open either way.
void TfrmSeriesProperties::bbtnApplyClick() { Apply(); }

void TfrmSeriesProperties::btnCancelClick() { reject(); }
