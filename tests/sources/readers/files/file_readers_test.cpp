#include "files_fixture.h"

#include "core/browse/browse_folders.h"
#include "core/browse/file_interprenter.h"
#include "platform/shell/image_list.h"
#include "sources/readers/files/file_filter_reader.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/new_windows_file_menu_item.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/files/windows_file_reader.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The readers of the main window in the order they join it, the instrument readers stood in for.
struct TMainWindowReaders
{
    explicit TMainWindowReaders(QObject *Owner)
    {
        Image = new TImageReader(Owner);
        new TStandInReader(Owner, QStringLiteral("Ulvar"), 0);
        new TStandInReader(Owner, QStringLiteral("CareEvents"), 0);
        new TStandInReader(Owner, QStringLiteral("Plexa"), 0, {QStringLiteral(".XML")});
        Filter = new TFileFilterReader(Owner);
        new TStandInReader(Owner, QStringLiteral("Qyv600"), 1);
        new TStandInReader(Owner, QStringLiteral("SaveIt"), 1, {QStringLiteral(".VRL")});
        new TStandInReader(Owner, QStringLiteral("Tissue"), 1);
        RichText = new TRichTextReader(Owner);
        RichText->SetPriorityLevel(1);
        new TStandInReader(Owner, QStringLiteral("Glucose"), 1);
        Windows = new TWindowsFileReader(Owner);
    }

    TImageReader *Image;
    TFileFilterReader *Filter;
    TRichTextReader *RichText;
    TWindowsFileReader *Windows;
};

// One line per item: class, caption and identifier.
QStringList Describe(const TBrowseItemList &Items)
{
    QStringList lines;
    for (TBrowseItem *item : Items.Items()) {
        auto *disc = dynamic_cast<TDiscBrowseItem *>(item);
        lines << QStringLiteral("%1 %2 [%3]")
                     .arg(item->ClassName(), item->GetCaption(),
                          disc ? disc->GetFileTypeIdentifier() : QStringLiteral("?"));
    }
    return lines;
}

// A folder of every kind of entry these readers meet, listed through a real interpreter: each
// file lands with the reader the order gives it, the patient key file is never shown, hidden
// entries are left out, and a sub-folder is listed the same way.
TEST(FileReaders, AFolderIsListedThroughTheInterpreterInTheReadersOrder)
{
    TTempFiles files;
    for (const char *name : {".hidden.txt", ".cache/inside.txt", "sub/PatientKey.vrl", "sub/inner.dat",
                             "patientkey.vrl", "notes.txt", "NOTES.TXT", "a.rtf", "p.jpg", "p.jpeg", "p.wmf", "p.emf",
                             "p.ico", "p.bmp", "x.dat", "y.dat", "saved.vrl", "data.xml"})
        files.Add(QString::fromLatin1(name));
    TRecordingIconSource icons;
    QObject owner;
    auto *interprenter = new TFileInterprenter(&owner);
    TMainWindowReaders readers(&owner);
    TImageList imageList;
    readers.Windows->SetImageList(&imageList);

    TTopFolder top;
    top.SetPath(files.Path());
    TBrowseItemList items;
    ASSERT_TRUE(interprenter->ExpandItem(&top, items));

    QStringList described = Describe(items);
    described.sort();
    QStringList expected = {
        "TFolder sub []",
        "TImageFile p [ImageReader]",
        "TImageFile p [ImageReader]",
        "TImageFile p [ImageReader]",
        "TImageFile p [ImageReader]",
        "TImageFile p [ImageReader]",
        "TImageFile p [ImageReader]",
        "TRichTextFile NOTES [RTFReader]",
        "TRichTextFile a [RTFReader]",
        "TRichTextFile notes [RTFReader]",
        "TUnknownFile data.xml [Plexa]",
        "TUnknownFile saved.vrl [SaveIt]",
        "TUnknownFile x.dat []",
        "TUnknownFile y.dat []",
    };
    expected.sort();
    EXPECT_EQ(described, expected);

    // Listed by name without regard to letter case, every item a son of the folder.
    QStringList names;
    for (TBrowseItem *item : items.Items()) {
        EXPECT_EQ(item->GetFather(), &top);
        auto *disc = dynamic_cast<TDiscBrowseItem *>(item);
        names << (disc->GetFileName().isEmpty() ? QDir(disc->GetPath()).dirName() : disc->GetFileName());
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    })) << names.join(' ').toStdString();

    // The unknown files carry the icon of the first ".dat" file met, asked for that very file.
    EXPECT_EQ(icons.Asked, QStringList{files.Path() + "x.dat"});
    EXPECT_EQ(imageList.GetCount(), 1);
    for (TBrowseItem *item : items.Items())
        if (item->GetCaption().endsWith(QLatin1String(".dat"))) {
            EXPECT_EQ(item->GetImageNo(), 0) << item->GetCaption().toStdString();
        }

    auto *rich = dynamic_cast<TDiscBrowseItem *>(items[0]);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->GetFileName(), QStringLiteral("a.rtf"));
    EXPECT_EQ(rich->GetPath(), files.Path());

    TFolder *sub = nullptr;
    for (TBrowseItem *item : items.Items())
        if (auto *folder = dynamic_cast<TFolder *>(item))
            sub = folder;
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetPath(), files.Path() + "sub/");
    TBrowseItemList subItems;
    ASSERT_TRUE(interprenter->ExpandItem(sub, subItems));
    EXPECT_EQ(Describe(subItems), QStringList{"TUnknownFile inner.dat []"});
}

