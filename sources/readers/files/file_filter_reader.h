#pragma once

#include "core/browse/file_type_reader.h"

// Keeps the patient key file out of the data browser: it claims "PatientKey.vrl" (in any letter
// case, in any folder) and makes nothing of it.
class TFileFilterReader : public TFileTypeReader
{
public:
    explicit TFileFilterReader(QObject *Owner = nullptr) : TFileTypeReader(Owner) {}
    QString ClassName() const override { return QStringLiteral("TFileFilterReader"); }

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return true; }
    bool DoBrowseFile(TBrowseItem *, const QString &, TBrowseItemList &) override { return true; }
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return true; }
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("FileFilter"); }
};
