#pragma once

#include "core/browse/file_type_reader.h"

#include <functional>

using TOnOpenRichTextFileEvent = std::function<void(const QString &FullFileName)>;

// Shows rich-text and text files as comments and delivers a file's bytes as a TRichTextObject.
class TRichTextReader : public TFileTypeReader
{
public:
    explicit TRichTextReader(QObject *Owner = nullptr) : TFileTypeReader(Owner) {}
    QString ClassName() const override { return QStringLiteral("TRichTextReader"); }

    // Assigned by the main window; the reader itself never raises it.
    TOnOpenRichTextFileEvent OnOpenRichTextFile;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    // A TRichTextFile named by its file's base name.
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    // ".RTF" and ".TXT".
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    // The file's bytes as a comment; an unreadable file gives nothing and a message.
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("RTFReader"); }
};
