#include "files_fixture.h"

#include "platform/shell/image_list.h"
#include "sources/readers/files/extension_item_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtensionItemList, TheExtensionIsThePartOfTheNameFromItsLastDot)
{
    struct Case
    {
        const char *Name, *Extension;
    };
    for (const Case &c :
         {Case{"/d/a.tar.gz", ".GZ"}, Case{"/d/Notes.Txt", ".TXT"}, Case{"/d/noext", ""}, Case{"/d/x.d/file", ""},
          Case{"/d/trailing.", "."}, Case{"shortcut.lnk", ".LNK"}, Case{"/d/.profile", ".PROFILE"}})
        EXPECT_EQ(UpperCaseFileExtension(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Extension)) << c.Name;
}

// Icon and support of an extension are decided once, by the first file of it met: a later file
// of the same extension in another letter case gets the same entry and the desktop is not asked
// again.
TEST(ExtensionItemList, TheFirstFileOfAnExtensionDecidesItsIcon)
{
    TTempFiles files;
    const QString first = files.Add(QStringLiteral("first.exe"));
    const QString second = files.Add(QStringLiteral("second.EXE"));
    const QString other = files.Add(QStringLiteral("link.lnk"));
    TRecordingIconSource icons;
    TImageList imageList;
    imageList.Add(QIcon());
    TExtensionItemList list;

    EXPECT_EQ(list.GetImageIndexForExtension(first, {&imageList}), 1);
    EXPECT_EQ(list.GetImageIndexForExtension(second, {&imageList}), 1);
    const TExtensionItem &exe = list.AddExtension(second, {&imageList});
    EXPECT_EQ(exe.Extension, QStringLiteral(".EXE"));
    EXPECT_TRUE(exe.Supported);
    EXPECT_EQ(TRecordingIconSource::ColourOf(imageList.GetIcon(1)), TRecordingIconSource::ColourFor(first));
    EXPECT_NE(TRecordingIconSource::ColourFor(first), TRecordingIconSource::ColourFor(second));
    // A shortcut is a plain file here: shown, with its own icon.
    const TExtensionItem &lnk = list.AddExtension(other, {&imageList});
    EXPECT_TRUE(lnk.Supported);
    EXPECT_EQ(lnk.ImageIndex, 2);
    EXPECT_EQ(icons.Asked, (QStringList{first, other}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(imageList.GetCount(), 3);
}

TEST(ExtensionItemList, AMissingFileHasNoImageAndMakesNoEntry)
{
    TTempFiles files;
    TRecordingIconSource icons;
    TImageList imageList;
    TExtensionItemList list;
    EXPECT_EQ(list.GetImageIndexForExtension(files.Path() + "gone.pdf", {&imageList}), -1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(icons.Asked.isEmpty());
    EXPECT_EQ(list.FindExtension(QStringLiteral(".PDF")), nullptr);
}

// No icon from the desktop: the entry keeps -1 and is still shown. An image list that went
// away is passed over; every list given gets the icon.
TEST(ExtensionItemList, WithoutAnIconOrImageListTheEntryHasNoImage)
{
    TTempFiles files;
    const QString plain = files.Add(QStringLiteral("plain.bin"));
    const QString other = files.Add(QStringLiteral("other.csv"));
    TExtensionItemList list;
    {
        TFileIconSourceOverride none([](const QString &) { return QIcon(); });
        TImageList imageList;
        const TExtensionItem &bin = list.AddExtension(plain, {&imageList});
        EXPECT_EQ(bin.ImageIndex, -1);
        EXPECT_TRUE(bin.Supported);
        EXPECT_EQ(imageList.GetCount(), 0);
    }
    TRecordingIconSource icons;
    auto gone = std::make_unique<TImageList>();
    TImageLists lists = {gone.get()};
    gone.reset();
    TImageList kept;
    lists.push_back(&kept);
    EXPECT_EQ(list.AddExtension(other, lists).ImageIndex, 0);
    EXPECT_EQ(kept.GetCount(), 1);
    EXPECT_EQ(list.AddExtension(plain, lists).ImageIndex, -1) << "decided by the first file";
}

} // namespace
