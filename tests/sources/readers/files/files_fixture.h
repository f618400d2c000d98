#pragma once

#include "core/browse/browse_saved_files.h"
#include "core/browse/file_type_reader.h"
#include "platform/base/ui_services.h"
#include "platform/shell/file_icon.h"
#include "support/file_bytes.h"

#include <QColor>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A reader standing in for an instrument reader: it claims the files of its extensions (upper
// case, with the dot) and marks what it makes with its identifier.
class TStandInReader : public TFileTypeReader
{
public:
    TStandInReader(QObject *Owner, const QString &Identifier, uint8_t Level, QStringList Extensions = {})
        : TFileTypeReader(Owner), FIdentifier(Identifier), FExtensions(std::move(Extensions))
    {
        SetPriorityLevel(Level);
    }

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override
    {
        auto *item = ResultList.Create<TUnknownFile>(FatherItem);
        item->SetPath(QFileInfo(FullFileName).path() + QStringLiteral("/"));
        item->SetFileName(QFileInfo(FullFileName).fileName());
        item->SetCaption(item->GetFileName());
        item->SetFileTypeIdentifier(FIdentifier);
        return true;
    }
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override
    {
        for (const QString &extension : FExtensions)
            if (UpperCaseFullFileName.endsWith(extension))
                return true;
        return false;
    }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
    QString DoFileTypeReaderIdentifier() override { return FIdentifier; }

private:
    QString FIdentifier;
    QStringList FExtensions;
};

// A temporary folder to put files in, by name relative to it.
class TTempFiles
{
public:
    QString Path() const { return FDir.path() + QStringLiteral("/"); }
    QString Add(const QString &Name, const QByteArray &Bytes = QByteArrayLiteral("x"))
    {
        WriteFileBytes(Path() + Name, Bytes);
        return Path() + Name;
    }

private:
    QTemporaryDir FDir;
};

// Icons the desktop would give, one colour per file name asked, with the names asked recorded.
class TRecordingIconSource
{
public:
    TRecordingIconSource()
        : FOverride([this](const QString &FullFileName) {
              Asked << FullFileName;
              QPixmap pixmap(8, 8);
              pixmap.fill(QColor::fromHsv(static_cast<int>(qHash(FullFileName) % 360), 255, 255));
              return QIcon(pixmap);
          })
    {
    }
    static QRgb ColourOf(const QIcon &Icon) { return Icon.pixmap(8, 8).toImage().pixel(0, 0); }
    static QRgb ColourFor(const QString &FullFileName)
    {
        return QColor::fromHsv(static_cast<int>(qHash(FullFileName) % 360), 255, 255).rgb();
    }

    QStringList Asked;

private:
    TFileIconSourceOverride FOverride;
};

// Installs a RecordingUIServices for the object's lifetime.
class TRecordedUI
{
public:
    TRecordedUI()
    {
        auto owned = std::make_unique<RecordingUIServices>();
        UI = owned.get();
        SetUIServices(std::move(owned));
    }
    ~TRecordedUI() { SetUIServices(nullptr); }
    TRecordedUI(const TRecordedUI &) = delete;
    TRecordedUI &operator=(const TRecordedUI &) = delete;

    RecordingUIServices *UI;
};
