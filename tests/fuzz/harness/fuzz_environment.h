#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

class RecordingUIServices;
class TBrowseItem;
class TDiscBrowseItem;
class TFileTypeReader;
class TTreeBranchBrowser;

// What every target needs once per process, made on first use: settings and data folders of
// its own, the application object (offscreen), the program's start-up registrations with a
// user interface that only records, and a scratch folder for the files readers want by name.
class TFuzzEnvironment
{
public:
    // Starts one input of the target Target: the messages of the previous one are forgotten,
    // and the scratch folder is the target's own.
    static TFuzzEnvironment &Begin(const char *Target);

    // Writes Bytes as RelativeName below the scratch folder (its folders made) and answers the
    // full name.
    QString Place(const QString &RelativeName, const QByteArray &Bytes) const;
    // The target's scratch folder, with a trailing "/".
    QString Folder() const;

private:
    TFuzzEnvironment();

    QString FTarget;
    RecordingUIServices *FUI = nullptr;
};

// The input as bytes of its own.
QByteArray InputBytes(const uint8_t *Data, size_t Size);

// Formats that come as several files take one input for all of them: the parts are separated by
// kPartSeparator lines. Answers exactly Count parts; the last takes the rest, missing ones are empty.
inline constexpr char kPartSeparator[] = "\n--next file--\n";
std::vector<QByteArray> InputParts(const uint8_t *Data, size_t Size, int Count);

// A folder tree of files made from one input, below Folder (emptied first): every part
// (kPartSeparator) is a file whose first line is its path below Folder ("a/b/name"; a path that
// ends in "/" is only a folder) and whose other lines are its bytes. Empty names, "." and ".."
// are left out of a path; a part whose place is taken by a file of another part is dropped.
// Answers the paths of the entries directly below Folder, sorted.
QStringList PlaceFolderTree(const QString &Folder, const uint8_t *Data, size_t Size);

// Everything the tree and a plot window would ask of a file: the items the reader makes for it,
// their sons (a few levels deep) and the data of each. The tree runs every call under the
// program's guard, which shows the reader's own errors; so does this.
void BrowseAndReadEverything(TFileTypeReader &Reader, const QString &FullFileName);

// The same for a branch of the tree: the sons of Start (a few levels deep) browsed as the tree
// opens them, and the data of each asked as a click does.
void BrowseBranchAndReadEverything(TTreeBranchBrowser &Branch, TBrowseItem &Start);
