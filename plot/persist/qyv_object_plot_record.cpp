#include "core/axis/axis.h"
#include "core/browse/browse_virtual_data.h"
#include "core/series/serie_registry.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/annotations/annotation_plot.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/persist/plot_record_ids.h"

#include <QMdiSubWindow>
#include <algorithm>

namespace {

int32_t WindowStateNumber(Qt::WindowStates State)
{
    if (State.testFlag(Qt::WindowMinimized))
        return 1;
    if (State.testFlag(Qt::WindowMaximized))
        return 2;
    return 0;
}

Qt::WindowStates WindowStateFromNumber(int32_t Value)
{
    switch (Value) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

} // namespace

QWidget *TQyvObjectPlot::NearestForm() const
{
    // A plot window is a sub-window of the main window's work area, no window of its own: the
    // main window above it is not the plot's form.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w) || w->isWindow())
            return w;
    return nullptr;
}

namespace {

// The client area of a form: a sub-window's widget, else the form itself.
const QWidget &ClientAreaOf(const QWidget &Form)
{
    const auto *subWindow = qobject_cast<const QMdiSubWindow *>(&Form);
    return subWindow && subWindow->widget() ? *subWindow->widget() : Form;
}

} // namespace

// Writing ------------------------------------------------------------------------------------------

void TQyvObjectPlot::SaveToStream(TVeltWriter &VeltWriter)
{
    if (const QWidget *form = NearestForm()) {
        // Position and size as move() and resize() take them back when the record is read; the
        // margins from the edges of the form's client area to the plot.
        const QWidget &client = ClientAreaOf(*form);
        const int32_t topMargin = mapTo(&client, QPoint(0, 0)).y();
        VeltWriter.WriteString(idFormCaption, form->windowTitle());
        VeltWriter.WriteInteger(idFormLeft, form->x());
        VeltWriter.WriteInteger(idFormTop, form->y());
        VeltWriter.WriteInteger(idFormHeight, form->height());
        VeltWriter.WriteInteger(idFormWidth, form->width());
        VeltWriter.WriteInteger(idPlotTopMargin, topMargin);
        VeltWriter.WriteInteger(idPlotBottomMargin, client.height() - topMargin - height());
        VeltWriter.WriteInteger(idFormWindowState, WindowStateNumber(form->windowState()));
    }
    VeltWriter.WriteBoolean(idSeparateCurves, FSeparateCurves);
    for (TAxis *axis : FXAxis.Items())
        axis->SaveToStream(VeltWriter);
    for (TAxis *axis : FYAxis.Items())
        axis->SaveToStream(VeltWriter);
    for (TSerieObject *serie : FSeries.Items())
        serie->SaveToStream(VeltWriter);
    VeltWriter.FoldBegin(idAnnotationsFold);
    for (int32_t i = 0; i < FAnnotationObjectsList->Count(); ++i)
        FAnnotationObjectsList->Get(i)->SaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
    VeltWriter.WriteInteger(idPlotSynchronizeState, FPlotSynchronizeState);
    VeltWriter.WriteInteger(idPlotIndex100State, FPlotIndex100State);
    const QString comment = GetRichTextComment();
    if (!comment.isEmpty())
        VeltWriter.WriteString(idRichTextComment, comment);
}

// Reading ------------------------------------------------------------------------------------------

void TQyvObjectPlot::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case idSeriesFold:
    case idPlotFold:
    case idAnnotationsFold:
        VeltReader.FoldBegin(id);
        return;
    case idXAxisFold:
    case idYAxisFold:
        ReadAxisFold(id, VeltReader);
        return;
    case idRichTextComment:
        SetRichTextComment(VeltReader.ReadString());
        return;
    case idFormCaption: {
        const QString caption = VeltReader.ReadString();
        if (QWidget *form = NearestForm())
            form->setWindowTitle(caption);
        return;
    }
    case idFormWindowState:
    case idFormLeft:
    case idFormTop:
    case idFormWidth:
    case idFormHeight:
        ApplyFormItem(id, VeltReader.ReadInteger());
        return;
    case idPlotSynchronizeState:
        SetPlotSynchronizeState(static_cast<TSeriesSynchronizeState>(std::clamp(VeltReader.ReadInteger(), 0, 2)));
        return;
    case idPlotIndex100State:
        SetPlotIndex100State(VeltReader.ReadInteger() == 1 ? pisIndexed : pisNormal);
        return;
    case idSeparateCurves:
        SetSeparateCurves(VeltReader.ReadBoolean());
        return;
    default:
        break;
    }
    if (id >= idFirstAnnotation && id <= idLastAnnotation) {
        // A plot has one annotation of its own, which every new plot starts with: the one read
        // takes its place.
        if (TAnnotationPlot *own = FAnnotationObjectsList->PlotAnnotation(); own && id == AnnotationPlotRecordType) {
            RemoveObjectNotification(own);
            FAnnotationObjectsList->RemoveAnnotationObject(own);
        }
        FRecordReadingObject = {nullptr, nullptr, FAnnotationObjectsList->AddAnnotationForRecordType(id)};
        VeltReader.FoldBegin(id);
        return;
    }
    if (std::unique_ptr<TSerieObject> serie = CreateSeries(id, nullptr)) {
        ReadSerieFold(std::move(serie), id, VeltReader);
        return;
    }
    if (FRecordReadingObject.Annotation)
        FRecordReadingObject.Annotation->ReadItemFromStream(id, VeltReader);
    else if (FRecordReadingObject.Axis)
        FRecordReadingObject.Axis->ReadItemFromStream(id, VeltReader);
    else if (FRecordReadingObject.Serie)
        ReadSerieAxisItem(id, VeltReader);
    else
        VeltReader.SkipItem();
}

