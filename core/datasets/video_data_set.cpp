/*
 * Adds the video folder and file names to what the base data set saves, reads back and copies.
 * Reading tries the two ids known here and passes the others to the base.
 */
#include "core/datasets/video_data_set.h"

namespace {

enum : int32_t { idAVIFileName = 231, idAVIFileNamePath = 233 };

} // namespace

TQyvDataSetPtr TVideoDataSet::Create() const { return TQyvDataSetPtr(new TVideoDataSet); }

void TVideoDataSet::SaveDataSetItems(TVeltWriter &VeltWriter) const
{
    TQyvDataSet::SaveDataSetItems(VeltWriter);
    VeltWriter.WriteString(idAVIFileNamePath, AVIFileNamePath);
    for (const QString &name : AVIFileNamesOnly)
        VeltWriter.WriteString(idAVIFileName, name);
}

bool TVideoDataSet::ReadDataSetItem(int32_t id, TVeltReader &VeltReader)
{
    if (id == idAVIFileName) {
        // One item per name, appended in stream order, which keeps each name at the index that
        // AVIFileNumber refers to.
        AVIFileNamesOnly.append(VeltReader.ReadString());
        return true;
    }
    if (id == idAVIFileNamePath) {
        AVIFileNamePath = VeltReader.ReadString();
        return true;
    }
    return TQyvDataSet::ReadDataSetItem(id, VeltReader);
}

void TVideoDataSet::AssignTo(TPersistent &Dest) const
{
    TQyvDataSet::AssignTo(Dest);
    // IsRecordingVideo is not carried over; the destination keeps its own.
    if (auto *dest = dynamic_cast<TVideoDataSet *>(&Dest); dest != nullptr && dest != this) {
        dest->AVIFileNamePath = AVIFileNamePath;
        dest->AVIFileNamesOnly = AVIFileNamesOnly;
        dest->CurrentAVIFileNumber = CurrentAVIFileNumber;
    }
}
