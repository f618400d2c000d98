/*
 * Paints a note as a filled box with its text lines, and edits it through a child QPlainTextEdit.
 * FText holds the text; the editor starts with a copy, and EndEdit takes the result back, so
 * changes typed meanwhile are not in FText until then.
 */
#include "plot/annotations/annotation_memo.h"

#include "platform/canvas/qt_font.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <memory>
#include <typeinfo>

TAnnotationMemo::TAnnotationMemo(int32_t LeftPercent, int32_t TopPercent, int32_t WidthPercent, int32_t HeightPercent)
    : TAnnotationObject(LeftPercent, TopPercent, WidthPercent, HeightPercent)
{
    FFont.Name = QStringLiteral("Arial");
}

// The members still exist in the destructor body, so EndEdit can store into FText.
TAnnotationMemo::~TAnnotationMemo() { EndEdit(); }

void TAnnotationMemo::PaintAnnotation(TCanvas &Canvas)
{
    TAnnotationObject::PaintAnnotation(Canvas);
    const TRect box = GetClientRect();
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psSolid;
    Canvas.Brush().Color = clInfoBk;
    Canvas.Brush().Style = bsSolid;
    Canvas.Rectangle(box);
    // The lines of the text one below the other, cut to the box.
    Canvas.SetFont(FFont);
    Canvas.Brush().Style = bsClear;
    int32_t y = box.Top + 1;
    // The pair \r\n is tried first so that it counts as one break, not two with an empty line
    // between.
    for (const QString &line : FText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (y >= box.Bottom)
            break;
        Canvas.TextRect(box, box.Left + 2, y, line);
        y += Canvas.TextHeight(line);
    }
}

void TAnnotationMemo::BoundsChanged()
{
    if (FEditMemo)
        FEditMemo->setGeometry(GetClientRect().ToQRect());
}

void TAnnotationMemo::DoStartEdit(QWidget *Parent)
{
    // A running edit is ended first, even without a Parent, so its text is kept and reaches the
    // new editor.
    EndEdit();
    if (!Parent)
        return;
    // Owned here until it is set up, so a failure on the way frees it.
    auto owned = std::make_unique<QPlainTextEdit>();
    QPlainTextEdit *memo = owned.get();
    memo->setFont(ToQFont(FFont));
    memo->setPlainText(FText);
    memo->setParent(Parent);
    memo->setGeometry(GetClientRect().ToQRect());
    // The parent widget owns the editor from here; FEditMemo is a QPointer and turns null if the
    // parent destroys it.
    FEditMemo = owned.release();
    memo->show();
    memo->setFocus();
}

void TAnnotationMemo::EndEdit()
{
    if (!FEditMemo)
        return;
    QPlainTextEdit *memo = FEditMemo;
    // Cleared first, so a call back into EndEdit while the editor closes returns at once.
    FEditMemo = nullptr;
    FText = memo->toPlainText();
    memo->hide();
    // Deletion waits for the event loop, as the editor may still be handling the event that ended
    // the edit.
    memo->deleteLater();
}

void TAnnotationMemo::SaveToStream(TVeltWriter &VeltWriter)
{
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationMemo));
}

void TAnnotationMemo::SaveOwnItems(TVeltWriter &VeltWriter) { VeltWriter.WriteString(149, FText); }

void TAnnotationMemo::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 149)
        SetText(VeltReader.ReadString());
    else
        TAnnotationObject::ReadItemFromStream(id, VeltReader);
}

QPlainTextEdit *TAnnotationMemo::GetEditMemo() const { return FEditMemo; }
