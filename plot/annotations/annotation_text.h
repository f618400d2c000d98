#pragma once

#include "platform/canvas/canvas.h"
#include "plot/annotations/annotation_object.h"

#include <QPointer>

class QLineEdit;

// One line of text whose font follows the height of its box; edited in place in a single-line
// editor that ends the edit when it loses the focus.
class TAnnotationText : public TAnnotationObject
{
public:
    TAnnotationText(int32_t LeftPercent, int32_t TopPercent, int32_t WidthPercent, int32_t HeightPercent);
    ~TAnnotationText() override;

    QString ClassName() const override { return QStringLiteral("TAnnotationText"); }
    int32_t RecordType() const override { return AnnotationTextRecordType; }

    void PaintAnnotation(TCanvas &Canvas) override;
    // The font takes the box's height less one pixel, then one point less.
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
    QLineEdit *GetAnEdit() const;

protected:
    void SaveOwnItems(TVeltWriter &VeltWriter) override;

private:
    QString FText;
    TFont FFont;
    QPointer<QLineEdit> AnEdit;
};
