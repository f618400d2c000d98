#pragma once

#include <QObject>
#include <QString>

class TPictureImage;

// Saves the bitmap of an image control as a bitmap file or, through the GIF codec, as a GIF
// file. The image control is not owned; when it goes, the component lets go of it.
class TBmpToGif : public QObject
{
public:
    enum TImageType { BMP, GIF };
    enum TOperation { opInsert, opRemove };

    explicit TBmpToGif(QObject *AOwner = nullptr);

    void SetImage(TPictureImage *AImage);
    TPictureImage *GetImage() const { return FImage; }

    // Replaces FileName's extension by ".bmp" or ".gif" and writes the file; a failure leaves a
    // file of that name as it was. Raises when there is no image or it has no bitmap.
    void SaveAs(TImageType ImageType, QString FileName) const;

    void Notification(QObject *AComponent, TOperation Operation);

private:
    TPictureImage *FImage = nullptr;
    // The same control as a QObject, compared while it is being destroyed.
    QObject *FImageObject = nullptr;
};
