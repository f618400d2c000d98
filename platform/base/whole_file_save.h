#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class TCheckedSaveFile;

// What a save does when its file name is a symbolic link: a save the user asked for writes the
// file the link leads to (having named it in the question), one the program makes by itself
// refuses a link that leads out of the folder it writes in, where a planted link would make it
// write someone else's file.
enum TLinkRule : uint8_t { lrFollow, lrStayInFolder };

// The file a save of FileName writes: FileName itself, or the end of its chain of links.
QString SaveTargetOf(const QString &FileName);
// Whether FileName is a link that leads to a file outside the folder FileName stands in.
bool IsLinkOutOfItsFolder(const QString &FileName);
// The reason a save by the program refuses such a link.
QString LinkOutOfItsFolderText(const QString &FileName);

// One save of a whole file, the only way files are replaced: the bytes go to a temporary file
// beside the target, which takes the target's place only once every byte was written and flushed;
// after any failure the temporary file goes and the old file stays exactly as it was.
//
// QSaveFile alone is not enough: its commit() answers true when the flush of its last buffered
// bytes failed, and a short write of a large block passes without an error, so on a full disk it
// replaced good files with empty or cut ones and called that a success.
class TWholeFileSave
{
public:
    // With Permissions the saved file gets exactly those, whatever the umask.
    explicit TWholeFileSave(const QString &FileName, std::optional<QFileDevice::Permissions> Permissions = std::nullopt,
                            TLinkRule Links = lrFollow);
    // Without a successful Commit the old file stays as it was.
    ~TWholeFileSave();
    TWholeFileSave(const TWholeFileSave &) = delete;
    TWholeFileSave &operator=(const TWholeFileSave &) = delete;

    bool Open();
    // Where the bytes go while open; a short or failed write there makes Commit fail.
    QIODevice &Device();
    // Writes Bytes whole; false when they did not all go out.
    bool Write(const QByteArray &Bytes);
    // Flushes, then replaces the target; false, with the old file kept, on any failure.
    bool Commit();
    // Gives the save up: the temporary file goes, the old file stays.
    void Cancel();
    // The system's reason for the failure, such as "No space left on device".
    QString ErrorString() const;

private:
    bool Fail();

    std::unique_ptr<TCheckedSaveFile> FFile;
    std::optional<QFileDevice::Permissions> FPermissions;
    TLinkRule FLinks;
    QString FError;
};

// Saves the whole file at once; answers the system's reason when that failed, nothing when saved.
std::optional<QString> SaveWholeFile(const QString &FileName, const QByteArray &Bytes,
                                     std::optional<QFileDevice::Permissions> Permissions = std::nullopt,
                                     TLinkRule Links = lrFollow);
// The same for bytes that Write puts on the device; an exception from Write leaves the old file.
std::optional<QString> SaveWholeFile(const QString &FileName, const std::function<void(QIODevice &)> &Write,
                                     std::optional<QFileDevice::Permissions> Permissions = std::nullopt,
                                     TLinkRule Links = lrFollow);
