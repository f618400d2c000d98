/*
 * Checks the FTP browse items as plain values and as registered classes. The first tests set
 * fields on server, file and folder items and read them back, covering the anonymous login, the
 * slashes around the initial folder, and copying with Assign followed by Equals. A table then
 * fixes image number, level and renaming for each item class. The registry test works on class
 * registrations shared by the whole process, so it clears them first and registers the full set
 * again at its end.
 */
#include "core/browse/browse_item.h"
#include "sources/exchange/ftp/ftp_items.h"
#include "sources/exchange/ftp/ftp_server_info.h"
#include "sources/sources_registration.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(FtpItems, AnAnonymousServerLogsInWithItsEMail)
{
    TFtpServer server;
    server.SetUser("smith");
    server.SetPassword("secret");
    server.SetAccount("ward");
    server.SetEMail("smith@ward.test");
    EXPECT_EQ(server.GetUser(), "smith");
    EXPECT_EQ(server.GetPassword(), "secret");
    EXPECT_EQ(server.GetAccount(), "ward");
    // The flag changes what the getters answer: the user becomes "anonymous", the e-mail address
    // stands in for the password, and the account reads as empty although "ward" was set.
    server.SetAnonymous(true);
    EXPECT_EQ(server.GetUser(), "anonymous");
    EXPECT_EQ(server.GetPassword(), "smith@ward.test");
    EXPECT_EQ(server.GetAccount(), "");
}

TEST(FtpItems, TheInitialFolderIsEnclosedInSlashes)
{
    // A slash is added only on the side where it is lacking, so "/up" gains just the last one. An
    // empty folder stays empty and does not become "/".
    const std::pair<const char *, const char *> cases[] = {
        {"incoming", "/incoming/"}, {"/data/", "/data/"}, {"", ""}, {"/up", "/up/"}, {"down/", "/down/"}};
    for (const auto &[given, expected] : cases) {
        TFtpBaseServer server;
        server.SetInitialDir(given);
        EXPECT_EQ(server.GetInitialDir(), expected) << given;
    }
}

TEST(FtpItems, EqualityComparesEveryStoredField)
{
    TFtpServer a;
    a.SetServer("ftp.ward.test");
    a.SetPort(21);
    a.SetUser("smith");
    a.SetInitialDir("data");
    TFtpServer b;
    b.Assign(a);
    EXPECT_TRUE(a.Equals(&b));
    // The slashes are part of what Assign carries over: "data" set on the first server arrives as
    // "/data/".
    EXPECT_EQ(b.GetInitialDir(), "/data/");
    b.SetPort(2121);
    EXPECT_FALSE(a.Equals(&b));
    // Putting the port back leaves the anonymous flag as the only difference for the next
    // comparison.
    b.SetPort(21);
    b.SetAnonymous(true);
    EXPECT_FALSE(a.Equals(&b));

    TFtpServerFile file;
    file.SetServer("ftp.ward.test");
    file.SetFileName("a.txt");
    TFtpServerFile sameFile;
    sameFile.Assign(file);
    EXPECT_TRUE(file.Equals(&sameFile));
    EXPECT_EQ(sameFile.GetSuitableName(), "a.txt");
    sameFile.SetFileName("b.txt");
    EXPECT_FALSE(file.Equals(&sameFile));
    TFtpServerFolder folder;
    // Assign also works from a file item to a folder item, and Equals answers false for an item of
    // another class.
    folder.Assign(file);
    EXPECT_EQ(folder.GetFileName(), "a.txt");
    EXPECT_FALSE(folder.Equals(&a));
}

TEST(FtpItems, ImagesLevelsAndNames)
{
    struct Case
    {
        std::unique_ptr<TBrowseItem> Item;
        int32_t Image;
        int32_t Level;
        bool CanBeRenamed;
    };
    // The items are held by base pointer, so each row is checked through the virtual methods, and
    // the class name in the message tells which row failed.
    Case cases[] = {
        {std::make_unique<TFtpTopFolder>(), 28, 6, false},     {std::make_unique<TFtpDownloadFolder>(), 29, 6, false},
        {std::make_unique<TFtpBaseServer>(), 36, 10, false},   {std::make_unique<TFtpServer>(), 36, 10, false},
        {std::make_unique<TDefaultFtpServer>(), 36, 9, false}, {std::make_unique<TFTPServerItem>(), 36, 10, false},
        {std::make_unique<TFtpServerFolder>(), 26, 10, true},  {std::make_unique<TFtpServerFile>(), 27, 15, true}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.Item->GetImageNo(), c.Image) << qPrintable(c.Item->ClassName());
        EXPECT_EQ(c.Item->GetLevel(), c.Level) << qPrintable(c.Item->ClassName());
        EXPECT_EQ(c.Item->GetCanBeRenamed(), c.CanBeRenamed) << qPrintable(c.Item->ClassName());
    }
    TDefaultFtpServer server;
    server.SetCaption("Ward server");
    EXPECT_EQ(server.GetSuitableName(), "Ward server");
}

TEST(FtpItems, RegisteredInOrderAndMadeByName)
{
    // Starting from an empty registry makes the name list show exactly what the FTP registration
    // adds, in its order.
    TBrowseItem::ClearBrowseItemClasses();
    RegisterFtpBrowseItemClasses();
    const QStringList expected{"TFtpDownloadFolder", "TFtpTopFolder",  "TWebPageItem",      "TWebPageItemDefault",
                               "TInternetTopFolder", "TFtpBaseServer", "TDefaultFtpServer", "TFtpServer",
                               "TFTPServerItem",     "TFtpServerFile", "TFtpServerFolder"};
    EXPECT_EQ(TBrowseItem::RegisteredBrowseItemClassNames(), expected);
    for (const QString &name : expected) {
        const std::unique_ptr<TBrowseItem> made = TBrowseItem::CreateBrowseItem(name);
        ASSERT_NE(made, nullptr) << qPrintable(name);
        EXPECT_EQ(made->ClassName(), name);
        // An empty object made from an item must be of that item's own class, not of a base class.
        EXPECT_EQ(made->CreateEmptyObject()->ClassName(), name);
    }

    // Leaves the registry with the classes of all sources and not just the FTP ones, and shows
    // that the FTP folder is among them.
    TBrowseItem::ClearBrowseItemClasses();
    ResetSourcesClassesRegistration();
    RegisterSourcesClasses();
    EXPECT_NE(TBrowseItem::CreateBrowseItem("TFtpServerFolder"), nullptr);
}

TEST(FtpServerInfo, CopiesAllFourFields)
{
    TFTPServerInfo info;
    EXPECT_EQ(info.ServerPort, 21);
    info.Server = "ftp.ward.test";
    // Differs from the default of 21, so a copy that left out the port would be noticed.
    info.ServerPort = 2121;
    info.UserID = "smith";
    info.Password = "secret";
    TFTPServerInfo copy;
    copy.Assign(info);
    EXPECT_EQ(copy.Server, "ftp.ward.test");
    EXPECT_EQ(copy.ServerPort, 2121);
    EXPECT_EQ(copy.UserID, "smith");
    EXPECT_EQ(copy.Password, "secret");
}
