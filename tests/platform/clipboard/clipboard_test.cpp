/*
 * Checks that text, a private format and an image travel together when clipboard contents are
 * placed. Two tests swap in an in-memory clipboard that counts calls and can be told to fail, one
 * inspects the built mime data without any clipboard, and the last goes through to the platform
 * clipboard. The installed clipboard is shared state outside the fixture, so the fixture puts it
 * back after each test.
 */
#include "platform/base/exception.h"
#include "platform/clipboard/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

class ClipboardTest : public testing::Test
{
protected:
    // Without this reset the memory clipboard of one test would still be installed for the next,
    // and the system clipboard test would not reach the system.
    ~ClipboardTest() override { SetClipboard(nullptr); }

    TMemoryClipboard &InstallMemory()
    {
        auto clipboard = std::make_unique<TMemoryClipboard>();
        // Taken before the move, which leaves the local pointer null.
        TMemoryClipboard &memory = *clipboard;
        SetClipboard(std::move(clipboard));
        return memory;
    }

    static TClipboardContents Copy()
    {
        TClipboardContents contents;
        contents.SetText(QStringLiteral("X\tY\r\n1\t2\r\n"));
        // The length is passed because the third byte is zero: read as a C string, the data would
        // end after two bytes.
        contents.AddData(QStringLiteral("Vorel object"), QByteArray("\x01\x02\x00\x03", 4));
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        contents.SetImage(image);
        return contents;
    }
};

TEST_F(ClipboardTest, EveryFormatOfACopyArrivesInOneCall)
{
    TMemoryClipboard &memory = InstallMemory();
    Copy().Place();
    EXPECT_EQ(memory.SetCalls, 1);
    const QMimeData *data = memory.GetMimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("X\tY\r\n1\t2\r\n"));
    EXPECT_EQ(data->data(QStringLiteral("Vorel object")), QByteArray("\x01\x02\x00\x03", 4));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(4, 3));
}

TEST_F(ClipboardTest, AFailedPlacementKeepsWhatWasThereBefore)
{
    TMemoryClipboard &memory = InstallMemory();
    TClipboardContents first;
    first.SetText(QStringLiteral("before"));
    first.Place();
    memory.FailNextCalls = true;
    EXPECT_THROW(Copy().Place(), Exception);
    ASSERT_NE(memory.GetMimeData(), nullptr);
    EXPECT_EQ(memory.GetMimeData()->text(), QStringLiteral("before"));
    EXPECT_FALSE(memory.GetMimeData()->hasFormat(QStringLiteral("Vorel object")));
}

TEST_F(ClipboardTest, ContentsWithoutTextOrImageCarryOnlyTheirData)
{
    TClipboardContents contents;
    EXPECT_TRUE(contents.IsEmpty());
    contents.AddData(QStringLiteral("Vorel Plot object"), QByteArray("abc"));
    EXPECT_FALSE(contents.IsEmpty());
    const std::unique_ptr<QMimeData> data = contents.ToMimeData();
    // Comparing the whole list also shows that no text or image format slipped in.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("Vorel Plot object")});
}

TEST_F(ClipboardTest, TheSystemClipboardTakesTheCopy)
{
    Copy().Place();
    const QMimeData *data = Clipboard().GetMimeData();
    ASSERT_NE(data, nullptr);
    if (!data->hasFormat(QStringLiteral("Vorel object")))
        GTEST_SKIP() << "this platform's clipboard keeps no private formats";
    EXPECT_EQ(data->data(QStringLiteral("Vorel object")), QByteArray("\x01\x02\x00\x03", 4));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("X\tY\r\n1\t2\r\n"));
}

} // namespace
