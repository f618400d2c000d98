/*
 * Drives the Make Picture dialog through its controls and checks what reaches the disk, the
 * clipboard and the user. A test picks a type, the clipboard and file boxes and the save dialog's
 * answer with Choose, presses OK, and then looks at the folder and at what the fixture's Dialogs,
 * Clipboard and UI recorded. Those records and the dialog's result last from one OK to the next
 * within a test, so a test that presses OK repeatedly clears the ones it checks again.
 */
#include "core/browse/disc_browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "core/series/serie.h"
#include "make_picture_fixture.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/recording_canvas.h"
#include "shell/picture/picture_image.h"
#include "shell/services/file_filter.h"
#include "support/pdf_info.h"
#include "support/qstring_print.h"
#include "support/shell/picture_giflib_reader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QSet>
#include <QSvgRenderer>
#include <functional>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so compare the result
// with known content.
QByteArray MakePictureFileBytes(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper, not the test that called it. The file is closed on return,
// so its bytes are there for the next reader.
void WriteMakePictureFile(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

} // namespace

TEST_F(MakePictureTest, OpensWithGifChosenTheSizeFilledInAndAPreviewOfHalfTheScreen)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Make Picture"));
    EXPECT_EQ(Dialog->property("HelpContext").toInt(), 1051);
    EXPECT_EQ(Dialog->ImageType(), ptGif);
    EXPECT_EQ(Control<QComboBox>("cboxImageType")->currentText(), QStringLiteral("GIF File (*.GIF)"));
    EXPECT_EQ(Control<QLabel>("lblInformation")->text(),
              EditionName + QStringLiteral(" will convert the active plot into a picture of Your choosing."));
    EXPECT_EQ(WidthEdit()->text(), QStringLiteral("500"));
    EXPECT_EQ(HeightEdit()->text(), QStringLiteral("320"));
    // The clipboard box keeps its tick while disabled for GIF, so a tick alone does not mean that
    // a copy will be made.
    EXPECT_TRUE(ClipboardBox()->isChecked());
    EXPECT_FALSE(ClipboardBox()->isEnabled());
    EXPECT_FALSE(SaveBox()->isChecked());
    EXPECT_TRUE(Control<QPushButton>("btnOK")->isDefault());
    EXPECT_EQ(Control<QPushButton>("btnOK")->width(), Control<QPushButton>("btnCancel")->width());

    // The preview's size comes from the screen and is independent of the 500 x 320 in the edits.
    const QSize half = Dialog->screen()->geometry().size() / 2;
    ASSERT_NE(Dialog->GetPreviewBitmap(), nullptr);
    EXPECT_EQ(Dialog->GetPreviewBitmap()->size(), half);
    // The pointers are compared: the preview shows the dialog's own bitmap, not a copy of it.
    EXPECT_EQ(Control<TPictureImage>("imgPreview")->GetBitmap(), Dialog->GetPreviewBitmap());
    EXPECT_EQ(Dialog->GetPreviewBitmap()->pixel(0, 0), ToQColor(Plot->GetColor()).rgb()) << "the control colour";
}

TEST_F(MakePictureTest, EachTypeEnablesItsSizeAndClipboard)
{
    struct Case
    {
        TPictureType Type;
        const char *Caption;
        bool Sized;
        bool Clipboard;
    };
    const Case cases[] = {{ptSvg, "SVG Picture (*.SVG)", false, true},
                          {ptPdf, "PDF Document (*.PDF)", false, true},
                          {ptBitmap, "Bitmap (*.BMP)", true, true},
                          {ptGif, "GIF File (*.GIF)", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Caption);
        // The type serves as the index, so the order of the combo box's items has to match the
        // values of TPictureType.
        Control<QComboBox>("cboxImageType")->setCurrentIndex(c.Type);
        EXPECT_EQ(Control<QComboBox>("cboxImageType")->currentText(), QString::fromLatin1(c.Caption));
        for (const char *name : {"lblWidth", "editWidth", "lblHeight", "editHeight"})
            EXPECT_EQ(Control<QWidget>(name)->isEnabled(), c.Sized) << name;
        EXPECT_EQ(ClipboardBox()->isEnabled(), c.Clipboard);
    }
}

