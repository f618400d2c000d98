/*
 * Condenses each graded input into bars that give, for each period of the day, the percentage of
 * points at grades 1, 2 and 3. Calculate takes the start hour and the number of periods from the
 * stored text or, failing that, from a dialog preset with the values last confirmed. Both are
 * fields shared by decoding, dialog and counting, so they have to be settled before Summarize
 * runs, once per input, and fills that input's own result.
 */
#include "care/adverse_events/sm_adverse_event_summary.h"

#include "care/adverse_events/adverse_event_point.h"
#include "care/adverse_events/adverse_event_series.h"
#include "care/dialogs/adv_evnt_summary_dlg.h"
#include "care/dialogs/modal_runner.h"
#include "core/environment/settings_paths.h"
#include "core/format/sysutils_format.h"
#include "core/points/multivalue_point.h"
#include "core/series/multibar_series.h"
#include "platform/base/rounding.h"
#include "platform/base/tcolor.h"
#include "platform/base/tdatetime.h"
#include "platform/registry/registry.h"
#include "platform/xml/xml_document.h"
#include "plot/math/serie_math.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

QString TrSmAdverseEventSummary(const char *text)
{
    return QCoreApplication::translate("TSMAdverseEventSummary", text);
}

const QString kSummaryRoot = QStringLiteral("AdverseEventSummary");
const QString kSyncTimeOfDay = QStringLiteral("SyncTimeOfDay");
const QString kPeriodsPerDay = QStringLiteral("PeriodsPerDay");
const QString kRegSyncTimeOfDay = QStringLiteral("AESummary SyncTimeOfDay");
const QString kRegPeriodsPerDay = QStringLiteral("AESummary PeriodsPerDay");

} // namespace

TSMAdverseEventSummary::TSMAdverseEventSummary(TSerieMath &ASerieMath)
    : TSeriesMathFunction(ASerieMath), FXMLDocument(std::make_unique<TXmlDocument>())
{
}

TSMAdverseEventSummary::~TSMAdverseEventSummary() = default;

std::unique_ptr<TSerieObject> TSMAdverseEventSummary::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    auto series = std::make_unique<TMultibarSeries>(ADataSet);
    // Three parts for the three values Summarize puts in a bar, grade 1 first, coloured yellow,
    // orange and red.
    series->SetPartCount(3);
    series->SetColor(0, RGBToColor(255, 255, 0));
    series->SetColor(1, RGBToColor(255, 128, 0));
    series->SetColor(2, RGBToColor(255, 0, 0));
    series->SetFullBarWidth(true);
    return series;
}

bool TSMAdverseEventSummary::HandlesSeries(const TSerieObject &aSerieObject) const
{
    // Series derived from the adverse-event series are accepted too.
    return dynamic_cast<const TAdverseEventSeries *>(&aSerieObject) != nullptr;
}

bool TSMAdverseEventSummary::Decode(const QString &XML)
{
    if (XML.isEmpty())
        return false;
    FXMLDocument->LoadFromXml(XML);
    const TXmlNode root = FXMLDocument->DocumentElement();
    if (!root)
        return false;
    // The text holds whole seconds, the field a fraction of a day: 21600 becomes 0.25, and Encode
    // turns it back. A missing element leaves its field unchanged.
    if (const TXmlNode node = root.FindNode(kSyncTimeOfDay))
        SyncTimeOfDay = StrToInt(node.Text().trimmed()) / SecsPerDay;
    if (const TXmlNode node = root.FindNode(kPeriodsPerDay))
        PeriodsPerDay = StrToInt(node.Text().trimmed());
    return true;
}

QString TSMAdverseEventSummary::Encode()
{
    const TXmlNode root = FXMLDocument->CreateDocumentElement(kSummaryRoot);
    root.AddChildWithText(kSyncTimeOfDay, QString::number(Round(SyncTimeOfDay * SecsPerDay)));
    root.AddChildWithText(kPeriodsPerDay, QString::number(PeriodsPerDay));
    return FXMLDocument->SaveToXml();
}

bool TSMAdverseEventSummary::AskSettings()
{
    ReadSummaryPresets(PeriodsPerDay, SyncTimeOfDay);
    TfrmAdvEvntSummary dialog;
    dialog.SetPeriodsPerDay(PeriodsPerDay);
    dialog.SetSyncTimeOfDay(SyncTimeOfDay);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    SyncTimeOfDay = dialog.GetSyncTimeOfDay();
    PeriodsPerDay = dialog.GetPeriodsPerDay();
    // Reached only after OK, so a cancelled dialog leaves the saved presets as they were.
    WriteSummaryPresets(PeriodsPerDay, SyncTimeOfDay);
    return true;
}

