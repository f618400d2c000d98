#pragma once

#include "core/persist/identity_replacement.h"
#include "core/persist/velt_reader.h"
#include "core/persist/vorel_file_component.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <vector>

// Changes a stored file without loading it into objects: the stream is read into a tree of raw
// records, the payload of every record of an identifier is replaced, and the tree is written out
// again with its lengths (and, when asked, checksums) recomputed. One editor serves one edit:
// scan, replace, save.
class TVeltEditor : public TVeltReader
{
public:
    QString ClassName() const override { return QStringLiteral("TVeltEditor"); }

    // The top-level records of the scanned stream, in stream order.
    std::vector<std::unique_ptr<TVorelFileComponent>> FileStructure;

    // Identifiers of folds; every other record is kept whole as a leaf. The multi-value point
    // (-29) is a group of raw fields and so a leaf, although its identifier is negative.
    static bool IsFoldRecordType(int32_t RecordType);

    // Frees the previous tree and reads the stream into a new one. Errors of the reader leave
    // it; streams older than version 1.2 (whose items cannot be walked without knowing them)
    // raise "Exception:Stream versions older than 1.2 cannot be edited.".
    void ScanStream(const QByteArray &DataStream);
    void ScanStream(QIODevice *DataStream);
    // Reads the file's records into memory (ReadSavedFileBytes) and scans them; an unreadable
    // file raises EInOutError.
    void ScanFile(const QString &FileName);

    // Gives every leaf of the identifier, at any depth, the 8-bit string body of NewData: element
    // size 1 and the Windows-1252 bytes of the text (a character without a code becomes "?").
    void ReplaceString(int32_t RecordType, const QString &NewData);
    // The patient identity of a saved file: identification into items 49, 203 and 2023, last
    // name into 204 and 2032, first name into 2031. A copy that still named the patient would
    // defeat the step, so every ID and name those items held, and each Old of AlsoOld, is also
    // replaced wherever it occurs, in any letter case, in the window titles (129) and series
    // captions (11), which are written back as UTF-16 strings.
    void SetPatientInformation(const QString &strNewFirstName, const QString &strNewLastName, const QString &strNewID,
                               const std::vector<TIdentityReplacement> &AlsoOld = {});
    // Every ID and name the identity items of the scanned stream hold, each with the new text
    // SetPatientInformation gives its items.
    std::vector<TIdentityReplacement> HeldIdentity(const QString &strNewFirstName, const QString &strNewLastName,
                                                   const QString &strNewID) const;

    // Writes the tree as a complete stream under the scanned version. Streams below version 2
    // have no checksums, so IncludeChecksum applies from version 2 on.
    void SaveToStream(QIODevice &Stream, bool IncludeChecksum) const;
    // Writes beside the file and renames into place: a failed write leaves the old file whole
    // and raises EInOutError.
    void SaveToFile(const QString &FileName, bool IncludeChecksum) const;

private:
    void ScanStructureCallback(int32_t id);
    // Open levels of the reader, the file's record 1 not counted.
    int32_t OpenLevels() const;
    void Add(std::unique_ptr<TVorelFileComponent> Component);

    TVorelFileComposite *ActiveVorelFileComposite = nullptr;
};
