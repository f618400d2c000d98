#pragma once

#include "care/occurrences/care_event_file_info.h"
#include "care/options/option_tree_root.h"

#include <QString>
#include <memory>
#include <vector>

// A care data file of a patient's folder: a record-stream file holding the tag, a
// file-information record and one occurrence list per categorization with data.
inline const QString kOngoingCareDataTag = QStringLiteral("CareEventDataFileOngoing");
inline const QString kOnceOnlyCareDataTag = QStringLiteral("CareEventDataFileOnceOnly");

bool IsCareDataFileTag(const QString &tag);

// What a whole read of a file gave. A checksum error does not stop the read; the records are
// all there and ChecksumIsCorrect tells.
struct TCareDataFileContent
{
    QString TagString;
    bool ChecksumIsCorrect = true;
    std::vector<std::unique_ptr<TObject>> Records;
};

// Reads the whole file; a file that cannot be read raises the stream's error.
TCareDataFileContent ReadCareDataFile(const QString &fullFileName);

// How a saved file with a checksum error is named to the user.
QString ChecksumErrorText(const QString &fullFileName);

// Takes the first file-information record out of the records; nullptr when there is none.
std::unique_ptr<TCareEventFileInfo> TakeFirstFileInfo(std::vector<std::unique_ptr<TObject>> &records);

// Writes the tag, the file information and every occurrence list of the root. The file is
// replaced only once it is complete, so a failed write leaves the old one whole.
void WriteCareDataFile(const QString &fullFileName, const QString &tag, TCareEventFileInfo &fileInfo,
                       const TOptionTreeRoot &root);

// Renames the file within its folder to the first free name of the form name(1).ext,
// name(2).ext, ...; answers the new full name. A rename that fails raises, so that the caller
// never writes over a file it meant to keep.
QString KeepUnderNewName(const QString &fullFileName);