void TQyvObjectPlot::ReadAxisFold(int32_t id, TVeltReader &VeltReader)
{
    const bool horizontal = id == idXAxisFold;
    TAxisList &list = horizontal ? FXAxis : FYAxis;
    auto axis = std::make_unique<TAxis>(&GetCanvas(), TPoint{0, 0}, horizontal ? TPoint{10, 0} : TPoint{0, 10});
    // The list numbers its axes by position.
    TAxis *added = list.Add(std::move(axis));
    FRecordReadingObject = {added, nullptr, nullptr};
    VeltReader.FoldBegin(id);
}

void TQyvObjectPlot::ReadSerieFold(std::unique_ptr<TSerieObject> Serie, int32_t id, TVeltReader &VeltReader)
{
    Serie->GetDataSet()->SetVariable(std::make_unique<TPastedData>());
    Serie->SetUseCanvas(&GetCanvas());
    Serie->SetPlotAreaInSuperCoordinates(FPlotArea->GetBoundsRect());
    TSerieObject &serie = *Serie;
    // Without axes until its items 12 and 13 name them; no layout or owner event while reading.
    FSeries.Add(std::move(Serie));
    const TQyvDataSetChangedEvent handler(this, &TQyvObjectPlot::DataSetChanged);
    serie.GetDataSet()->SetEditingDataChangedCallback(this, handler, handler);
    FRecordReadingObject = {nullptr, &serie, nullptr};
    VeltReader.FoldBegin(id);
}

void TQyvObjectPlot::ReadSerieAxisItem(int32_t id, TVeltReader &VeltReader)
{
    TSerieObject &serie = *FRecordReadingObject.Serie;
    if (id == idSerieXAxisPosition) {
        // A position the plot does not have leaves the series without an X axis.
        if (TAxis *axis = FXAxis.Get(VeltReader.ReadInteger()))
            serie.SetUseXAxis(axis);
    } else if (id == idSerieYAxisPosition) {
        // A position the plot does not have means the first Y axis (none when there is none).
        TAxis *axis = FYAxis.Get(VeltReader.ReadInteger());
        serie.SetUseYAxis(axis ? axis : FYAxis.Get(0));
    } else {
        serie.ReadItemFromStream(id, VeltReader);
    }
}

void TQyvObjectPlot::ApplyFormItem(int32_t id, int32_t Value)
{
    QWidget *form = NearestForm();
    if (!form)
        return;
    switch (id) {
    case idFormWindowState:
        // Only a change: a sub-window told its state anew takes its last restored size back.
        if (WindowStateNumber(form->windowState()) != WindowStateNumber(WindowStateFromNumber(Value)))
            form->setWindowState(WindowStateFromNumber(Value));
        break;
    case idFormLeft:
        form->move(Value, form->y());
        break;
    case idFormTop:
        form->move(form->x(), Value);
        break;
    case idFormWidth:
        form->resize(Value, form->height());
        break;
    case idFormHeight:
        form->resize(form->width(), Value);
        break;
    default:
        break;
    }
}

void TQyvObjectPlot::DoEndReadStream(const QString &FileName)
{
    FRecordReadingObject = {};
    for (TSerieObject *serie : FSeries.Items())
        serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    RecalcAllMaxAndMinsForTheAxes();
    for (TSerieObject *serie : FSeries.Items())
        serie->ShowUserMessagesRead(FileName);
    FAnnotationObjectsList->ShowUserMessagesRead();
}
