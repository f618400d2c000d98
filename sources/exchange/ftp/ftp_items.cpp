/*
 * Holds the login rules, comparison and copying of the FTP browse items. The login getters answer
 * according to the anonymous flag, while comparing and copying work on the stored fields. Each
 * class handles its own fields and passes the rest to its base, so a new field belongs in both
 * DoEquals and AssignTo of its class.
 */
#include "sources/exchange/ftp/ftp_items.h"

#include "sources/readers/internet/web_page_items.h"

// The stored user is only hidden, not overwritten: clearing the flag brings it back.
QString TFtpBaseServer::GetUser() const { return FAnonymous ? QStringLiteral("anonymous") : FUser; }

QString TFtpBaseServer::GetPassword() const { return FAnonymous ? FEMail : FPassword; }

QString TFtpBaseServer::GetAccount() const { return FAnonymous ? QString() : FAccount; }

void TFtpBaseServer::SetInitialDir(const QString &Value)
{
    FInitialDir = Value;
    // Without this return an empty text would become "/", and no directory could not be told from
    // the root.
    if (FInitialDir.isEmpty())
        return;
    if (!FInitialDir.startsWith(QLatin1Char('/')))
        FInitialDir.prepend(QLatin1Char('/'));
    // Tested after the prepend, so "/" stays a single slash, while "pub" becomes "/pub/".
    if (!FInitialDir.endsWith(QLatin1Char('/')))
        FInitialDir.append(QLatin1Char('/'));
}

bool TFtpBaseServer::DoEquals(const TBrowseItem &BrowseItem) const
{
    // The cast gives null for an item that is no FTP server, which then compares unequal; derived
    // kinds pass.
    const auto *other = dynamic_cast<const TFtpBaseServer *>(&BrowseItem);
    return other && FServer == other->FServer && FPort == other->FPort && FUser == other->FUser &&
           FPassword == other->FPassword && FAccount == other->FAccount && FAnonymous == other->FAnonymous &&
           FEMail == other->FEMail && FSavePassword == other->FSavePassword && FInitialDir == other->FInitialDir &&
           FDescription == other->FDescription && FModifiedDate == other->FModifiedDate &&
           TBrowseItem::DoEquals(BrowseItem);
}

void TFtpBaseServer::AssignTo(TPersistent &Dest) const
{
    // Dest may be of another FTP kind and still takes these fields. They are copied raw, since the
    // getters would store "anonymous" as the user.
    if (auto *dest = dynamic_cast<TFtpBaseServer *>(&Dest)) {
        dest->FServer = FServer;
        dest->FPort = FPort;
        dest->FUser = FUser;
        dest->FPassword = FPassword;
        dest->FAccount = FAccount;
        dest->FAnonymous = FAnonymous;
        dest->FEMail = FEMail;
        dest->FSavePassword = FSavePassword;
        dest->FInitialDir = FInitialDir;
        dest->FDescription = FDescription;
        dest->FModifiedDate = FModifiedDate;
    }
    TBrowseItem::AssignTo(Dest);
}

bool TFTPServerItem::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TFTPServerItem *>(&BrowseItem);
    // The name is compared case-sensitively, so "A.txt" and "a.txt" on one server differ.
    return other && FFileName == other->FFileName && TFtpBaseServer::DoEquals(BrowseItem);
}

void TFTPServerItem::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TFTPServerItem *>(&Dest))
        dest->FFileName = FFileName;
    // Runs even when Dest has no file name, so a plain server still receives the connection
    // fields.
    TFtpBaseServer::AssignTo(Dest);
}

void RegisterFtpBrowseItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFtpDownloadFolder>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFtpTopFolder>());
    RegisterWebPageBrowseItemClasses();
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFtpBaseServer>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TDefaultFtpServer>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFtpServer>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFTPServerItem>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFtpServerFile>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TFtpServerFolder>());
}
