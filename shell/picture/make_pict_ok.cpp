#include "shell/picture/make_pict.h"

#include "core/environment/file_routines.h"
#include "platform/base/ui_services.h"
#include "platform/clipboard/clipboard.h"
#include "plot/control/patient_named_in_text.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/picture/bmp_to_gif.h"
#include "shell/picture/replace_extension.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "shell/services/overwrite_question.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <cstdint>

namespace {

// Larger pictures would ask for gigabytes; such a size counts as no size at all.
constexpr int64_t MaxPicturePixels = int64_t(64) * 1000 * 1000;

// The edit's value when it is a whole number of at least 1; the edit gets the focus first.
std::optional<int> ReadPictureDimension(QLineEdit *Edit)
{
    Edit->setFocus();
    bool ok = false;
    const int value = Edit->text().toInt(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

// The caption of the window that shows the plot, made a file name; "Plot" when it has none or
// names the patient: a file name is seen in folders, mails and the recent-files lists, where
// the picture's contents are not.
QString PictureNameOf(const TQyvObjectPlot &Plot)
{
    QString caption;
    for (const QWidget *at = Plot.parentWidget(); at; at = at->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(at) || at->isWindow()) {
            caption = at->windowTitle();
            break;
        }
    const QString name = NamesAPatientOf(Plot, caption) ? QString() : CleanFileName(caption);
    return name.isEmpty() ? QCoreApplication::translate("TfrmMakePicture", "Plot") : name;
}

} // namespace

std::optional<QSize> TfrmMakePicture::ReadPictureSize()
{
    const std::optional<int> width = ReadPictureDimension(editWidth);
    if (!width)
        return std::nullopt;
    const std::optional<int> height = ReadPictureDimension(editHeight);
    if (!height)
        return std::nullopt;
    if (int64_t(*width) * *height > MaxPicturePixels) {
        editWidth->setFocus();
        return std::nullopt;
    }
    return QSize(*width, *height);
}

QString TfrmMakePicture::AskFileName(TPictureType Type)
{
    const TPictureTypeInfo info = PictureTypeInfo(Type);
    // The window's caption is the name offered: a picture is named after what it shows.
    const std::optional<QString> chosen = DialogServices().SaveFileName(
        tr("Save As"), QString(), QtFileFilter(info.Filter), PictureNameOf(PlotToCopy()) + info.Extension);
    if (!chosen || chosen->isEmpty())
        return {};
    // The question is about the file that will be written, with its extension put right.
    QString name = *chosen;
    ReplaceExtension(name, info.Extension);
    if (NeedsOverwriteQuestion(name) &&
        UIServices().Ask(OverwriteQuestionText(name), mtConfirmation, Buttons({mbYes, mbNo, mbCancel})) != mrYes)
        return {};
    return name;
}

void TfrmMakePicture::btnOKClick()
{
    const TPictureType type = ImageType();
    QSize size(10, 10);
    if (editWidth->isEnabled()) {
        const std::optional<QSize> read = ReadPictureSize();
        if (!read)
            return;
        size = *read;
    }
    const QString fileName = cboxSaveToFile->isChecked() ? AskFileName(type) : QString();
    switch (type) {
    case ptSvg:
    case ptPdf:
        PlotToCopy().CreateWindowsMetaFile(cboxClipBoard->isChecked(), fileName, type == ptPdf);
        break;
    case ptBitmap: {
        RenderPreview(size.width(), size.height(), true);
        // A clipboard that fails still lets the file be written; its error is raised after.
        std::exception_ptr clipboardError;
        if (cboxClipBoard->isChecked()) {
            try {
                TClipboardContents contents;
                contents.SetImage(*PreviewBitmap);
                contents.Place();
            } catch (...) {
                clipboardError = std::current_exception();
            }
        }
        if (!fileName.isEmpty())
            BmpToGif1->SaveAs(TBmpToGif::BMP, fileName);
        if (clipboardError)
            std::rethrow_exception(clipboardError);
        break;
    }
    case ptGif:
        if (!fileName.isEmpty()) {
            // Few colours keep the GIF file exact: no blended edges, not even of text.
            RenderPreview(size.width(), size.height(), false);
            BmpToGif1->SaveAs(TBmpToGif::GIF, fileName);
        }
        break;
    }
    accept();
}