// Only folders are listed by the Windows-file reader; the file filter answers every request
// with nothing; the readers keep their identifiers and levels.
TEST(FileReaders, IdentifiersLevelsAndWhatEachReaderClaims)
{
    QObject owner;
    TMainWindowReaders readers(&owner);
    EXPECT_EQ(readers.Windows->FileTypeReaderIdentifier(), QString());
    EXPECT_EQ(readers.Windows->GetPriorityLevel(), 255);
    EXPECT_TRUE(readers.Windows->GetAutomaticallyOpenFileFromExtension());
    EXPECT_EQ(readers.Filter->FileTypeReaderIdentifier(), QStringLiteral("FileFilter"));
    EXPECT_EQ(readers.Filter->GetPriorityLevel(), 0);
    EXPECT_EQ(readers.RichText->FileTypeReaderIdentifier(), QStringLiteral("RTFReader"));
    EXPECT_EQ(readers.Image->FileTypeReaderIdentifier(), QStringLiteral("ImageReader"));
    EXPECT_EQ(readers.Image->GetPriorityLevel(), 0);
    for (TFileTypeReader *reader :
         std::initializer_list<TFileTypeReader *>{readers.Windows, readers.Filter, readers.RichText, readers.Image})
        EXPECT_FALSE(reader->WantsFolders()) << reader->ClassName().toStdString();

    struct Case
    {
        const char *Name;
        bool Filter, RichText, Image;
    };
    for (const Case &c :
         {Case{"/d/PatientKey.vrl", true, false, false}, Case{"/d/e/PATIENTKEY.VRL", true, false, false},
          Case{"/d/patientkey.vrl.bak", false, false, false}, Case{"/d/other.vrl", false, false, false},
          Case{"/d/notes.txt", false, true, false}, Case{"/d/Notes.TXT", false, true, false},
          Case{"/d/x.Rtf", false, true, false}, Case{"/d/txt", false, false, false},
          Case{"/d/a.rtf.doc", false, false, false}, Case{"/d/p.JPG", false, false, true},
          Case{"/d/p.jpeg", false, false, true}, Case{"/d/p.wmf", false, false, true},
          Case{"/d/p.emf", false, false, true}, Case{"/d/p.ico", false, false, true},
          Case{"/d/p.bmp", false, false, true}, Case{"/d/p.png", false, false, false},
          Case{"/d.jpg/p", false, false, false}})
    {
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(readers.Filter->SupportsExtension(name), c.Filter) << c.Name;
        EXPECT_EQ(readers.RichText->SupportsExtension(name), c.RichText) << c.Name;
        EXPECT_EQ(readers.Image->SupportsExtension(name), c.Image) << c.Name;
    }

    TFolder folder;
    TBrowseItemList none;
    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    EXPECT_TRUE(readers.Filter->BrowseFile(&folder, QStringLiteral("/d/PatientKey.vrl"), none));
    EXPECT_TRUE(readers.Filter->GetData(&folder, data, type));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(type, gdrtSeries);
}

