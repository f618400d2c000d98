#pragma once

#include "core/browse/file_type_reader.h"

#include <functional>

using TOnOpenFileEvent = std::function<void(TObject *Sender, const QString &FullFileName)>;

// Shows pictures and hands a picture's name to whoever shows it (the image viewer); it delivers
// no data itself.
class TImageReader : public TFileTypeReader
{
public:
    explicit TImageReader(QObject *Owner = nullptr) : TFileTypeReader(Owner) {}
    QString ClassName() const override { return QStringLiteral("TImageReader"); }

    TOnOpenFileEvent OnOpenImageFileEvent;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    // A TImageFile named by its file's base name.
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    // ".JPG", ".JPEG", ".WMF", ".EMF", ".ICO" and ".BMP".
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    // Raises OnOpenImageFileEvent with the file's full name; no data.
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("ImageReader"); }
};
