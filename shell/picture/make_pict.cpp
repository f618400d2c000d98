/*
 * Builds the picture dialog, draws the plot into a preview bitmap and carries errors out of event
 * handlers to the caller. MakePictureOfPlot creates the dialog and Execute runs it modally;
 * showing it fills in a default size and renders a first preview. RunForUser wraps the show and OK
 * handlers, so that an exception ends the dialog and is rethrown by Execute. RenderPreview
 * replaces the one bitmap that the dialog owns and that the preview control and, through it, the
 * BMP and GIF writer read.
 */
#include "shell/picture/make_pict.h"

#include "care/dialogs/modal_runner.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/canvas/qt_canvas.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/dialogs/dialog_layout.h"
#include "shell/picture/bmp_to_gif.h"
#include "shell/picture/picture_image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor; MakePictureOfPlot looks here for a dialog
// that is already open.
TfrmMakePicture *CurrentMakePicture = nullptr;

} // namespace

TfrmMakePicture::TfrmMakePicture(QWidget *AOwner) : QDialog(AOwner)
{
    CurrentMakePicture = this;
    setWindowTitle(tr("Make Picture"));
    Image1 = new QLabel(this);
    lblInformation = new QLabel(this);
    lblInformation->setWordWrap(true);
    imgPreview = new TPictureImage(this);
    lblCreate = new QLabel(tr("Create"), this);
    cboxImageType = new QComboBox(this);
    // The items go in by enumeration value, because ImageType casts the list index straight back
    // to TPictureType.
    for (int type = 0; type < PictureTypeCount; ++type)
        cboxImageType->addItem(PictureTypeInfo(static_cast<TPictureType>(type)).Caption);
    lblWidth = new QLabel(tr("W:"), this);
    editWidth = new QLineEdit(this);
    lblHeight = new QLabel(tr("H:"), this);
    editHeight = new QLineEdit(this);
    lblCopyTo = new QLabel(tr("Copy to"), this);
    cboxClipBoard = new QCheckBox(tr("Clipboard"), this);
    cboxClipBoard->setChecked(true);
    cboxSaveToFile = new QCheckBox(tr("Save to File"), this);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    BmpToGif1 = new TBmpToGif(this);
    BmpToGif1->SetImage(imgPreview);
    NameControls(this, {{Image1, "Image1"},
                        {lblInformation, "lblInformation"},
                        {imgPreview, "imgPreview"},
                        {lblCreate, "lblCreate"},
                        {cboxImageType, "cboxImageType"},
                        {lblWidth, "lblWidth"},
                        {editWidth, "editWidth"},
                        {lblHeight, "lblHeight"},
                        {editHeight, "editHeight"},
                        {lblCopyTo, "lblCopyTo"},
                        {cboxClipBoard, "cboxClipBoard"},
                        {cboxSaveToFile, "cboxSaveToFile"},
                        {btnOK, "btnOK"},
                        {btnCancel, "btnCancel"}});
    // Connected only after the list is filled: the first item added moves the index from -1 to 0,
    // and the handler would then use labels and edits not yet created.
    connect(cboxImageType, &QComboBox::currentIndexChanged, this, [this] { cboxImageTypeClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunForUser(&TfrmMakePicture::btnOKClick); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    auto *information = new QHBoxLayout;
    information->addWidget(Image1, 0, Qt::AlignTop);
    information->addWidget(lblInformation, 1);
    auto *size = new QHBoxLayout;
    size->setSpacing(5); // each edit 5 pixels right of its label
    size->addWidget(lblWidth);
    size->addWidget(editWidth);
    size->addSpacing(10);
    size->addWidget(lblHeight);
    size->addWidget(editHeight);
    size->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    // Kept because ArrangeControls sets this column's spacing from the button height when the
    // dialog is shown.
    FButtonColumn = buttons;
    auto *settings = new QVBoxLayout;
    settings->addWidget(lblCreate);
    settings->addWidget(cboxImageType);
    settings->addLayout(size);
    settings->addSpacing(8);
    settings->addWidget(lblCopyTo);
    settings->addWidget(cboxClipBoard);
    settings->addWidget(cboxSaveToFile);
    settings->addStretch(1);
    settings->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addWidget(imgPreview, 1);
    body->addLayout(settings);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(information);
    layout->addLayout(body, 1);
    FormCreate();
}

TfrmMakePicture::~TfrmMakePicture()
{
    FormDestroy();
    // The comparison keeps the entry of a dialog constructed later from being wiped.
    if (CurrentMakePicture == this)
        CurrentMakePicture = nullptr;
}

TfrmMakePicture *TfrmMakePicture::Current() { return CurrentMakePicture; }

void TfrmMakePicture::SetThePlotToCopy(TQyvObjectPlot *Plot) { ThePlotToCopy = Plot; }

TQyvObjectPlot *TfrmMakePicture::GetThePlotToCopy() const { return ThePlotToCopy; }

void TfrmMakePicture::FormCreate()
{
    setProperty("HelpContext", HelpContext);
    cboxImageType->setCurrentIndex(ptGif);
    // The index signal comes only when the index changes; the direct call sets the enabled states
    // in either case.
    cboxImageTypeClick();
}

void TfrmMakePicture::FormDestroy()
{
    // The control holds a bare pointer, so it is cleared before the bitmap is freed. As a child
    // widget it is deleted by the base class destructor, after this dialog's members are gone.
    imgPreview->SetBitmap(nullptr);
    PreviewBitmap.reset();
}

TQyvObjectPlot &TfrmMakePicture::PlotToCopy() const
{
    // The QPointer turns null by itself when the plot is destroyed while the dialog is open.
    if (!ThePlotToCopy)
        throw Exception(tr("There is no plot to make a picture of."));
    return *ThePlotToCopy;
}

TPictureType TfrmMakePicture::ImageType() const { return static_cast<TPictureType>(cboxImageType->currentIndex()); }

void TfrmMakePicture::cboxImageTypeClick()
{
    // The size edits' enabled state is also what btnOKClick checks before it reads a size. GIF
    // enables the edits and disables the clipboard box, SVG and PDF do the reverse, and a bitmap
    // enables both.
    const bool sized = HasPixelSize(ImageType());
    for (QWidget *control : std::initializer_list<QWidget *>{lblWidth, editWidth, lblHeight, editHeight})
        control->setEnabled(sized);
    cboxClipBoard->setEnabled(ImageType() != ptGif);
}

void TfrmMakePicture::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window; they must not reset the size the user typed or redraw the preview.
    if (!Event->spontaneous())
        RunForUser(&TfrmMakePicture::FormShow);
}

void TfrmMakePicture::FormShow()
{
    lblInformation->setText(tr("%1 will convert the active plot into a picture of Your choosing.").arg(EditionName));
    editWidth->setText(QStringLiteral("500"));
    editHeight->setText(QStringLiteral("320"));
    ArrangeControls();
    const QSize screenSize = screen()->geometry().size();
    // The first preview takes half the screen in each direction, not the size in the edits: 960 x
    // 540 on a 1920 x 1080 screen.
    RenderPreview(screenSize.width() / 2, screenSize.height() / 2, true);
}

void TfrmMakePicture::ArrangeControls()
{
    const QSize screenSize = screen()->geometry().size();
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
    for (QCheckBox *box : {cboxClipBoard, cboxSaveToFile})
        box->setMinimumWidth(screenSize.width() / 40 + box->fontMetrics().horizontalAdvance(box->text()));
    // Room for six digits, plus 12 pixels beside the text.
    const int editWidthInPixels = editWidth->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12;
    for (QLineEdit *edit : {editWidth, editHeight})
        edit->setFixedWidth(editWidthInPixels);
    // With an OK button 24 pixels high, the spacing set below is 6, so Cancel starts 30 pixels
    // under OK's top.
    SizeButtonsAlike({btnOK, btnCancel});
    // Cancel's top 5/4 of a button height below OK's.
    FButtonColumn->setSpacing(btnOK->height() / 4);
    imgPreview->setMinimumSize(screenSize / 4);
}

void TfrmMakePicture::RenderPreview(int Width, int Height, bool TextAntialiasing)
{
    // The old bitmap is let go before the new one is allocated, so two large pictures are never
    // held together. If anything below raises, the preview stays empty instead of pointing at
    // freed memory.
    imgPreview->SetBitmap(nullptr);
    PreviewBitmap.reset();
    TQyvObjectPlot &plot = PlotToCopy();
    auto bitmap = std::make_unique<QImage>(Width, Height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null rather than by throwing.
    if (bitmap->isNull())
        throw Exception(tr("There is not enough memory for a picture of %1 x %2 pixels.").arg(Width).arg(Height));
    {
        // The enclosing block destroys the canvas, which draws on the image, before the image is
        // handed to the preview.
        TQtCanvas canvas(*bitmap);
        canvas.SetTextAntialiasing(TextAntialiasing);
        const TRect whole{0, 0, Width, Height};
        canvas.SetClipRect(whole);
        plot.DrawPlot(canvas, canvas.GetClipRect());
    }
    PreviewBitmap = std::move(bitmap);
    // Besides showing the picture, this makes it the one BmpToGif1 saves, since that reads its
    // bitmap from imgPreview.
    imgPreview->SetBitmap(PreviewBitmap.get());
}

// Exceptions must not pass through Qt's event delivery, so the error is stored here and the dialog
// is closed as rejected.
void TfrmMakePicture::RunForUser(void (TfrmMakePicture::*Handler)())
{
    try {
        (this->*Handler)();
    } catch (...) {
        FPendingError = std::current_exception();
        CloseSoonWith(*this, QDialog::Rejected);
    }
}

int TfrmMakePicture::Execute()
{
    const int result = RunModal(*this);
    // The exchange empties the stored error before it is thrown, so a later Execute does not raise
    // it again; the dialog's result is dropped in this case.
    if (FPendingError)
        std::rethrow_exception(std::exchange(FPendingError, nullptr));
    return result;
}

void MakePictureOfPlot(TQyvObjectPlot *Plot, QWidget *Parent)
{
    // An open dialog keeps the plot it was given; Plot is ignored then and the call returns
    // without waiting.
    if (TfrmMakePicture *open = TfrmMakePicture::Current()) {
        open->raise();
        open->activateWindow();
        return;
    }
    TfrmMakePicture dialog(Parent);
    dialog.SetThePlotToCopy(Plot);
    dialog.Execute();
}