// The size is checked before anything else happens on OK: a refusal must come ahead of the save
// dialog, the clipboard and the file. Only the focus tells the user which edit is wrong, as no
// message is shown.
TEST_F(MakePictureTest, ABadSizeKeepsTheDialogOpenWithThatEditFocusedAndWritesNothing)
{
    struct Case
    {
        const char *Width;
        const char *Height;
        const char *Focused;
    };
    // Text, nothing, a fraction, zero and a negative number are each refused. In the last case
    // both numbers are valid by themselves but make 100 million pixels together, and the focus
    // goes to the width.
    const Case cases[] = {{"abc", "320", "editWidth"},    {"", "320", "editWidth"},   {"12.5", "320", "editWidth"},
                          {"0", "320", "editWidth"},      {"-5", "320", "editWidth"}, {"500", "abc", "editHeight"},
                          {"500", "", "editHeight"},      {"500", "0", "editHeight"}, {"500", "-5", "editHeight"},
                          {"10000", "10000", "editWidth"}};
    // These are the two types whose size edits are enabled.
    for (TPictureType type : {ptBitmap, ptGif})
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("type %1, %2 x %3").arg(type).arg(c.Width, c.Height).toStdString());
            Choose(type, true, true, InFolder(QStringLiteral("plot")));
            WidthEdit()->setText(QString::fromLatin1(c.Width));
            HeightEdit()->setText(QString::fromLatin1(c.Height));
            // Called directly and not through a click, so an error it raised would come straight
            // to the test.
            Dialog->btnOKClick();
            EXPECT_FALSE(Closed());
            EXPECT_TRUE(Dialog->isVisible());
            EXPECT_EQ(Dialog->focusWidget(), Control<QWidget>(c.Focused));
            EXPECT_TRUE(Dialogs->FileDialogs.isEmpty()) << "the save dialog is not shown";
            EXPECT_EQ(Clipboard->SetCalls, 0);
            EXPECT_TRUE(FilesInFolder().isEmpty());
            EXPECT_TRUE(UI->Entries.isEmpty()) << "no message";
        }
}

TEST_F(MakePictureTest, TheSavedNameGetsTheTypesExtensionAndTheDialogItsNameAndFilter)
{
    // The dot in the folder's name checks that the extension is sought in the last part of the
    // path only: "a.b/plot" has to become "a.b/plot.pdf" and not "a.pdf".
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("a.b")));
    struct Case
    {
        TPictureType Type;
        // What the user enters in the save dialog, followed by the file that must result. An
        // extension of another type is replaced, so "plot.png" becomes "plot.bmp" for a bitmap,
        // and a missing one is added.
        const char *Typed;
        const char *Written;
        const char *Suggested;
        const char *Filter;
    };
    const Case cases[] = {
        // A plot in no window is offered under "Plot".
        {ptBitmap, "plot.png", "plot.bmp", "Plot.bmp", "Bitmap (*.BMP)|*.BMP|All files (*.*)|*.*"},
        {ptGif, "plot.png", "plot.gif", "Plot.gif", "GIF File (*.GIF)|*.GIF|All files (*.*)|*.*"},
        {ptSvg, "plot", "plot.svg", "Plot.svg", "SVG Picture (*.SVG)|*.SVG|All files (*.*)|*.*"},
        {ptPdf, "a.b/plot", "a.b/plot.pdf", "Plot.pdf", "PDF Document (*.PDF)|*.PDF|All files (*.*)|*.*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        // The names and filters pile up from case to case, and the checks below expect exactly one
        // of each.
        Dialogs->SuggestedFileNames.clear();
        Dialogs->FileFilters.clear();
        // Takes back the result of the previous OK, so that Closed() speaks for this run.
        Dialog->setResult(0);
        Choose(c.Type, false, true, InFolder(QString::fromLatin1(c.Typed)));
        Dialog->btnOKClick();
        EXPECT_TRUE(Closed());
        EXPECT_TRUE(QFileInfo(InFolder(QString::fromLatin1(c.Written))).isFile());
        EXPECT_FALSE(QFileInfo::exists(InFolder(QStringLiteral("plot.png"))));
        EXPECT_EQ(Dialogs->SuggestedFileNames, QStringList{QString::fromLatin1(c.Suggested)});
        EXPECT_EQ(Dialogs->FileFilters, QStringList{QtFileFilter(QString::fromLatin1(c.Filter))});
    }
    EXPECT_TRUE(UI->Entries.isEmpty()) << "no file existed, so none was asked about";
}

