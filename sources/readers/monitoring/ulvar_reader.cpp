#include "sources/readers/monitoring/ulvar_reader.h"

TUlvarReader::TUlvarReader(QObject *Owner) : TFileTypeReader(Owner), DATE_TIME_OFFSET(kUlvarDateTimeOffset) {}

bool TUlvarReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    return UpperCaseFullFileName.endsWith(QStringLiteral(".LOG")) ||
           UpperCaseFullFileName.endsWith(QStringLiteral(".XML"));
}

bool TUlvarReader::DoBrowse(TDiscBrowseItem *, TBrowseItemList &) { return false; }

bool TUlvarReader::DoBrowseFile(TBrowseItem *, const QString &, TBrowseItemList &) { return false; }

bool TUlvarReader::DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) { return false; }
