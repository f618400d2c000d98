#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class RecordingUIServices;
class TDiscBrowseItem;
class TFileTypeReader;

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

// Everything the tree and a plot window would ask of a file: the items the reader makes for it,
// their sons (a few levels deep) and the data of each. The tree runs every call under the
// program's guard, which shows the reader's own errors; so does this.
void BrowseAndReadEverything(TFileTypeReader &Reader, const QString &FullFileName);
