#pragma once

#include "platform/canvas/canvas.h"
#include "plot/annotations/annotation_object.h"

#include <QPointer>

class QPlainTextEdit;

// A note of several lines on a box in the hint colour; edited in place in a multi-line editor
// that ends the edit when the note is deselected.
class TAnnotationMemo : public TAnnotationObject
{
public:
    TAnnotationMemo(int32_t LeftPercent, int32_t TopPercent, int32_t WidthPercent, int32_t HeightPercent);
    ~TAnnotationMemo() override;

    QString ClassName() const override { return QStringLiteral("TAnnotationMemo"); }
    int32_t RecordType() const override { return AnnotationMemoRecordType; }

    // The box in the hint colour with the lines of the text inside it.
    void PaintAnnotation(TCanvas &Canvas) override;
    void BoundsChanged() override;
    void DoStartEdit(QWidget *Parent) override;
    void EndEdit() override;

    void SaveToStream(TVeltWriter &VeltWriter) override;
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    const QString &GetText() const { return FText; }
    void SetText(const QString &Value) { FText = Value; }
    const TFont &GetFont() const { return FFont; }
    TFont &Font() { return FFont; }
    // The in-place editor while editing, else nullptr.
    QPlainTextEdit *GetEditMemo() const;

protected:
    void SaveOwnItems(TVeltWriter &VeltWriter) override;

private:
    QString FText;
    TFont FFont;
    QPointer<QPlainTextEdit> FEditMemo;
};

// The background of tool tips and notes.
constexpr TColor clInfoBk = 0xE1FFFF;
