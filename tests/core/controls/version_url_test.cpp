/*
 * Checks the version texts and the clickable link label. Version cases set the program-wide texts
 * and read them back through a fresh info object. Label tests send mouse events straight to the
 * widget, with an opener that records the target in place of opening it, and swap in a memory
 * clipboard to see what the popup menu copies.
 */
#include "core/controls/url_label.h"
#include "core/environment/rp_version_info.h"
#include "platform/clipboard/clipboard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

TEST(RpVersionInfo, MajorMinorOnlyOfAFourPartVersion)
{
    const std::pair<const char *, const char *> cases[] = {
        {"2.0.1", ""}, {"2.0.1.7", "2.0"}, {"2.0.1.7.5", ""}, {"", ""}, {"10.12.0.3", "10.12"}};
    for (const auto &[version, expected] : cases) {
        TVersionTexts texts;
        texts[vtFileVersion] = version;
        texts[vtProductName] = "JUXvorel";
        SetProgramVersionTexts(texts);
        TrpVersionInfo info;
        EXPECT_EQ(info.GetVersionMajorMinor(), expected) << version;
        EXPECT_EQ(info.GetProductName(), "JUXvorel");
        EXPECT_EQ(info.GetCompanyName(), "");
    }
    // The texts outlive the test, so they are cleared for the tests that follow.
    SetProgramVersionTexts({});
}

class UrlLabelTest : public ::testing::Test
{
protected:
    UrlLabelTest()
    {
        label.SetOpener([this](const QString &target) { opened.push_back(target); });
        label.resize(120, 20);
    }

    // Sends a press and a release at the same point and keeps the text colour seen between them,
    // since the release restores it.
    void ClickAt(const QPoint &at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, label.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&label, &press);
        pressedColour = label.palette().color(QPalette::WindowText);
        QMouseEvent release(QEvent::MouseButtonRelease, at, label.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&label, &release);
    }

    TUrlLabel label;
    QStringList opened;
    QColor pressedColour;
};

TEST_F(UrlLabelTest, OpensItsUrlOrElseItsCaption)
{
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

    label.setText("https://example.org/caption");
    // A URL of blanks counts as none, so the caption is opened.
    label.SetURL("  ");
    ClickAt({5, 5});
    EXPECT_EQ(opened, QStringList({"https://example.org/caption"}));
    EXPECT_EQ(pressedColour, QColor(0x80, 0, 0x80));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));

    label.SetURL(" https://example.org/url ");
    ClickAt({5, 5});
    EXPECT_EQ(opened.last(), "https://example.org/url");

    // With both texts blank nothing is opened and the count stays at 2.
    label.SetURL("");
    label.setText(" ");
    ClickAt({5, 5});
    EXPECT_EQ(opened.size(), 2);
    // A release outside the label is no click.
    label.SetURL("https://example.org/url");
    ClickAt({500, 5});
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(UrlLabelTest, CopyPutsTheCaptionOnTheClipboard)
{
    auto clipboard = std::make_unique<TMemoryClipboard>();
    // Ownership moves into SetClipboard, so a plain pointer is kept for looking inside; it is used
    // only until the clipboard is replaced below.
    TMemoryClipboard *memory = clipboard.get();
    SetClipboard(std::move(clipboard));
    label.setText("www.example.org");
    const QList<QAction *> actions = label.GetPopupMenu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "Copy");
    actions[0]->trigger();
    ASSERT_NE(memory->GetMimeData(), nullptr);
    EXPECT_EQ(memory->GetMimeData()->text(), "www.example.org");
    SetClipboard(nullptr);
}

} // namespace
