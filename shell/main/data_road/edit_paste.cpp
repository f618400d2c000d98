// Paste: the program's own clipboard records and text tables into new plot windows.

#include "shell/main/data_road/edit_paste.h"

#include "core/browse/browse_virtual_data.h"
#include "core/persist/velt_reader.h"
#include "core/series/tab_separated_text.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/persist/plot_clipboard_formats.h"
#include "plot/persist/qyv_stream_parser.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString ChecksumErrorText()
{
    return QCoreApplication::translate("TfrmMain", "Checksum error. The data might be corrupted");
}

// The history's copy of a pasted series: of its class, on its data set, assigned from it.
void AddPastedCopyToHistory(const TSerieObject &Series)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->AddSerie(Series.Clone(Series.GetDataSet(), true), 0, true);
}

// The window's plot laid out for what was pasted into it, and painted.
void LayOutPastedPlot(TPlotMDIChild &Child)
{
    TQyvObjectPlot &plot = *Child.Plot;
    plot.RecalcAllMaxAndMinsForTheAxes();
    plot.ArrangeAllAxis();
    Child.PlotTimeIntervalChanged();
    plot.Invalidate();
}

// What a text editor takes by the rule of its own paste: non-empty text always, rich text only
// when it accepts rich text.
bool TextEditorTakesFormat(const QTextEdit &Editor, const QMimeData &Held, const QString &Format)
{
    if (Editor.isReadOnly())
        return false;
    if (Format == QLatin1String("text/plain"))
        return !Held.text().isEmpty();
    return Editor.acceptRichText() &&
           (Format == QLatin1String("text/html") || Format == QLatin1String("application/x-qrichtext") ||
            Format == QLatin1String("application/x-qt-richtext"));
}

// Pastes Text into the focused line or text edit; false when no edit control has the focus.
bool PasteIntoFocusedEditControl(const QString &Text)
{
    QWidget *focused = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focused); line && !line->isReadOnly()) {
        line->insert(Text);
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(focused); edit && !edit->isReadOnly()) {
        edit->insertPlainText(Text);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focused); plain && !plain->isReadOnly()) {
        plain->insertPlainText(Text);
        return true;
    }
    return false;
}

// A text table read into series and shown; answers whether it made any.
bool PasteTextTable(TfrmMain &Main, const QString &Text)
{
    std::vector<std::unique_ptr<TSerieObject>> series;
    ConvertTabSeparatedTextToSeries(Text, series, uvInclude, QCoreApplication::translate("TfrmMain", "Pasted Series"),
                                    Main.Frame().Language().toUInt());
    return ShowPastedSeriesInNewPlotWindow(Main, series);
}

// A whole plot record read straight into a new window's plot. A stream that cannot be read
// leaves no window behind.
void PastePlotRecord(TfrmMain &Main, const QByteArray &Data)
{
    TPlotMDIChild *child = Main.ChildWindows().CreateMDIChild();
    TQyvObjectPlot &plot = *child->Plot;
    bool checksumsCorrect = true;
    const bool read = RunGuarded([&] {
        TVeltReader reader;
        checksumsCorrect =
            reader.ReadStream(Data, [&plot](int32_t id, TVeltReader &r) { plot.ReadItemFromStream(id, r); });
        plot.DoEndReadStream();
    });
    if (!read) {
        // Not closed: a close would leave an undo step for series never shown.
        delete child;
        return;
    }
    if (!checksumsCorrect)
        UIServices().ShowMessage(ChecksumErrorText(), mtError);
    for (const TSerieObject *series : plot.GetSeries().Items())
        AddPastedCopyToHistory(*series);
    LayOutPastedPlot(*child);
}

// Series and annotations of an object stream in a new plot window; the stream is read first,
// so that one that cannot be read makes no window.
void PasteObjects(TfrmMain &Main, const QByteArray &Data)
{
    std::vector<std::unique_ptr<TObject>> objects;
    bool checksumsCorrect = true;
    const bool read = RunGuarded([&] {
        QByteArray bytes = Data;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TQyvStreamParser parser(&Main);
        checksumsCorrect = parser.ReadObjects(objects, &buffer);
    });
    if (!read)
        return;
    if (!checksumsCorrect)
        UIServices().ShowMessage(ChecksumErrorText(), mtError);
    TPlotMDIChild *child = Main.ChildWindows().CreateMDIChild();
    TQyvObjectPlot &plot = *child->Plot;
    try {
        for (std::unique_ptr<TObject> &object : objects) {
            if (auto *series = dynamic_cast<TSerieObject *>(object.get())) {
                object.release();
                std::unique_ptr<TSerieObject> owned(series);
                series->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
                AddPastedCopyToHistory(*plot.AttachNewSerieToNewYAxis(std::move(owned)));
            } else if (auto *annotation = dynamic_cast<TAnnotationObject *>(object.get())) {
                object.release();
                plot.GetAnnotationObjectsList().AddAnnotationObject(std::unique_ptr<TAnnotationObject>(annotation));
                // Pasted annotations live only in this window until it is saved.
                child->MarkUnsavedWork();
            }
        }
    } catch (const std::exception &) {
        // A failure while attaching ends the loop; the objects left are freed with the list.
    }
    LayOutPastedPlot(*child);
}

} // namespace

bool PasteIsPossible(const TfrmMain &Main, const QMimeData *Held)
{
    if (!Held)
        return false;
    if (Held->hasFormat(VorelPlotObjectFormat) || Held->hasFormat(VorelObjectFormat) || Held->hasText())
        return true;
    const auto *richText = dynamic_cast<const TRichEditMDIChild *>(Main.Frame().MDIArea().currentSubWindow());
    if (!richText)
        return false;
    const QStringList formats = Held->formats();
    return std::any_of(formats.begin(), formats.end(),
                       [&](const QString &Format) { return TextEditorTakesFormat(*richText->Editor, *Held, Format); });
}

bool ShowPastedSeriesInNewPlotWindow(TfrmMain &Main, std::vector<std::unique_ptr<TSerieObject>> &Series)
{
    if (Series.empty())
        return false;
    TPlotMDIChild *child = Main.ChildWindows().CreateMDIChild();
    TQyvObjectPlot &plot = *child->Plot;
    bool attached = true;
    try {
        for (std::unique_ptr<TSerieObject> &series : Series) {
            series->GetDataSet()->SetVariable(std::make_unique<TPastedData>());
            AddPastedCopyToHistory(*plot.AttachNewSerieToNewYAxis(std::move(series)));
        }
    } catch (const std::exception &) {
        attached = false;
    }
    Series.clear();
    LayOutPastedPlot(*child);
    return attached;
}

void Paste(TfrmMain &Main, const QString *DroppedText)
{
    const THourglass hourglass;
    if (DroppedText && PasteTextTable(Main, *DroppedText))
        return;
    const QMimeData *held = Clipboard().GetMimeData();
    if (!held)
        return;
    if (held->hasFormat(VorelPlotObjectFormat)) {
        PastePlotRecord(Main, held->data(VorelPlotObjectFormat));
    } else if (held->hasFormat(VorelObjectFormat)) {
        PasteObjects(Main, held->data(VorelObjectFormat));
    } else if (held->hasText()) {
        const QString text = held->text();
        if (PasteIntoFocusedEditControl(text) || PasteTextTable(Main, text))
            return;
        // The wizard is the user's to work in: no hourglass over it.
        UIServices().EndHourglass();
        Main.DataRoad().RunImportWizard(QString(), true);
        UIServices().BeginHourglass();
    }
}
