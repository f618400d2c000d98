/*
 * Creates the readers, the interpreter and the saver under one owner and then links those that
 * need each other. Creation follows the member declarations in the header, not the initializer
 * list, so moving a declaration changes which of two readers with equal priority is asked first.
 * The set deletes nothing itself.
 */
#include "sources/readers/reader_set.h"

#include "care/browse/care_event_reader.h"
#include "core/browse/file_interprenter.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/files/file_filter_reader.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/files/windows_file_reader.h"
#include "sources/readers/instruments/licox_reader.h"
#include "sources/readers/instruments/scgm_reader.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/saved_files/save_it.h"

#include <QString>
#include <cstdint>

namespace {

// The name and priority are set only after the constructor has returned, so a reader cannot rely
// on either while it is being constructed. Owner deletes the reader; the returned pointer is only
// a reference.
template <typename Reader>
Reader *NamedReader(QObject &Owner, const char *Name, uint8_t Priority)
{
    auto *reader = new Reader(&Owner);
    reader->setObjectName(QString::fromLatin1(Name));
    reader->SetPriorityLevel(Priority);
    return reader;
}

// Setting the flag in a function makes the saver writable before the initializer list goes on to
// the readers.
TSaveIt *WritableSaveIt(QObject &Owner)
{
    auto *saveIt = new TSaveIt(&Owner);
    saveIt->IsReadOnly = false;
    return saveIt;
}

} // namespace

// The members are made in their order of declaration, which is the readers' order among the
// owner's components.
TReaderSet::TReaderSet(QObject &Owner, TImageList *FileImages)
    : FReadQyv600QyxFiles1(new TReadQyv600QyxFiles(&Owner)), FFileInterprenter1(new TFileInterprenter(&Owner)),
      FSaveIt1(WritableSaveIt(Owner)), FQyv600Reader1(NamedReader<TQyv600Reader>(Owner, "Qyv600Reader1", 1)),
      FVeltrascanReader1(NamedReader<TVeltrascanReader>(Owner, "VeltrascanReader1", 1)),
      FLicoxNRXReader1(NamedReader<TLicoxNRXReader>(Owner, "LicoxNRXReader1", 1)),
      FRichTextReader1(NamedReader<TRichTextReader>(Owner, "RichTextReader1", 1)),
      FSCGMReader1(NamedReader<TSCGMReader>(Owner, "SCGMReader1", 1)),
      FImageReader1(NamedReader<TImageReader>(Owner, "ImageReader1", 0)),
      FUlvarReader1(NamedReader<TUlvarReader>(Owner, "UlvarReader1", 0)),
      FCareEventReader1(NamedReader<TCareEventReader>(Owner, "CareEventReader1", 0)),
      FPlexaReader1(NamedReader<TPlexaReader>(Owner, "PlexaReader1", 0)),
      FFileFilterReader1(NamedReader<TFileFilterReader>(Owner, "FileFilterReader1", 0)),
      FWindowsFileReader1(NamedReader<TWindowsFileReader>(Owner, "WindowsFileReader1", 255))
{
    // All members exist by now, so these links do not depend on the order of creation.
    FQyv600Reader1->SetFolderIsPatient(true);
    FQyv600Reader1->SetReadQyv600QyxFiles(FReadQyv600QyxFiles1);
    // This is the same object that SaveIt1() hands out, so the reader and those callers share its
    // state.
    FVeltrascanReader1->SetSaveIt(FSaveIt1);
    FWindowsFileReader1->SetImageList(FileImages);
}