// Browsing an item that is no folder is not the Windows-file reader's; a file item made by it
// is no folder either.
TEST(FileReaders, TheWindowsFileReaderListsOnlyFolderItems)
{
    TTempFiles files;
    files.Add(QStringLiteral("a.dat"));
    QObject owner;
    auto *interprenter = new TFileInterprenter(&owner);
    auto *windows = new TWindowsFileReader(&owner);
    TRecordingIconSource icons;

    TFolder folder;
    folder.SetPath(files.Path());
    TBrowseItemList items;
    ASSERT_TRUE(interprenter->ExpandItem(&folder, items));
    ASSERT_EQ(items.Count(), 1);
    auto *file = dynamic_cast<TUnknownFile *>(items[0]);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetImageNo(), 11) << "no image list: the item keeps its own image";
    TBrowseItemList sons;
    EXPECT_FALSE(interprenter->ExpandItem(file, sons));
    EXPECT_TRUE(sons.IsEmpty());

    // Without an interpreter there is nothing to expand the entries through.
    TWindowsFileReader alone;
    TBrowseItemList nothing;
    EXPECT_FALSE(alone.Browse(&folder, nothing));
    (void)windows;
}

// Pictures are handed to whoever shows them, with the full name; no data is delivered.
TEST(FileReaders, TheImageReaderRaisesItsEventAndDeliversNothing)
{
    TTempFiles files;
    const QString picture = files.Add(QStringLiteral("scan.JPEG"));
    TImageReader reader;
    TBrowseItemList items;
    TFolder father;
    ASSERT_TRUE(reader.BrowseFile(&father, picture, items));
    auto *item = dynamic_cast<TImageFile *>(items[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCaption(), QStringLiteral("scan"));
    EXPECT_EQ(item->GetFileTypeIdentifier(), QStringLiteral("ImageReader"));
    EXPECT_EQ(item->GetFather(), &father);

    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    EXPECT_TRUE(reader.GetData(item, data, type)) << "without a handler";
    QList<std::pair<TObject *, QString>> raised;
    reader.OnOpenImageFileEvent = [&raised](TObject *Sender, const QString &FullFileName) {
        raised.append({Sender, FullFileName});
    };
    type = gdrtSeries;
    EXPECT_TRUE(reader.GetData(item, data, type));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(type, gdrtComment);
    ASSERT_EQ(raised.size(), 1);
    EXPECT_EQ(raised[0].first, &reader);
    EXPECT_EQ(raised[0].second, picture);
}

TEST(FileReaders, ANewDesktopFileMenuItemCopiesItsExtensionAndTemplate)
{
    TNewWindowsFileMenuItem source;
    source.Caption = QStringLiteral("Text Document");
    source.Enabled = false;
    source.Extension = QStringLiteral(".txt");
    source.ShellNewPath = QStringLiteral("/usr/share/templates/empty.txt");
    TNewWindowsFileMenuItem copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Caption, source.Caption);
    EXPECT_FALSE(copy.Enabled);
    EXPECT_EQ(copy.Extension, source.Extension);
    EXPECT_EQ(copy.ShellNewPath, source.ShellNewPath);

    TNewMenuItem plain;
    plain.Assign(source);
    EXPECT_EQ(plain.Caption, source.Caption);
}

} // namespace
