#include "plot/annotations/annotation_text.h"

#include "platform/canvas/qt_font.h"

#include <QLineEdit>
#include <cstdlib>
#include <memory>
#include <typeinfo>

TAnnotationText::TAnnotationText(int32_t LeftPercent, int32_t TopPercent, int32_t WidthPercent, int32_t HeightPercent)
    : TAnnotationObject(LeftPercent, TopPercent, WidthPercent, HeightPercent)
{
    FFont.Name = QStringLiteral("Arial");
}

TAnnotationText::~TAnnotationText() { EndEdit(); }

void TAnnotationText::PaintAnnotation(TCanvas &Canvas)
{
    TAnnotationObject::PaintAnnotation(Canvas);
    // The font's height is the box's, in the pixels of the canvas it is drawn on: a printer's
    // are not the screen's.
    TFont font = FFont;
    font.PixelsPerInch = Canvas.GetPixelsPerInch();
    Canvas.SetFont(font);
    Canvas.Brush().Style = bsClear;
    Canvas.TextRect(GetClientRect(), fLeft, fTop, FText);
}

void TAnnotationText::BoundsChanged()
{
    FFont.Height = fHeight - 1;
    FFont.SetSize(std::abs(FFont.GetSize()) - 1);
    if (AnEdit) {
        AnEdit->setFont(ToQFont(FFont));
        AnEdit->setGeometry(GetClientRect().ToQRect());
    }
}

void TAnnotationText::DoStartEdit(QWidget *Parent)
{
    EndEdit();
    if (!Parent)
        return;
    // Owned here until it is set up, so a failure on the way frees it.
    auto owned = std::make_unique<QLineEdit>();
    QLineEdit *edit = owned.get();
    const QFont font = ToQFont(FFont);
    edit->setFont(font);
    edit->setText(FText);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, font](const QString &text) {
        edit->resize(MeasureText(font, text + QStringLiteral(" ")).cx, edit->height());
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] { EndEdit(); });
    edit->setParent(Parent);
    edit->setGeometry(GetClientRect().ToQRect());
    AnEdit = owned.release();
    edit->show();
    edit->setFocus();
}

void TAnnotationText::EndEdit()
{
    if (!AnEdit)
        return;
    QLineEdit *edit = AnEdit;
    AnEdit = nullptr;
    FText = edit->text();
    // Hiding moves the focus away, which must not end the edit a second time.
    QObject::disconnect(edit, nullptr, nullptr, nullptr);
    edit->hide();
    edit->deleteLater();
}

void TAnnotationText::SaveToStream(TVeltWriter &VeltWriter)
{
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationText));
}

void TAnnotationText::SaveOwnItems(TVeltWriter &VeltWriter) { VeltWriter.WriteString(146, FText); }

void TAnnotationText::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 146)
        SetText(VeltReader.ReadString());
    else
        TAnnotationObject::ReadItemFromStream(id, VeltReader);
}

QLineEdit *TAnnotationText::GetAnEdit() const { return AnEdit; }
