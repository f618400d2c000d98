/*
 * Routes clipboard access through one replaceable object. TClipboardContents builds a single
 * QMimeData and hands it to whatever Clipboard() returns: the installed clipboard, or a static
 * TSystemClipboard when none is installed.
 */
#include "platform/clipboard/clipboard.h"

#include "platform/base/exception.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

std::unique_ptr<IClipboard> &Installed()
{
    static std::unique_ptr<IClipboard> clipboard;
    return clipboard;
}

} // namespace

void SetClipboard(std::unique_ptr<IClipboard> Clipboard) { Installed() = std::move(Clipboard); }

// The reference to an installed clipboard dies with the next SetClipboard, which destroys the old
// object, so fetch it anew for each use.
IClipboard &Clipboard()
{
    static TSystemClipboard system;
    auto &installed = Installed();
    return installed ? *installed : system;
}

std::unique_ptr<QMimeData> TClipboardContents::ToMimeData() const
{
    auto data = std::make_unique<QMimeData>();
    for (const auto &[format, bytes] : FData)
        data->setData(format, bytes);
    if (!FText.isEmpty())
        data->setText(FText);
    if (!FImage.isNull())
        data->setImageData(FImage);
    return data;
}

void TClipboardContents::Place() const { Clipboard().SetMimeData(ToMimeData()); }

void TSystemClipboard::SetMimeData(std::unique_ptr<QMimeData> Data)
{
    // The cast also gives null when there is no application object at all.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw Exception(QStringLiteral("The clipboard cannot be opened."));
    // The clipboard takes the data over.
    QGuiApplication::clipboard()->setMimeData(Data.release());
}

const QMimeData *TSystemClipboard::GetMimeData() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData();
}

// Constructor and destructor are defined here because the header only declares QMimeData, and
// deleting it needs the full type.
TMemoryClipboard::TMemoryClipboard() = default;
TMemoryClipboard::~TMemoryClipboard() = default;

void TMemoryClipboard::SetMimeData(std::unique_ptr<QMimeData> Data)
{
    // Counted before the failure test, so failed calls count too.
    ++SetCalls;
    if (FailNextCalls)
        throw Exception(QStringLiteral("The clipboard cannot be opened."));
    FData = std::move(Data);
}
