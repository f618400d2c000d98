/*
 * Puts the marked area, the selected series, the selected annotations or the whole plot on the
 * clipboard, in that order of preference. CopyToClipboard makes the choice, lets SeriesToCopy
 * build independent copies of the series, and turns these into a text table and an object stream.
 * Annotations go out as a stream only. The copies live until their branch ends, so the table and
 * the parser can work with plain pointers to them.
 */
#include "core/axis/axis.h"
#include "core/points/xy_point.h"
#include "platform/clipboard/clipboard.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/persist/plot_clipboard_formats.h"
#include "plot/persist/qyv_stream_parser.h"
#include "plot/table/series_table.h"

#include <QBuffer>

namespace {

// The tab-separated table of the series, as the series table writes it.
QString SeriesText(const std::vector<std::unique_ptr<TSerieObject>> &Series, TSerieAxisCapabilities XFormat,
                   bool includeDetails)
{
    TSeriesTable table;
    table.SetDelimiter(QLatin1Char('\t'));
    table.SetKeepUpdated(false);
    table.SetDetails(includeDetails);
    table.SetXFormat(XFormat);
    // The table gets plain pointers, so the series must outlive it; the text is made before this
    // function returns.
    for (const auto &serie : Series)
        table.AddSeriesToStructure(serie.get());
    table.Update();
    QString text;
    table.MakeString(text);
    return text;
}

// Create gives a point of the same class as the source, and Assign then fills in the rest. Returns
// nullptr when the created point is no control point; the copy is freed in that case.
std::unique_ptr<TControlPoint> CopyOfControlPoint(const TControlPoint &Point)
{
    std::unique_ptr<TXYPoint> copy = Point.Create(Point.XValue, Point.YValue);
    copy->Assign(Point);
    auto *control = dynamic_cast<TControlPoint *>(copy.get());
    if (!control)
        return nullptr;
    // The cast has succeeded, so ownership moves from the TXYPoint pointer to the returned one;
    // without the release both would free the same object.
    copy.release();
    return std::unique_ptr<TControlPoint>(control);
}

std::vector<TSerieObject *> Pointers(const std::vector<std::unique_ptr<TSerieObject>> &Series)
{
    std::vector<TSerieObject *> pointers;
    pointers.reserve(Series.size());
    for (const auto &serie : Series)
        pointers.push_back(serie.get());
    return pointers;
}

} // namespace

// One selected axis is enough to refuse the copy, whatever else is selected. An empty selection is
// allowed, since CopyToClipboard then takes the whole plot.
bool TQyvObjectPlot::CanCopyToClipboard() const
{
    for (const auto &item : FActivePlotObjectsList)
        if (dynamic_cast<const TAxis *>(item->ActiveObject))
            return false;
    return true;
}

std::vector<TAnnotationObject *> TQyvObjectPlot::SelectedAnnotationsInSelectionOrder() const
{
    std::vector<TAnnotationObject *> annotations;
    for (const auto &item : FActivePlotObjectsList)
        if (TAnnotationObject *annotation = AnnotationOf(item->ActiveObject))
            annotations.push_back(annotation);
    return annotations;
}

// A marked area takes every series, selected or not, and cuts each to the area; without one,
// AllSeries decides between all series and the selected ones. The results are independent objects
// in plot order.
std::vector<std::unique_ptr<TSerieObject>> TQyvObjectPlot::SeriesToCopy(bool AllSeries) const
{
    const bool clipped = FPlotAreaHasBeenMarked;
    const double first = GetFirstMarkedTime();
    const double last = GetLastMarkedTime();
    std::vector<std::unique_ptr<TSerieObject>> copies;
    for (TSerieObject *serie : FSeries.Items()) {
        if (!AllSeries && !clipped && !IsActiveSeries(serie))
            continue;
        std::unique_ptr<TSerieObject> copy = serie->Create(nullptr);
        copy->Assign(*serie);
        if (clipped) {
            // The points are removed from a copy of the data set, so the plot's own series keeps
            // all of its points.
            TQyvDataSetPtr dataSet = serie->GetDataSet()->Create();
            dataSet->Assign(*serie->GetDataSet());
            // Both ends belong to the area.
            const auto outside = [&copy, first, last](const TXYPoint &p) {
                // The X is the one the present view shows, not the stored one, because the ends of
                // the area are taken from that view. With an area from 2 to 5, points at 2 and 5
                // stay and one at 5.1 goes.
                const double x = copy->FilterXValueToPresentView(p);
                return x < first || x > last;
            };
            // From the back: the points outside lie at the ends, so each removal is cheap.
            for (int32_t i = dataSet->Count() - 1; i >= 0; --i)
                if (outside(*dataSet->Get(i)))
                    dataSet->Delete(i);
            // Control points are rebuilt from the source: clearing first keeps any that Assign
            // brought along from standing there twice, and only those inside the area are added
            // again.
            dataSet->ClearControlPoints();
            for (const auto &control : serie->GetDataSet()->GetControlPoints())
                if (std::unique_ptr<TControlPoint> copied = CopyOfControlPoint(*control); copied && !outside(*copied))
                    dataSet->AddControlPoint(std::move(copied));
            copy->SetDataSet(dataSet.release());
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

void TQyvObjectPlot::CopyToClipboard(bool includeDetails)
{
    TQyvStreamParser parser;
    TClipboardContents contents;
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    // The marked area comes first because it needs no selected series. SeriesToCopy(false) covers
    // both cases.
    if (FPlotAreaHasBeenMarked || !FActiveSeriesList.empty()) {
        const std::vector<std::unique_ptr<TSerieObject>> copies = SeriesToCopy(false);
        contents.SetText(SeriesText(copies, GetXAxisFormat(), includeDetails));
        parser.SaveSeries(true, Pointers(copies), &buffer);
        contents.AddData(VorelObjectFormat, stream);
    } else if (const std::vector<TAnnotationObject *> annotations = SelectedAnnotationsInSelectionOrder();
               !annotations.empty())
    {
        parser.SaveAnnotationObjects(annotations, &buffer);
        contents.AddData(VorelObjectFormat, stream);
    } else {
        // The copies serve only the text here; the stream is written from the plot itself, so that
        // it also holds axes, annotations and settings.
        const std::vector<std::unique_ptr<TSerieObject>> copies = SeriesToCopy(true);
        contents.SetText(SeriesText(copies, GetXAxisFormat(), includeDetails));
        parser.SavePlot(*this, &buffer);
        contents.AddData(VorelPlotObjectFormat, stream);
    }
    // Placed once, after text and stream have both been added, so one copy action offers them
    // together.
    contents.Place();
}