bool TSMAdverseEventSummary::Calculate()
{
    TSeriesMathFunction::Calculate();
    QString settings = GetSerieMath().CustomCalcData;
    // Text without a root element leads to the dialog just as empty text does.
    if (!Decode(settings)) {
        if (!AskSettings())
            return true;
        settings = Encode();
    }
    // A period count below 1 would make periods without end.
    PeriodsPerDay = std::max(1, PeriodsPerDay);
    ResultingUnit = QStringLiteral("%");
    const std::vector<TQyvDataSet *> inputs = DataSetsIn();
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The first input uses the result data set already in place; later ones each start
        // another.
        if (i > 0)
            StartResultDataSet();
        Summarize(*inputs[i]);
        GetResultDataSet()->CustomCalcData = settings;
        FinishResult(Format(TrSmAdverseEventSummary("Summary (%s)"), {inputs[i]->GetCaption()}, FormatSettings()),
                     {inputs[i]});
    }
    return true;
}

void TSMAdverseEventSummary::Summarize(const TQyvDataSet &Input)
{
    const TPointList &points = Input.GetPoints();
    // An empty input gives a result without bars, and there would be no first point to take the
    // day from.
    if (points.empty())
        return;
    double smallest = points.front()->XValue;
    for (const auto &point : points)
        smallest = std::min(smallest, point->XValue);
    // Midnight of the earliest point's day; periods are numbered from the start hour on that day.
    const double day = std::trunc(smallest);
    // The period that holds t, counted from the first day's start hour in whole milliseconds:
    // a point at a period's start is in it, and a point before the start hour is in the period
    // that ends there (not, as a cut toward zero would have it, in the one after).
    const auto period = [&](double t) {
        const int64_t span = static_cast<int64_t>(MSecsPerDay);
        const int64_t scaled = Round((t - day - SyncTimeOfDay) * MSecsPerDay) * PeriodsPerDay;
        // Integer division cuts toward zero, so negative values are rounded down by hand. With
        // four periods from 6:00, 13:00 is 7 h after the start, times 4 is 28 h, and 28 / 24 gives
        // period 1. At 5:00 the value is -4 h, which gives period -1 instead of 0.
        return scaled >= 0 ? scaled / span : -((span - 1 - scaled) / span);
    };
    int64_t total = 0;
    int64_t grades[3] = {0, 0, 0};
    const auto Emit = [&](int64_t k) {
        auto bar = std::make_unique<TMultivaluePoint>();
        // A bar stands at the end of its period: with four periods from 6:00, period 1 runs from
        // 12:00 to 18:00 and its bar is at 18:00.
        bar->XValue = static_cast<double>(k + 1) / PeriodsPerDay + SyncTimeOfDay + day;
        bar->Value.assign(3, 0.0);
        // A period without points keeps its three zeros, and the division by zero is avoided.
        if (total > 0) {
            for (int g = 0; g < 3; ++g)
                bar->Value[static_cast<size_t>(g)] = static_cast<double>(grades[g]) * 100 / static_cast<double>(total);
            // The height is the sum of the parts: of 20 points, 5, 2 and 1 at grades 1 to 3 give
            // 25, 10 and 5, and 40 in all.
            bar->YValue = static_cast<double>(grades[0] + grades[1] + grades[2]) * 100 / static_cast<double>(total);
        }
        AddResultPoint(std::move(bar));
    };
    int64_t current = period(points.front()->XValue);
    for (const auto &point : points) {
        const int64_t p = period(point->XValue);
        if (p != current) {
            Emit(current);
            total = 0;
            std::fill(std::begin(grades), std::end(grades), 0);
            // Periods skipped between two points get bars of zeros, so the counters are cleared
            // first. A step from period 1 to 4 emits 1 with its counts, then 2 and 3 empty.
            for (int64_t k = current + 1; k < p; ++k)
                Emit(k);
            current = p;
        }
        // Points of grade 0 count here as well, so the percentages refer to all points of the
        // period.
        ++total;
        const int32_t grade = GradeOf(*point);
        if (grade >= 1 && grade <= 3)
            ++grades[grade - 1];
    }
    // The loop emits a period only when a later point leaves it, so the last one is still open
    // here.
    Emit(current);
}

void ReadSummaryPresets(int32_t &PeriodsPerDay, double &SyncTimeOfDay)
{
    TRegistry registry;
    // When the key cannot be opened, the caller's values stand as the presets.
    if (!registry.OpenKeyReadOnly(RegPathApplication))
        return;
    // Reading a missing number raises; absent values keep what the caller has.
    if (registry.ValueExists(kRegSyncTimeOfDay))
        SyncTimeOfDay = registry.ReadFloat(kRegSyncTimeOfDay);
    if (registry.ValueExists(kRegPeriodsPerDay))
        PeriodsPerDay = registry.ReadInteger(kRegPeriodsPerDay);
}

void WriteSummaryPresets(int32_t PeriodsPerDay, double SyncTimeOfDay)
{
    TRegistry registry;
    // Failing to save is silent: the calculation goes on, and only the presets are not kept.
    if (!registry.OpenKey(RegPathApplication, true))
        return;
    // Stored as a fraction of a day, as ReadSummaryPresets expects, unlike the whole seconds of
    // the XML text.
    registry.WriteFloat(kRegSyncTimeOfDay, SyncTimeOfDay);
    registry.WriteInteger(kRegPeriodsPerDay, PeriodsPerDay);
}
