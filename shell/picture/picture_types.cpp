/*
 * Supplies the caption, extension and save dialog filter of a picture type, with the texts
 * translated in the picture dialog's context.
 */
#include "shell/picture/picture_types.h"

#include <QCoreApplication>

TPictureTypeInfo PictureTypeInfo(TPictureType Type)
{
    const auto tr = [](const char *Text) { return QCoreApplication::translate("TfrmMakePicture", Text); };
    switch (Type) {
    case ptSvg:
        return {tr("SVG Picture (*.SVG)"), QStringLiteral(".svg"), tr("SVG Picture (*.SVG)|*.SVG|All files (*.*)|*.*")};
    case ptPdf:
        return {tr("PDF Document (*.PDF)"), QStringLiteral(".pdf"),
                tr("PDF Document (*.PDF)|*.PDF|All files (*.*)|*.*")};
    case ptBitmap:
        return {tr("Bitmap (*.BMP)"), QStringLiteral(".bmp"), tr("Bitmap (*.BMP)|*.BMP|All files (*.*)|*.*")};
    // GIF leaves the switch for the final return, which also answers for a value outside the
    // enumeration.
    case ptGif:
        break;
    }
    return {tr("GIF File (*.GIF)"), QStringLiteral(".gif"), tr("GIF File (*.GIF)|*.GIF|All files (*.*)|*.*")};
}
