#pragma once

#include "care/occurrences/care_event_occurrences.h"
#include "care/pool/category_pool.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "core/persist/velt_stream_parser.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TCareEventCategory;
class TCareEventGroup;
class TCareEventOrthogonalCategory;
class TOnceOnlySummary;
class TRichTextWrapper;

// Shows the patients' care data files in the data browser: an episodic file as a folder of its
// categorizations (grouped by their group paths) and orthogonal groups, a once-only file as one
// item whose data are a text summary. It keeps the last file read and reads it again only when
// its name or modification time changes. Reading errors never reach the data browser; they go
// to the log.
class TCareEventReader : public TFileTypeReader
{
public:
    explicit TCareEventReader(QObject *Owner = nullptr);
    ~TCareEventReader() override;
    QString ClassName() const override { return QStringLiteral("TCareEventReader"); }

    // The pool the definitions read are handed to; not owned, forgotten when it goes. Set it
    // before files are read.
    TCategoryPool *GetCategoryPool() const { return CategoryPool; }
    void SetCategoryPool(TCategoryPool *Value) { CategoryPool = Value; }

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    // ".VRL" while care events are on.
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("CareEventReader"); }

    // Reads the file into the parser: only its tag when Scan is set, else every record. Tests
    // count the reads here.
    virtual void ParseFile(TVeltStreamParser &Parser, const QString &FullFileName, bool Scan);

private:
    enum TCareFileKind { cfkNone, cfkEpisodic, cfkOnceOnly };

    // Reads the file, or takes the cached lists when it is the cached file unchanged; Kind and
    // Caption tell what it is. False (logged) when it cannot be read.
    bool ReadCareFile(const QString &FullFileName, TCareFileKind &Kind, QString &Caption);
    void ReadWholeFile(const QString &FullFileName, QString &Caption);
    // The list's categorization goes to the pool and every entry refers to the pooled one.
    void PoolList(TCareEventOccurrences &List) const;
    void ClearCache();

    void BrowseCareFile(TDiscBrowseItem &FileItem, TBrowseItemList &ResultList) const;
    void BrowseGroup(TCareEventGroup &Group, TBrowseItemList &ResultList) const;
    void BrowseOrthogonalGroup(TCareEventSet &Set, TDiscBrowseItem &Group, TBrowseItemList &ResultList) const;

    bool GetCategoryData(TCareEventCategory &Item, TGetDataResultList &ResultList);
    bool GetOrthogonalData(TCareEventOrthogonalCategory &Item, TGetDataResultList &ResultList);
    void AppendSummary(TRichTextWrapper &Summary) const;

    std::vector<std::unique_ptr<TCareEventOccurrences>> FCareEventOccurrencesList;
    QPointer<TCategoryPool> CategoryPool;
    double FLastFileTimestamp = 0;
    QString FLastFullFileName;
    QString FLastGroupCaption;
    std::unique_ptr<TVeltStreamParser> FVeltStreamParser;
};
