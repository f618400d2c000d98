#pragma once

#include "core/browse/file_type_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include <QPointer>

class TCatheter;
class TPatient;
class TSerieObject;

// Shows the analyzer's patient files and folders in the data browser: a patient with its
// catheters (those with a named column), their analyte columns and the events, and delivers
// their values as series that share their data sets with the file component. All file work is
// the component's; the reader keeps no state between calls.
class TQyv600Reader : public TFileTypeReader
{
public:
    explicit TQyv600Reader(QObject *Owner = nullptr) : TFileTypeReader(Owner) {}
    QString ClassName() const override { return QStringLiteral("TQyv600Reader"); }

    // Patient folders are patients whose other files are listed beneath them.
    bool GetFolderIsPatient() const { return FFolderIsPatient; }
    void SetFolderIsPatient(bool Value) { FFolderIsPatient = Value; }
    // The file component (not owned); cleared when it goes away.
    TReadQyv600QyxFiles *GetReadQyv600QyxFiles() const { return FReadQyv600QyxFiles.data(); }
    void SetReadQyv600QyxFiles(TReadQyv600QyxFiles *Value) { FReadQyv600QyxFiles = Value; }

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoWantsFolders() override { return FFolderIsPatient; }
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override;

private:
    // The component, or an error for a reader that has none.
    TReadQyv600QyxFiles &Files() const;
    bool BrowsePatient(TPatient *Patient, TBrowseItemList &ResultList);
    bool BrowseCatheter(TCatheter *Catheter, TBrowseItemList &ResultList);
    void AddPatientItem(TBrowseItem *Father, const QString &ScannedFile, bool FromFolder, TBrowseItemList &ResultList);
    bool ListOtherPatientFiles(TPatient *Patient, TBrowseItemList &ResultList);
    void GetItemData(TDiscBrowseItem *Item, TGetDataResultList &ResultList);
    bool ReadItemFile(const TDiscBrowseItem *Item);
    // A new series of Serie's class on its data set, which takes Item as its variable.
    static void AddSeriesCopy(TSerieObject *Serie, const TDiscBrowseItem *Item, TGetDataResultList &ResultList);

    QPointer<TReadQyv600QyxFiles> FReadQyv600QyxFiles;
    bool FFolderIsPatient = false;
};