// The save dialog offers the caption of the plot's window, without the characters a file name
// cannot hold.
TEST_F(MakePictureTest, TheSaveDialogOffersTheWindowsCaption)
{
    // The sub window becomes the parent of the plot, which the fixture's Plot pointer owns as
    // well. The plot has to be taken out again at the end of the test.
    QMdiSubWindow window;
    window.setWidget(Plot.get());
    for (const auto &[caption, offered] :
         {std::pair{"Glucose Bed 3", "Glucose Bed 3.svg"},
          std::pair{"Glucose / Lactate: 12?", "Glucose  Lactate 12.svg"}, std::pair{"?*", "Plot.svg"}})
    {
        SCOPED_TRACE(caption);
        // The slash, colon and question mark are dropped and not replaced: "Glucose / Lactate:
        // 12?" keeps both spaces round the slash. Nothing is left of "?*", so the name falls back
        // to "Plot".
        window.setWindowTitle(QString::fromUtf8(caption));
        Dialogs->SuggestedFileNames.clear();
        Dialog->setResult(0);
        Choose(ptSvg, false, true, InFolder(QStringLiteral("plot")));
        Dialog->btnOKClick();
        EXPECT_EQ(Dialogs->SuggestedFileNames, QStringList{QString::fromUtf8(offered)});
    }
    // Without these two calls the window, destroyed at the end of the test, would delete the plot
    // as its child, and Plot would delete it a second time.
    window.setWidget(nullptr);
    Plot->setParent(nullptr);
}

// A caption that names the patient of the plotted data (by last name or ID, in any letter case)
// is not offered as a file name.
TEST_F(MakePictureTest, ACaptionNamingThePlottedPatientIsNotOffered)
{
    // The dialog is not told the patient's name. It has to find it through the plot's series,
    // their data sets and the variable in each.
    auto serie = std::make_unique<TSerie>(nullptr);
    auto variable = std::make_unique<TDiscBrowseItem>();
    variable->SetPatientLastName(QStringLiteral("Svensson"));
    variable->SetPatientID(QStringLiteral("123456-7890"));
    serie->GetDataSet()->SetVariable(std::move(variable));
    // Hands the series over to the plot, so the patient has to be set before this line.
    Plot->AttachNewSerieToNewYAxis(std::move(serie));
    QMdiSubWindow window;
    window.setWidget(Plot.get());
    for (const auto &[caption, offered] :
         {std::pair{"Events Svensson 123456-7890", "Plot.svg"}, std::pair{"Glucose SVENSSON", "Plot.svg"},
          std::pair{"Lactate 123456-7890", "Plot.svg"}, std::pair{"Glucose Bed 3", "Glucose Bed 3.svg"}})
    {
        SCOPED_TRACE(caption);
        // "Glucose SVENSSON" differs from the stored name in letter case and is still held back.
        // "Glucose Bed 3" names nobody and is offered, which shows that a plot with a patient does
        // not lose every caption.
        window.setWindowTitle(QString::fromUtf8(caption));
        Dialogs->SuggestedFileNames.clear();
        Dialog->setResult(0);
        Choose(ptSvg, false, true, InFolder(QStringLiteral("plot")));
        Dialog->btnOKClick();
        EXPECT_EQ(Dialogs->SuggestedFileNames, QStringList{QString::fromUtf8(offered)});
    }
    window.setWidget(nullptr);
    Plot->setParent(nullptr);
}

TEST_F(MakePictureTest, AnExistingFileIsAskedAboutUnderTheNameThatWillBeWritten)
{
    const QString bmp = InFolder(QStringLiteral("plot.bmp"));
    // The file on disk is plot.bmp while the user types plot.png. A question about the typed name
    // would miss the file that is about to be lost.
    WriteMakePictureFile(bmp, "old picture");
    Choose(ptBitmap, false, true, InFolder(QStringLiteral("plot.png")));

    // The question is put and answered inside btnOKClick, so the answer must be queued before the
    // call.
    UI->QueueAnswer(mrNo);
    Dialog->btnOKClick();
    ASSERT_EQ(UI->Texts(), QStringList{QStringLiteral("OK to overwrite %1?").arg(bmp)});
    EXPECT_EQ(MakePictureFileBytes(bmp), QByteArray("old picture")) << "No writes nothing";
    EXPECT_EQ(FilesInFolder(), QStringList{QStringLiteral("plot.bmp")});
    // "No" gives up the file but still closes the dialog.
    EXPECT_TRUE(Closed());

    // Forgets the first question, so that the count below is of the second run alone.
    UI->Entries.clear();
    Dialog->setResult(0);
    UI->QueueAnswer(mrYes);
    Dialog->btnOKClick();
    EXPECT_EQ(UI->Texts().size(), 1);
    QImage written;
    ASSERT_TRUE(written.load(bmp, "BMP"));
    // The old content was no picture, so a bitmap that loads at the size in the edits proves the
    // replacement.
    EXPECT_EQ(written.size(), QSize(500, 320));
}

