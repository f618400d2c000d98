/*
 * Drives the main window's image viewers from a JPEG on disk to the page of a printer. A test
 * writes a 640 x 480 picture into a temporary folder, has the main window open it through the
 * image reader's handler, and then checks the viewer, the actions that work on it, or the drawing
 * it sends to a recording printer. Viewers are found again among the frame's child windows.
 * Enabled states are read after RunActionUpdates, which the tests call by hand.
 */
#include "platform/base/exception.h"
#include "shell/actions/action_updater.h"
#include "shell/image_viewer/image_viewer.h"
#include "shell/image_viewer/viewer_controls.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/reader_set.h"
#include "support/jpeg_bytes.h"
#include "support/mouse_clicks.h"
#include "support/qstring_print.h"
#include "support/recording_printer.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

class ImageViewersTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides Main; the window is then shown and its
        // events handled, so that the focus checks and mouse clicks meet a visible window.
        MainWindowTest::SetUp();
        Main->show();
        QApplication::processEvents();
    }
    // Returns the full path. The local QFile closes when the function returns, so the bytes are on
    // disk before a caller hands the path to a reader.
    QString WriteQuadrantJPEG(const QString &Name) const
    {
        QFile file(Folder.filePath(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CompressJPEG(QuadrantPicture(640, 480)));
        return file.fileName();
    }
    // Picks the viewers out of the frame's children by dynamic_cast, so plots and other windows
    // are skipped. The pointers are borrowed and go stale once a viewer is closed and deleted.
    std::vector<TfrmImageViewer *> Viewers() const
    {
        std::vector<TfrmImageViewer *> viewers;
        for (QMdiSubWindow *window : Main->Frame().Children())
            if (auto *viewer = dynamic_cast<TfrmImageViewer *>(window))
                viewers.push_back(viewer);
        return viewers;
    }

    QTemporaryDir Folder;
};

} // namespace

TEST_F(ImageViewersTest, TheImageReadersEventOpensOneViewerNamedAfterTheFile)
{
    const QString file = WriteQuadrantJPEG(QStringLiteral("wound.jpg"));
    ASSERT_TRUE(Main->DataBrowser().Readers().ImageReader1()->OnOpenImageFileEvent);
    Main->DataBrowser().Readers().ImageReader1()->OnOpenImageFileEvent(Main->DataBrowser().Readers().ImageReader1(),
                                                                       file);
    const std::vector<TfrmImageViewer *> viewers = Viewers();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0]->windowTitle(), QStringLiteral("wound.jpg"));
    EXPECT_EQ(Main->Frame().MDIArea().activeSubWindow(), viewers[0]);
    EXPECT_TRUE(viewers[0]->GetStretchImage());
    // The width comes from the decoded picture, so a viewer that opened without loading its file
    // would fail here.
    EXPECT_EQ(viewers[0]->GetPicture().GetWidth(), 640);
}

TEST_F(ImageViewersTest, AutoScaleOnAViewerGivesOneHundredPercentUnstretched)
{
    TfrmImageViewer *viewer = Main->ImageReader1OpenImageFileEvent(Main->DataBrowser().Readers().ImageReader1(),
                                                                   WriteQuadrantJPEG(QStringLiteral("scan.jpg")));
    // Both settings start away from the expected end state, 300 against 100 and stretched against
    // unstretched, so an action that did nothing would be noticed.
    viewer->SetCurrentScale(300);
    viewer->SetStretchImage(true);
    QAction *autoScale = Main->Frame().ActionList().actionViewAutoZoom;
    // The enabled state has to be brought up to date first: Qt ignores trigger() on a disabled
    // action.
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(autoScale->isEnabled());
    autoScale->trigger();
    EXPECT_EQ(viewer->GetCurrentScale(), 100);
    EXPECT_FALSE(viewer->GetStretchImage());
    viewer->close();
    QApplication::processEvents();
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(autoScale->isEnabled());
}

TEST_F(ImageViewersTest, ViewersFollowTheMainWindowsTool)
{
    TfrmImageViewer *viewer = Main->ImageReader1OpenImageFileEvent(Main->DataBrowser().Readers().ImageReader1(),
                                                                   WriteQuadrantJPEG(QStringLiteral("tool.jpg")));
    // Qt sets WA_SetCursor when a widget gets a cursor of its own and clears it on unsetCursor, so
    // the attribute shows whether a tool is in force without comparing cursor shapes.
    EXPECT_FALSE(viewer->Image->testAttribute(Qt::WA_SetCursor));
    Main->SetCurrentTool(ptZoomIn);
    EXPECT_TRUE(viewer->Image->testAttribute(Qt::WA_SetCursor));
    // Comes before the click so that the 125 is reached from the automatic scale and not from
    // whatever scale the viewer opened with.
    viewer->DoAutoZoom();
    ClickLeft(*viewer->Image, QPoint(40, 40));
    EXPECT_EQ(viewer->GetCurrentScale(), 125);
    Main->SetCurrentTool(ptPointer);
    EXPECT_FALSE(viewer->Image->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ImageViewersTest, AFileThatCannotBeReadLeavesNoViewerBehind)
{
    // A folder under an image's name exists but cannot be opened as a file, which makes the
    // reading fail after the path itself has been found.
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("folder.jpg")));
    EXPECT_THROW(Main->ImageReader1OpenImageFileEvent(Main->DataBrowser().Readers().ImageReader1(),
                                                      Folder.filePath(QStringLiteral("folder.jpg"))),
                 EInOutError);
    QApplication::processEvents();
    // processEvents does not carry out deleteLater at this level, so deferred deletions are sent
    // explicitly; otherwise a viewer waiting to be deleted would still be counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Viewers().empty());
}

TEST_F(ImageViewersTest, FilePrintOnAViewerPrintsItsPicture)
{
    TRecordingDialogServices &dialogs = InstallRecordingDialogServices();
    dialogs.PrinterAnswer = true;
    // The reference is taken before ownership moves into SetPrinter, and is good only until
    // another printer is set.
    auto owned = std::make_unique<TRecordingPrinter>(1000, 1400, 300);
    TRecordingPrinter &printer = *owned;
    SetPrinter(std::move(owned));
    Main->ImageReader1OpenImageFileEvent(Main->DataBrowser().Readers().ImageReader1(),
                                         WriteQuadrantJPEG(QStringLiteral("print.jpg")));
    QAction *print = Main->Frame().Action(QStringLiteral("actionFilePrint"));
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    EXPECT_EQ(dialogs.PrinterDialogs, 1);
    EXPECT_EQ(printer.EndCount, 1);
    ASSERT_NE(printer.Page(), nullptr);
    // Scaling to the width gives 1000 / 640 = 1.5625 and 480 x 1.5625 = 750, which fits in 1400.
    // Filling the height instead would need a width of about 1867.
    ASSERT_EQ(printer.Page()->Calls().size(), 1u);
    // 640 x 480 on 1000 x 1400: to the page's width.
    EXPECT_EQ(printer.Page()->Calls()[0].Rect, Rect(0, 0, 1000, 750));
    SetPrinter(nullptr);
    SetDialogServices(nullptr);
}
