#pragma once

#include "core/browse/file_interprenter.h"
#include "core/browse/file_type_reader.h"
#include "platform/base/tdatetime.h"

#include <QString>
#include <functional>
#include <memory>

class TSCGMReferenceSeries;
class TSCGMTextSection;
class TSerieObject;
class TTextLineCursor;

// Called with a text section of a file: the file's name, the section's marker and its lines.
using TOnDisplaySectionEvent =
    std::function<void(const QString &FileName, const QString &Section, const QString &Text)>;

// Reads the sectioned text files (".ONL", ".KLI", ".DME") of a subcutaneous continuous glucose
// monitor: a file shows its glucose readings, its events and a reference group with the
// reference measurements and the header and anamnesis texts. The file is read again at every
// request.
class TSCGMReader : public TFileTypeReader
{
public:
    explicit TSCGMReader(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSCGMReader"); }

    // The caption of an event item.
    QString strEvents;
    // Shows a text section; text sections give nothing while it is empty.
    TOnDisplaySectionEvent OnDisplaySection;

    // "day.month.year hour:minute[:second]", each part a decimal integer. Raises EConvertError
    // "Exception:Could not convert to date" for any other text.
    static TDateTime ParseSCGMDateTime(const QString &Text);

protected:
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("SCGM"); }

private:
    // The blocks of a reference section in a reference group, up to the section's end.
    void BrowseReferenceBlocks(TDiscBrowseItem *Group, TTextLineCursor &Lines, QString &NextMarker,
                               TBrowseItemList &ResultList);
    std::unique_ptr<TSerieObject> ReadEvents(TTextLineCursor &Lines) const;
    std::unique_ptr<TSerieObject> ReadGlucose(TTextLineCursor &Lines) const;
    std::unique_ptr<TSerieObject> ReadReference(const TSCGMReferenceSeries &Item, TTextLineCursor &Lines) const;
    bool DisplaySection(const TSCGMTextSection &Item, TTextLineCursor &Lines) const;
};
