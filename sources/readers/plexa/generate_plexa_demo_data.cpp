/*
 * A dialog that shifts recorded series in time, lets the user relabel them and writes them to an
 * XML file. AddSeries puts each series into theSeries, the plot and a grid row, and showing the
 * dialog then works out the common period. The pickers change nothing but offset, a number of days
 * that is handed to TPlexaWriter on export; the series themselves are not moved. Grid row i
 * belongs to theSeries[i] throughout, so rows must not be sorted, added or removed separately.
 */
#include "sources/readers/plexa/generate_plexa_demo_data.h"

#include "core/browse/browse_item.h"
#include "core/controls/sh_browser.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/file_routines.h"
#include "core/environment/home_data_folder.h"
#include "core/environment/settings_paths.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/readers/plexa/plexa_writer.h"

#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimeEdit>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The order must match the header labels set in BuildForm, and the count must match the 4 columns
// created there.
enum TGridColumn { gcSeriesName, gcUnit, gcCatheter, gcSubstance };

// Compared exactly, including case. ValidateGrid repeats the list in its message, so a change here
// needs one there.
const QStringList AllowedUnits = {QStringLiteral("mmol/L"),  QStringLiteral("mM"),    QString::fromUtf8("µmol/L"),
                                  QString::fromUtf8("µM"),   QStringLiteral("g/dL"),  QStringLiteral("mg/dL"),
                                  QStringLiteral("mg/L"),    QStringLiteral("mg/mL"), QString::fromUtf8("µg/L"),
                                  QString::fromUtf8("µg/mL")};
// Also spelled out in the message of ValidateGrid; the two have to be changed together.
const QStringList AllowedSubstances = {QStringLiteral("Glucose"),   QStringLiteral("Lactate"),
                                       QStringLiteral("Pyruvate"),  QStringLiteral("Glycerol"),
                                       QStringLiteral("Glutamate"), QStringLiteral("Urea")};

QLineEdit *LabelledEdit(QFormLayout *Form, const QString &Caption)
{
    // Created without a parent: Qt gives it one when the form layout becomes part of the dialog's
    // layout.
    auto *edit = new QLineEdit;
    edit->setMaxLength(50);
    Form->addRow(Caption, edit);
    return edit;
}

// Selects the section of a date or time picker that a click lands in, as the system's date
// pickers do, so that the digits typed next replace it: a click alone leaves the cursor inside
// a full section (the "2006" of a date), which takes no more digits.
class TSectionOnClick : public QObject
{
public:
    // The picker is the parent, so it deletes this filter, and FPicker cannot dangle while the
    // filter lives.
    explicit TSectionOnClick(QDateTimeEdit *Picker) : QObject(Picker), FPicker(Picker)
    {
        if (QLineEdit *field = Picker->findChild<QLineEdit *>())
            field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Acts on the release, when the press has already placed the cursor and so determined the
        // current section. Text that is selected by then, for example by dragging, is left as the
        // user selected it. The cast of Watched holds because the filter is installed on nothing
        // but a QLineEdit.
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton &&
            !static_cast<QLineEdit *>(Watched)->hasSelectedText())
            FPicker->setSelectedSection(FPicker->currentSection());
        return QObject::eventFilter(Watched, Event);
    }

private:
    QDateTimeEdit *FPicker;
};

// A cleaned ID of dots alone would name the chosen folder or its parent.
bool NamesASubFolder(const QString &CleanedID)
{
    // "P.1" passes; "", "." and ".." do not, and the export then goes straight into the chosen
    // folder.
    return !CleanedID.isEmpty() && !std::all_of(CleanedID.begin(), CleanedID.end(), [](QChar c) { return c == u'.'; });
}

} // namespace

