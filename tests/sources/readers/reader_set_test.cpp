/*
 * Pins down how the reader set is put together, because the order of construction decides
 * behaviour later on. One test compares the owner's children with the set's accessors; the other
 * sorts the interpreter's readers and checks the resulting sequence and the links between
 * components. A new or moved component therefore means updating the expected lists here.
 */
#include "sources/readers/reader_set.h"

#include "care/browse/care_event_reader.h"
#include "core/browse/file_interprenter.h"
#include "platform/shell/image_list.h"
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

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The set's components are its owner's, made in the set's order, and the set names each of them.
TEST(ReaderSet, TheOwnerHoldsEveryComponentInTheSetsOrder)
{
    QObject owner;
    TImageList images;
    const TReaderSet readers(owner, &images);
    const std::vector<QObject *> expected{
        readers.ReadQyv600QyxFiles1(), readers.FileInterprenter1(), readers.SaveIt1(),          readers.Qyv600Reader1(),
        readers.VeltrascanReader1(),   readers.LicoxNRXReader1(),   readers.RichTextReader1(),  readers.SCGMReader1(),
        readers.ImageReader1(),        readers.UlvarReader1(),      readers.CareEventReader1(), readers.PlexaReader1(),
        readers.FileFilterReader1(),   readers.WindowsFileReader1()};
    // Qt keeps children in the order they were added, so comparing the whole list catches a
    // missing, extra or misplaced component: eleven readers and three helpers.
    const QObjectList children = owner.children();
    EXPECT_EQ(std::vector<QObject *>(children.begin(), children.end()), expected);
}

// The interpreter offers a file to the readers by priority, and within one priority in the order
// they were made; each reader is given what it reads with.
TEST(ReaderSet, TheInterpreterOffersFilesInTheReadersOrder)
{
    QObject owner;
    TImageList images;
    const TReaderSet readers(owner, &images);
    // Sorting has to come before the list is read, as the expected names are in priority order,
    // not construction order. ImageReader1, for example, is made after SCGMReader1 but comes first
    // here.
    readers.FileInterprenter1()->SortFileReaders();
    QStringList names;
    for (TFileTypeReader *reader : readers.FileInterprenter1()->GetFileReaders())
        names << reader->objectName();
    EXPECT_EQ(names, (QStringList{"ImageReader1", "UlvarReader1", "CareEventReader1", "PlexaReader1",
                                  "FileFilterReader1", "Qyv600Reader1", "VeltrascanReader1", "LicoxNRXReader1",
                                  "RichTextReader1", "SCGMReader1", "WindowsFileReader1"}));
    // A larger level means a later turn: at 255 this reader comes last, after the more specific
    // ones have been offered the file.
    EXPECT_EQ(readers.WindowsFileReader1()->GetPriorityLevel(), 255);
    EXPECT_TRUE(readers.Qyv600Reader1()->GetFolderIsPatient());
    EXPECT_EQ(readers.Qyv600Reader1()->GetReadQyv600QyxFiles(), readers.ReadQyv600QyxFiles1());
    EXPECT_EQ(readers.VeltrascanReader1()->GetSaveIt(), readers.SaveIt1());
    EXPECT_FALSE(readers.SaveIt1()->IsReadOnly);
    EXPECT_EQ(readers.WindowsFileReader1()->GetImageList(), &images);
}

} // namespace
