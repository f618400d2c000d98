/*
 * Checks a panel that can leave its background unpainted, and a message routine that shows the
 * arrow cursor while its message is up. The panel is judged by the pixels it leaves in an image,
 * the routine by a recording service that notes the override cursor at the moment of the call.
 */
#include "core/controls/container_panel.h"
#include "core/controls/message_routines.h"

#include "platform/base/ui_services.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

namespace {

TEST(TContainerPanel, PaintsNothingWithoutEraseBackground)
{
    TContainerPanel panel;
    EXPECT_TRUE(panel.GetEraseBackground());
    panel.resize(20, 10);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    panel.setPalette(palette);

    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    panel.render(&image);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));

    panel.SetEraseBackground(false);
    EXPECT_FALSE(panel.GetEraseBackground());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
    image.fill(Qt::red);
    // Leaving out DrawWindowBackground matters here: with it, render would fill the background
    // itself and the red could not show through.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
}

// Notes which cursor was showing while the message was up.
class CursorNotingServices : public RecordingUIServices
{
public:
    void ShowMessage(const QString &text, TMsgDlgType type) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        // BitmapCursor stands for "no override cursor was set", which keeps that case apart from a
        // real arrow.
        ShapeDuringMessage = cursor ? cursor->shape() : Qt::BitmapCursor;
        RecordingUIServices::ShowMessage(text, type);
    }
    Qt::CursorShape ShapeDuringMessage = Qt::BitmapCursor;
};

TEST(ShowMessageDefaultCursor, ShowsTheArrowAndRestoresTheHourglass)
{
    auto services = std::make_unique<CursorNotingServices>();
    // The raw pointer must be taken before the move, as the unique_ptr is empty afterwards. It is
    // read until the services are replaced at the end.
    CursorNotingServices *recorder = services.get();
    SetUIServices(std::move(services));
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    ShowMessageDefaultCursor(QStringLiteral("Please install a printer."));

    EXPECT_EQ(recorder->ShapeDuringMessage, Qt::ArrowCursor);
    ASSERT_EQ(recorder->Entries.size(), 1);
    EXPECT_EQ(recorder->Entries[0].Text, QStringLiteral("Please install a printer."));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Removing the one cursor pushed by the test must leave none, which shows that the routine
    // took its own arrow off the stack.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetUIServices(nullptr);
}

} // namespace