// Clock is kept as a pointer and used when an export runs, so it has to stay alive that long.
TfrmGeneratePlexaDemoData::TfrmGeneratePlexaDemoData(QWidget *AOwner, const TClock *Clock)
    : QDialog(AOwner), FClock(Clock)
{
    // Comes first because the connections below need the widgets. Nothing is connected while the
    // form is built, so its initial values trigger no handler.
    BuildForm();
    // A replaceable callback, so that the folder can be supplied without the chooser. An empty
    // result means cancelled, which is how ExportDemoData reads it.
    ChooseFolder = [this](const QString &Title) {
        TSHBrowser browser;
        browser.SetTitle(Title);
        // The chooser starts where the user's data are, never on a folder of the system.
        const QString dataFolder = HomeDataFolder();
        browser.SetDirectory(QDir::cleanPath(dataFolder.isEmpty() ? MyDocumentsFolder : dataFolder));
        browser.SetFlags({bfFileSysDirsOnly, bfStatusText});
        browser.SetShowPathInStatusArea(true);
        browser.SetParentHandle(this);
        return browser.Execute() ? browser.GetDirectory() : QString();
    };
    // Date and time of one end share a handler, because the offset is always computed from the two
    // together.
    connect(dtpickerDateStart, &QDateEdit::dateChanged, this, [this] { dtpickerDateStartChange(); });
    connect(dtpickerTimeStart, &QTimeEdit::timeChanged, this, [this] { dtpickerDateStartChange(); });
    connect(dtpickerDateEnd, &QDateEdit::dateChanged, this, [this] { dtpickerDateEndChange(); });
    // The end time moves the data like the end date.
    connect(dtpickerTimeEnd, &QTimeEdit::timeChanged, this, [this] { dtpickerDateEndChange(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmGeneratePlexaDemoData::~TfrmGeneratePlexaDemoData() = default;

void TfrmGeneratePlexaDemoData::BuildForm()
{
    setWindowTitle(QStringLiteral("Generate PLEXA demo data"));
    auto *layout = new QVBoxLayout(this);

    auto *period = new QHBoxLayout;
    auto *start = new QGroupBox(QStringLiteral("Start of data period"), this);
    auto *startRow = new QHBoxLayout(start);
    dtpickerDateStart = new QDateEdit(start);
    dtpickerTimeStart = new QTimeEdit(start);
    startRow->addWidget(dtpickerDateStart);
    startRow->addWidget(dtpickerTimeStart);
    auto *end = new QGroupBox(QStringLiteral("End of data period"), this);
    auto *endRow = new QHBoxLayout(end);
    dtpickerDateEnd = new QDateEdit(end);
    dtpickerTimeEnd = new QTimeEdit(end);
    endRow->addWidget(dtpickerDateEnd);
    endRow->addWidget(dtpickerTimeEnd);
    for (QDateEdit *date : {dtpickerDateStart, dtpickerDateEnd}) {
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
    }
    for (QTimeEdit *time : {dtpickerTimeStart, dtpickerTimeEnd})
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The list type is written out because date and time pickers are different classes, and
    // deduction would find no common type. Each filter belongs to its picker, so the pointer need
    // not be kept.
    for (QDateTimeEdit *picker :
         std::initializer_list<QDateTimeEdit *>{dtpickerDateStart, dtpickerTimeStart, dtpickerDateEnd, dtpickerTimeEnd})
        new TSectionOnClick(picker);
    auto *length = new QGroupBox(QStringLiteral("Total length of data"), this);
    auto *lengthRow = new QHBoxLayout(length);
    lblTotalLengthOfData = new QLabel(QStringLiteral("0 days 0 hours 0 minutes"), length);
    QFont bold = lblTotalLengthOfData->font();
    bold.setBold(true);
    lblTotalLengthOfData->setFont(bold);
    lengthRow->addWidget(lblTotalLengthOfData);
    period->addWidget(start);
    period->addWidget(end);
    period->addWidget(length, 1);
    layout->addLayout(period);

    QyvObjectPlot1 = new TQyvObjectPlot(this);
    QyvObjectPlot1->setMinimumSize(600, 220);
    // The plot is for viewing: the time shift comes from the pickers alone, and a series moved
    // here would not be reflected in offset.
    QyvObjectPlot1->EnableMoveSerieX = false;
    QyvObjectPlot1->EnableMoveSerieY = false;
    QyvObjectPlot1->EnableMarkPlotArea = false;
    QyvObjectPlot1->AllowEditAnnotations = false;
    QyvObjectPlot1->SetEnableMarkRect(false);
    layout->addWidget(QyvObjectPlot1, 1);

    // Starts without rows; AddSeries inserts one per series.
    StringGrid1 = new QTableWidget(0, 4, this);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Series Name"), QStringLiteral("Unit"),
                                            QStringLiteral("Catheter"), QStringLiteral("Substance")});
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setMinimumHeight(110);
    StringGrid1->setMaximumHeight(150);
    StringGrid1->setColumnWidth(gcSeriesName, 260);
    layout->addWidget(StringGrid1);

    auto *patient = new QHBoxLayout;
    auto *names = new QFormLayout;
    lbleditPatientId = LabelledEdit(names, QStringLiteral("Patient ID"));
    lbleditPatientFirstName = LabelledEdit(names, QStringLiteral("First Name"));
    lbleditPatientLastName = LabelledEdit(names, QStringLiteral("Last Name"));
    auto *note = new QFormLayout;
    lbleditNote = LabelledEdit(note, QStringLiteral("Note"));
    note->addRow(
        new QLabel(QStringLiteral("NOTE that if the unit is changed, no actual unit conversion is performed.")));
    patient->addLayout(names, 1);
    patient->addLayout(note, 1);
    layout->addLayout(patient);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnExport = new QPushButton(QStringLiteral("Export"), this);
    btnExport->setDefault(true);
    // Stays disabled until UpdateDateRange finds at least one series.
    btnExport->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    // Without this, Close would become the button that Enter presses as soon as it had the focus.
    btnClose->setAutoDefault(false);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
}

// Call this before the dialog is shown, since the period is computed in showEvent. The series must
// not be null and has to outlive the export, which reads it through the stored pointer.
void TfrmGeneratePlexaDemoData::AddSeries(TSerieObject *aSeries)
{
    theSeries.push_back(aSeries);
    // The plot gets a series object of its own over the same data set; the caller's series is not
    // handed over.
    QyvObjectPlot1->AttachNewSerieToNewYAxis(std::make_unique<TSerie>(aSeries->GetDataSet()));
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    const TQyvDataSet *dataSet = aSeries->GetDataSet();
    StringGrid1->setItem(row, gcSeriesName, new QTableWidgetItem(aSeries->GetCaption()));
    StringGrid1->setItem(row, gcUnit, new QTableWidgetItem(dataSet->GetUnitInUseY()));
    QString catheter;
    QString substance;
    // A data set may have no variable. Catheter and substance then start empty, and ValidateGrid
    // refuses the empty substance until the user fills it in.
    if (const TBrowseItem *variable = dataSet->GetVariable()) {
        catheter = variable->GetUniqueParameterInformation().GetMeasurementPlace();
        substance = variable->GetUniqueParameterInformation().GetParameterName();
    }
    StringGrid1->setItem(row, gcCatheter, new QTableWidgetItem(catheter));
    StringGrid1->setItem(row, gcSubstance, new QTableWidgetItem(substance));
}

void TfrmGeneratePlexaDemoData::showEvent(QShowEvent *Event)
{
    UpdateView();
    // Mode 0 also clears offset, so showing the dialog again starts from the unshifted period.
    UpdateDateRange(0);
    QDialog::showEvent(Event);
}

// Mode 0 measures the period of the series afresh; with another mode the limits and offset stay as
// they are and only the display follows. Without series the pickers and the length keep what they
// show.
void TfrmGeneratePlexaDemoData::UpdateDateRange(int Mode)
{
    btnExport->setEnabled(!theSeries.empty());
    if (theSeries.empty())
        return;
    if (Mode == 0) {
        minValue = theSeries.front()->GetMinX();
        maxValue = theSeries.front()->GetMaxX();
        // The period spans from the earliest start to the latest end, so series that do not
        // overlap still count as one stretch.
        for (const TSerieObject *series : theSeries) {
            minValue = std::min(minValue, series->GetMinX());
            maxValue = std::max(maxValue, series->GetMaxX());
        }
        interval = maxValue - minValue;
        offset = 0;
    }
    ShowTime(dtpickerDateStart, dtpickerTimeStart, minValue + offset);
    ShowTime(dtpickerDateEnd, dtpickerTimeEnd, maxValue + offset);
    // Times are counted in days. A period from 100.25 to 102.75 has the interval 2.5, so days is 2
    // and the remaining 0.5 decodes to 12 hours and 0 minutes. A shift moves both ends alike, so
    // the length does not change with it.
    const double days = std::trunc(interval);
    const TTimeParts rest = DecodeTime(interval - days);
    lblTotalLengthOfData->setText(QStringLiteral("%1 %2 %3 %4 %5 %6")
                                      .arg(static_cast<int64_t>(days))
                                      .arg(QStringLiteral("days"))
                                      .arg(rest.Hour)
                                      .arg(QStringLiteral("Hours"))
                                      .arg(rest.Minute)
                                      .arg(QStringLiteral("Minutes")));
}

void TfrmGeneratePlexaDemoData::ShowTime(QDateEdit *DatePicker, QTimeEdit *TimePicker, TDateTime Value)
{
    const QDateTime shown = DateTimeToQDateTime(Value);
    // Without the blockers, setting the date would run the change handler while the time picker
    // still held its old value, and a wrong offset would be computed from the mixture.
    const QSignalBlocker dateBlocker(DatePicker);
    const QSignalBlocker timeBlocker(TimePicker);
    if (DatePicker->date() != shown.date())
        DatePicker->setDate(shown.date());
    if (TimePicker->time() != shown.time())
        TimePicker->setTime(shown.time());
}

TDateTime TfrmGeneratePlexaDemoData::PickedTime(const QDateEdit *DatePicker, const QTimeEdit *TimePicker) const
{
    // A day has 86400000 milliseconds, so 06:00, which is 21600000, adds 0.25 to the whole number
    // of the date.
    return QDateToDateTime(DatePicker->date()) + TimePicker->time().msecsSinceStartOfDay() / 86400000.0;
}

void TfrmGeneratePlexaDemoData::dtpickerDateStartChange()
{
    // Measured from the unshifted minimum, so repeated changes do not add up. With data from
    // 100.25 to 102.75, picking 110.25 gives the offset 10, and the end picker moves to 112.75.
    offset = PickedTime(dtpickerDateStart, dtpickerTimeStart) - minValue;
    UpdateDateRange(1);
}

void TfrmGeneratePlexaDemoData::dtpickerDateEndChange()
{
    // The end drags the start along in the same way: for that data, picking 103.75 gives the
    // offset 1 and a start of 101.25.
    offset = PickedTime(dtpickerDateEnd, dtpickerTimeEnd) - maxValue;
    UpdateDateRange(2);
}

void TfrmGeneratePlexaDemoData::btnExportClick()
{
    if (ValidateGrid())
        ExportDemoData();
}

QString TfrmGeneratePlexaDemoData::CellText(int Row, int Column) const
{
    const QTableWidgetItem *item = StringGrid1->item(Row, Column);
    // A cell without an item reads as empty text.
    return item ? item->text() : QString();
}

// Stops at the first bad cell, so the user gets one message at a time. Name and catheter are not
// checked.
bool TfrmGeneratePlexaDemoData::ValidateGrid()
{
    for (int row = 0; row < static_cast<int>(theSeries.size()); ++row) {
        // The micro sign is hard to type, so this one spelling is accepted. It is replaced in the
        // grid itself, before the check, so that the export reads the corrected unit too.
        if (CellText(row, gcUnit) == QStringLiteral("uM"))
            StringGrid1->setItem(row, gcUnit, new QTableWidgetItem(QString::fromUtf8("µM")));
        const QString unit = CellText(row, gcUnit);
        if (!AllowedUnits.contains(unit)) {
            UIServices().ShowMessage(QString::fromUtf8("%1 is not a valid unit. The following units are allowed: "
                                                       "mmol/L, mM, µmol/L, µM, g/dL, mg/dL, mg/L, mg/mL, µg/L, µg/mL")
                                         .arg(unit),
                                     mtWarning);
            return false;
        }
        const QString substance = CellText(row, gcSubstance);
        if (!AllowedSubstances.contains(substance)) {
            UIServices().ShowMessage(QStringLiteral("%1 is not a valid substance. The following substances are "
                                                    "allowed : Glucose, Lactate, Pyruvate, Glycerol, Glutamate, Urea")
                                         .arg(substance),
                                     mtWarning);
            return false;
        }
    }
    return true;
}

// Expects a grid that ValidateGrid has accepted. Cancelling the folder choice ends it without a
// message or a file.
void TfrmGeneratePlexaDemoData::ExportDemoData()
{
    const QString folder = ChooseFolder ? ChooseFolder(QStringLiteral("Enter destination directory")) : QString();
    if (folder.isEmpty())
        return;
    // Serves as the file name and is also given to the writer. A new one for each export keeps
    // repeated exports into the same folder apart.
    const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    // Trimmed in the fields themselves, so the user sees the values that are written.
    for (QLineEdit *edit : {lbleditPatientId, lbleditPatientLastName, lbleditPatientFirstName})
        edit->setText(edit->text().trimmed());
    // The cleaned form is for the folder name alone; the writer gets the ID as it stands in the
    // field.
    const QString cleanedID = CleanFileName(lbleditPatientId->text());
    QString target = QDir::cleanPath(folder);
    if (NamesASubFolder(cleanedID)) {
        target += QLatin1Char('/') + cleanedID;
        // Done before the writer runs, because the file goes into this folder. On failure nothing
        // is written.
        if (!MakeOwnerOnlyFolder(target)) {
            UIServices().ShowMessage(QStringLiteral("Export Failed\nThe folder %1 could not be created.").arg(target),
                                     mtError);
            return;
        }
    }
    const QString file = target + QLatin1Char('/') + guid + QStringLiteral(".xml");

    TPlexaWriter writer(FClock);
    writer.theGuid = guid;
    writer.theNote = lbleditNote->text();
    writer.thePatientID = lbleditPatientId->text();
    writer.theLastName = lbleditPatientLastName->text();
    writer.theFirstName = lbleditPatientFirstName->text();
    // The shift in days, relative to the original times of the series.
    writer.theOffset = offset;
    // Series, catheters, substances and units are parallel lists: entry i of each describes the
    // same series, so all four must grow together.
    for (int row = 0; row < static_cast<int>(theSeries.size()); ++row) {
        writer.theSeries.push_back(theSeries[static_cast<size_t>(row)]);
        writer.theCatheters << CellText(row, gcCatheter);
        writer.theSubstances << CellText(row, gcSubstance);
        writer.theUnits << CellText(row, gcUnit);
    }
    try {
        writer.GenerateXml(file);
    } catch (const Exception &failure) {
        UIServices().ShowMessage(QStringLiteral("Export Failed\n") + failure.Message(), mtError);
        // Returns here so that the message about the saved file appears only after GenerateXml has
        // finished without an exception.
        return;
    }
    UIServices().ShowMessage(QStringLiteral("Saved to file %1").arg(file), mtInformation);
}