TEST_F(MakePictureTest, ABitmapGoesToTheClipboardWhenTheSaveDialogIsCancelled)
{
    Choose(ptBitmap, true, true);
    // An empty answer stands for a cancelled save dialog. Cancelling gives up only the file, and
    // the copy to the clipboard is still made.
    Dialogs->FileAnswer.reset();
    Dialog->btnOKClick();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Dialogs->FileDialogs.size(), 1);
    EXPECT_TRUE(FilesInFolder().isEmpty());
    ASSERT_EQ(Clipboard->SetCalls, 1);
    ASSERT_TRUE(Clipboard->GetMimeData()->hasImage());
    const QImage copied = qvariant_cast<QImage>(Clipboard->GetMimeData()->imageData());
    EXPECT_EQ(copied.size(), QSize(500, 320));
    // After OK the preview bitmap is the picture as rendered for output, 500 x 320, and no longer
    // half the screen. Other tests rely on this to get at the rendered pixels.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), *Dialog->GetPreviewBitmap());
}

TEST_F(MakePictureTest, GifWithoutSaveToFileClosesAndWritesNothing)
{
    // The clipboard is asked for here although GIF does not offer it, so the request has to be
    // ignored.
    Choose(ptGif, true, false, InFolder(QStringLiteral("plot.gif")));
    Dialog->btnOKClick();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Dialogs->FileDialogs.isEmpty());
    EXPECT_TRUE(FilesInFolder().isEmpty());
    EXPECT_EQ(Clipboard->SetCalls, 0) << "GIF files never go to the clipboard";
}

// The GIF render draws nothing blended: every pixel has a colour the plot drew with, and the
// file holds exactly the pixels of the rendered bitmap.
TEST_F(MakePictureTest, TheGifFileDecodesToTheRenderedBitmapInThePlotsOwnColours)
{
    // The size set below is not the default, so the edits and not a fixed size must decide the
    // picture's dimensions.
    Choose(ptGif, false, true, InFolder(QStringLiteral("plot.gif")));
    WidthEdit()->setText(QStringLiteral("420"));
    HeightEdit()->setText(QStringLiteral("260"));
    Dialog->btnOKClick();
    ASSERT_TRUE(Closed());
    const QImage rendered = *Dialog->GetPreviewBitmap();
    ASSERT_EQ(rendered.size(), QSize(420, 260));

    const QImage decoded = DecodePictureWithGiflib(InFolder(QStringLiteral("plot.gif")));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded, rendered);

    // Draws the same plot at the same size on a canvas that notes its calls, which gives the set
    // of colours the plot asked for.
    RecordingCanvas recorder(420, 260);
    Plot->DrawPlot(recorder, TRect{0, 0, 420, 260});
    QSet<QRgb> drawnWith;
    bool hasText = false;
    for (const TCanvasCall &call : recorder.Calls()) {
        // Pen, brush, font and call colour are all taken, whichever of them the call really used.
        // The set may hold too many colours but misses none of these.
        drawnWith << ToQColor(call.Pen.Color).rgb() << ToQColor(call.Brush.Color).rgb()
                  << ToQColor(call.Font.Color).rgb() << ToQColor(call.Color).rgb();
        hasText = hasText || !call.Text.isEmpty();
    }
    // Smoothed text is a likely source of blended colours, so a plot without text would prove
    // little.
    ASSERT_TRUE(hasText) << "the plot has axis texts";
    // Opacity is forced to full before the lookup, since QColor::rgb() yields opaque values. A set
    // keeps each stray colour once, so the message counts colours and not pixels.
    QSet<QRgb> foreign;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            if (!drawnWith.contains(rendered.pixel(x, y) | 0xFF000000u))
                foreign << rendered.pixel(x, y);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.size() << " colours the plot never drew with";
}

TEST_F(MakePictureTest, TheVectorItemsWriteAnSvgOfThePlotAndAOnePagePdf)
{
    Choose(ptSvg, false, true, InFolder(QStringLiteral("plot")));
    Dialog->btnOKClick();
    ASSERT_TRUE(Closed());
    QSvgRenderer svg(InFolder(QStringLiteral("plot.svg")));
    ASSERT_TRUE(svg.isValid());
    // The vector pictures take their size from the plot, 10 px more each way, and not from the
    // edits.
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, Plot->width() + 10, Plot->height() + 10));

    Dialog->setResult(0);
    Choose(ptPdf, true, true, InFolder(QStringLiteral("plot")));
    Dialog->btnOKClick();
    ASSERT_TRUE(Closed());
    const TPdfInfo pdf = ReadPdfInfo(InFolder(QStringLiteral("plot.pdf")));
    EXPECT_EQ(pdf.Pages, 1);
    // At 96 px an inch, 410 px are 307.5 points and 310 px are 232.5. Both are cut to the whole
    // number below.
    EXPECT_EQ(pdf.PageSizeInPoints, QSizeF(307, 232)) << "410 x 310 px in whole points";
    ASSERT_NE(Clipboard->GetMimeData(), nullptr);
    // The clipboard gets the PDF itself and an image beside it, for programs that can paste only
    // one of the two.
    EXPECT_TRUE(Clipboard->GetMimeData()->hasFormat(QStringLiteral("application/pdf")));
    EXPECT_TRUE(Clipboard->GetMimeData()->hasImage());
}

