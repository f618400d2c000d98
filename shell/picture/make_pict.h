#pragma once

#include "shell/picture/picture_types.h"

#include <QDialog>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TBmpToGif;
class TPictureImage;
class TQyvObjectPlot;

// "Make Picture": turns the plot of the active plot window into an SVG or PDF picture, a bitmap
// or a GIF file, saved to a file and, but for GIF, copied to the clipboard. One exists at a time.
// Its controls carry their names as object names.
class TfrmMakePicture : public QDialog
{
public:
    explicit TfrmMakePicture(QWidget *AOwner = nullptr);
    ~TfrmMakePicture() override;

    static constexpr int HelpContext = 1051;
    // The picture dialog that exists, or nullptr.
    static TfrmMakePicture *Current();

    // The plot to turn into a picture; not owned.
    void SetThePlotToCopy(TQyvObjectPlot *Plot);
    TQyvObjectPlot *GetThePlotToCopy() const;

    // Shows the dialog modally; an error of drawing or saving closes it and is raised here.
    int Execute();

    // What showing, OK and Cancel do; Execute runs them for the user's actions.
    void FormShow();
    void btnOKClick();
    void btnCancelClick() { reject(); }
    void cboxImageTypeClick();

    TPictureType ImageType() const;
    const QImage *GetPreviewBitmap() const { return PreviewBitmap.get(); }
    TBmpToGif *GetBmpToGif() const { return BmpToGif1; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FormCreate();
    void FormDestroy();
    void ArrangeControls();
    // The plot, or an error when there is none (any more).
    TQyvObjectPlot &PlotToCopy() const;
    // The plot drawn into a new preview bitmap of Width x Height pixels, shown in the preview.
    void RenderPreview(int Width, int Height, bool TextAntialiasing);
    // The size the edits give, or nullopt with the offending edit focused.
    std::optional<QSize> ReadPictureSize();
    // The file chosen in the save dialog with the type's extension, after the question about
    // overwriting; empty when the user chose none.
    QString AskFileName(TPictureType Type);
    // Runs a handler of a user action; its error closes the dialog and waits for Execute.
    void RunForUser(void (TfrmMakePicture::*Handler)());

    TPictureImage *imgPreview;
    QLabel *Image1;
    QLabel *lblInformation;
    QLabel *lblCreate;
    QComboBox *cboxImageType;
    QLabel *lblWidth;
    QLineEdit *editWidth;
    QLabel *lblHeight;
    QLineEdit *editHeight;
    QLabel *lblCopyTo;
    QCheckBox *cboxClipBoard;
    QCheckBox *cboxSaveToFile;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TBmpToGif *BmpToGif1;
    QVBoxLayout *FButtonColumn;

    std::unique_ptr<QImage> PreviewBitmap;
    QPointer<TQyvObjectPlot> ThePlotToCopy;
    std::exception_ptr FPendingError;
};

// Makes a picture of Plot through the dialog, or brings up the one that is already open; errors
// of drawing or saving are raised.
void MakePictureOfPlot(TQyvObjectPlot *Plot, QWidget *Parent);
