/*
 * Checks how text and memo annotations paint and how they are edited in place. StartEdit opens a
 * Qt editor over the pixel box as a child of the given widget, and closing it copies its text back
 * to the annotation and clears the editor pointer. What closes it differs: the text annotation
 * closes it when editing finishes or when it is selected, the memo when it is deselected. The
 * widgets need a running QApplication in the test process.
 */
#include "plot/annotations/annotation_memo.h"
#include "plot/annotations/annotation_text.h"

#include "platform/canvas/qt_font.h"
#include "platform/canvas/recording_canvas.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AnnotationText, FontIsArialAndFollowsTheBoxHeight)
{
    TAnnotationText a(0, 0, 10, 10);
    EXPECT_EQ(a.GetFont().Name, QStringLiteral("Arial"));
    a.SetBounds(0, 0, 100, 25);
    // Height 24 px is 18 points at 96 pixels per inch; one point less.
    EXPECT_EQ(a.GetFont().GetSize(), 17);
    // One pixel less than the box is 48 px, or 48 * 72 / 96 = 36 points, and one point less gives
    // 35.
    a.SetBounds(0, 0, 100, 49);
    EXPECT_EQ(a.GetFont().GetSize(), 35);
}

TEST(AnnotationText, PaintsItsTextClippedToTheBoxFromItsTopLeftCorner)
{
    TAnnotationText a(0, 0, 10, 10);
    a.SetBounds(10, 20, 100, 25);
    a.SetText(QStringLiteral("Note"));
    RecordingCanvas canvas;
    a.PaintOnCanvas(canvas);
    ASSERT_EQ(canvas.Calls().size(), 1u);
    const TCanvasCall &text = canvas.Calls()[0];
    EXPECT_EQ(text.Kind, cckTextRect);
    EXPECT_EQ(text.Rect, (TRect{10, 20, 110, 45}));
    EXPECT_EQ(text.Points, (std::vector<TPoint>{{10, 20}}));
    EXPECT_EQ(text.Text, QStringLiteral("Note"));
    EXPECT_EQ(text.Brush.Style, bsClear);
    EXPECT_EQ(text.Font.GetSize(), 17);
}

TEST(AnnotationText, KeepsTheEditedTextWhenItsEditorLosesTheFocus)
{
    QWidget parent;
    TAnnotationText a(0, 0, 10, 10);
    a.SetBounds(10, 20, 100, 25);
    a.SetText(QStringLiteral("Before"));
    a.StartEdit(&parent);
    QLineEdit *edit = a.GetAnEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), &parent);
    EXPECT_EQ(edit->text(), QStringLiteral("Before"));
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 100, 25));

    edit->setText(QStringLiteral("After"));
    // The editor grows with its text, measured in the annotation's own font with one space added,
    // and no longer has the width of the box.
    EXPECT_EQ(edit->width(), MeasureText(ToQFont(a.GetFont()), QStringLiteral("After ")).cx);
    // What the editor does when it loses the focus.
    emit edit->editingFinished();
    EXPECT_EQ(a.GetAnEdit(), nullptr);
    EXPECT_EQ(a.GetText(), QStringLiteral("After"));
}

TEST(AnnotationText, SelectingClosesTheEditorAndKeepsItsText)
{
    QWidget parent;
    TAnnotationText a(0, 0, 10, 10);
    a.StartEdit(&parent);
    ASSERT_NE(a.GetAnEdit(), nullptr);
    a.GetAnEdit()->setText(QStringLiteral("Typed"));
    // Selecting means that the box is to be moved or sized, so typed text has to be taken over
    // first or it would be lost.
    a.SetSelected(true);
    EXPECT_EQ(a.GetAnEdit(), nullptr);
    EXPECT_EQ(a.GetText(), QStringLiteral("Typed"));
}

TEST(AnnotationText, NoEditorWithoutAParent)
{
    TAnnotationText a(0, 0, 10, 10);
    // Without a parent the editor would be a window of its own, so none is made and the pointer
    // stays null.
    a.StartEdit(nullptr);
    EXPECT_EQ(a.GetAnEdit(), nullptr);
}

TEST(AnnotationMemo, KeepsTheEditedTextAfterItIsDeselected)
{
    QWidget parent;
    TAnnotationMemo a(0, 0, 10, 10);
    a.SetBounds(5, 6, 80, 40);
    a.SetText(QStringLiteral("one"));
    // The memo is selected before the edit, since it is the later change to unselected that closes
    // the editor.
    a.SetSelected(true);
    a.StartEdit(&parent);
    QPlainTextEdit *memo = a.GetEditMemo();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("one"));
    memo->setPlainText(QStringLiteral("one\ntwo"));
    a.SetBounds(7, 8, 90, 50);
    EXPECT_EQ(memo->geometry(), QRect(7, 8, 90, 50)) << "the open editor follows the box";
    a.SetSelected(false);
    EXPECT_EQ(a.GetEditMemo(), nullptr);
    EXPECT_EQ(a.GetText(), QStringLiteral("one\ntwo"));
}

TEST(AnnotationMemo, FillsItsBoxInTheHintColourAndWritesItsLines)
{
    TAnnotationMemo a(0, 0, 10, 10);
    a.SetBounds(5, 6, 80, 200);
    a.SetText(QStringLiteral("one\r\ntwo"));
    RecordingCanvas canvas;
    a.PaintOnCanvas(canvas);
    // One rectangle and one call for each line: "\r\n" counts as a single break, and neither
    // character reaches the drawn text.
    ASSERT_EQ(canvas.Calls().size(), 3u);
    EXPECT_EQ(canvas.Calls()[0].Kind, cckRectangle);
    EXPECT_EQ(canvas.Calls()[0].Rect, (TRect{5, 6, 85, 206}));
    EXPECT_EQ(canvas.Calls()[0].Brush.Color, clInfoBk);
    EXPECT_EQ(canvas.Calls()[0].Pen.Color, clBlack);
    EXPECT_EQ(canvas.Calls()[1].Text, QStringLiteral("one"));
    EXPECT_EQ(canvas.Calls()[2].Text, QStringLiteral("two"));
    EXPECT_GT(canvas.Calls()[2].Points[0].Y, canvas.Calls()[1].Points[0].Y);
}