// A folder that cannot be written: the platform's error reaches the caller, through the modal
// run as well, and the file that was there is left alone.
TEST_F(MakePictureTest, AFileThatCannotBeWrittenRaisesThePlatformsError)
{
    // A plain file stands where the path needs a folder, so "notes/plot" cannot be created,
    // whatever rights the user has.
    WriteMakePictureFile(InFolder(QStringLiteral("notes")), "not a folder");
    for (TPictureType type : {ptSvg, ptPdf, ptBitmap, ptGif}) {
        SCOPED_TRACE(type);
        Choose(type, false, true, InFolder(QStringLiteral("notes/plot")));
        // Each type writes its file in its own way, and all of them must report the failure as the
        // same kind of error.
        EXPECT_THROW(Dialog->btnOKClick(), EInOutError);
    }
    EXPECT_EQ(MakePictureFileBytes(InFolder(QStringLiteral("notes"))), QByteArray("not a folder"));

    TfrmMakePicture modal;
    modal.SetThePlotToCopy(Plot.get());
    // Takes the place of the modal loop: it shows the dialog, chooses a bitmap with saving on, and
    // presses OK through the button, so that the error arises inside a slot. It must still come
    // out of Execute.
    SetModalRunner([](QDialog &Shown) {
        Shown.show();
        Shown.findChild<QComboBox *>(QStringLiteral("cboxImageType"))->setCurrentIndex(ptBitmap);
        Shown.findChild<QCheckBox *>(QStringLiteral("cboxSaveToFile"))->setChecked(true);
        Shown.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        QApplication::processEvents();
        return Shown.result();
    });
    try {
        modal.Execute();
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const EInOutError &e) {
        // The save dialog still answers with the "notes/plot" of the last Choose, and the bitmap
        // chosen in the runner adds ".bmp".
        EXPECT_TRUE(e.Message().contains(InFolder(QStringLiteral("notes/plot.bmp")))) << e.Message().toStdString();
    }
    // The error must not leave the dialog open on the screen.
    EXPECT_FALSE(modal.isVisible());
}

TEST_F(MakePictureTest, AFailingClipboardRaisesItsErrorAndTheFileIsStillWritten)
{
    // Only the clipboard is made to fail. Clipboard and file are both asked for, and the failure
    // of one may not cost the user the other.
    Clipboard->FailNextCalls = true;
    Choose(ptBitmap, true, true, InFolder(QStringLiteral("plot.bmp")));
    EXPECT_THROW(Dialog->btnOKClick(), Exception);
    EXPECT_EQ(Clipboard->GetMimeData(), nullptr);
    EXPECT_TRUE(QFileInfo(InFolder(QStringLiteral("plot.bmp"))).isFile());
}

TEST_F(MakePictureTest, OnlyOneDialogExistsAtATime)
{
    EXPECT_EQ(TfrmMakePicture::Current(), Dialog.get());
    // Counts how often a dialog is run modally. The runner returns at once, as if the user had
    // cancelled.
    int runs = 0;
    SetModalRunner([&runs](QDialog &) {
        ++runs;
        return int(QDialog::Rejected);
    });
    // The fixture's own dialog is open, so this call must not start a second one.
    MakePictureOfPlot(Plot.get(), nullptr);
    EXPECT_EQ(runs, 0) << "the open one is brought up instead";
    // Destroying the dialog has to clear Current(), or later calls would go on being sent to a
    // dialog that is gone.
    Dialog.reset();
    EXPECT_EQ(TfrmMakePicture::Current(), nullptr);
    MakePictureOfPlot(Plot.get(), nullptr);
    EXPECT_EQ(runs, 1);
    // The dialog that MakePictureOfPlot made for itself is gone once the call returns.
    EXPECT_EQ(TfrmMakePicture::Current(), nullptr);
}
