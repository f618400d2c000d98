#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QMimeData;

// The system clipboard as the program uses it: every copy puts all of its formats on the
// clipboard in one call, so a copy that fails on the way leaves the clipboard as it was rather
// than half filled. The shell runs on the system clipboard; tests install a TMemoryClipboard.
class IClipboard
{
public:
    virtual ~IClipboard() = default;
    // Replaces the whole contents of the clipboard by Data.
    virtual void SetMimeData(std::unique_ptr<QMimeData> Data) = 0;
    // What the clipboard holds now; nullptr when it is empty.
    virtual const QMimeData *GetMimeData() const = 0;
};

// Installs the process-wide clipboard (nullptr goes back to the system clipboard).
void SetClipboard(std::unique_ptr<IClipboard> Clipboard);
IClipboard &Clipboard();

// The formats of one copy, gathered before anything reaches the clipboard.
class TClipboardContents
{
public:
    // Private and picture formats by their names ("Vorel object", "image/svg+xml").
    void AddData(const QString &Format, QByteArray Data) { FData.emplace_back(Format, std::move(Data)); }
    void SetText(const QString &Text) { FText = Text; }
    void SetImage(const QImage &Image) { FImage = Image; }
    bool IsEmpty() const { return FData.empty() && FText.isEmpty() && FImage.isNull(); }

    // All formats as one QMimeData.
    std::unique_ptr<QMimeData> ToMimeData() const;
    // Puts all formats on the installed clipboard in one call.
    void Place() const;

private:
    std::vector<std::pair<QString, QByteArray>> FData;
    QString FText;
    QImage FImage;
};

// The system clipboard of the running application.
class TSystemClipboard : public IClipboard
{
public:
    // Raises Exception when the program has no GUI application, and so no clipboard.
    void SetMimeData(std::unique_ptr<QMimeData> Data) override;
    const QMimeData *GetMimeData() const override;
};

// A clipboard in memory, for tests: keeps what it was given, counts the calls and fails on demand.
class TMemoryClipboard : public IClipboard
{
public:
    TMemoryClipboard();
    ~TMemoryClipboard() override;

    // Raises Exception (and keeps the old contents) while FailNextCalls is set.
    void SetMimeData(std::unique_ptr<QMimeData> Data) override;
    const QMimeData *GetMimeData() const override { return FData.get(); }

    int SetCalls = 0;
    bool FailNextCalls = false;

private:
    std::unique_ptr<QMimeData> FData;
};
