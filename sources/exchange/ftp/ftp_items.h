#pragma once

#include "core/browse/browse_folders.h"

// The data-browser items of FTP servers and their contents. They hold the connection details,
// compare and copy themselves and transfer nothing. Only the base item's identity is written
// when an item is saved: the server fields, the password among them, stay in memory.

class TFtpTopFolder : public TTopFolder
{
    BROWSE_ITEM_KIND(TFtpTopFolder)

public:
    int32_t GetImageNo() const override { return 28; }
};

class TFtpDownloadFolder : public TTopFolder
{
    BROWSE_ITEM_KIND(TFtpDownloadFolder)

public:
    int32_t GetImageNo() const override { return 29; }
};

// A server description.
class TFtpBaseServer : public TBrowseItem
{
    BROWSE_ITEM_KIND(TFtpBaseServer)

public:
    const QString &GetServer() const { return FServer; }
    void SetServer(const QString &Value) { FServer = Value; }
    int32_t GetPort() const { return FPort; }
    void SetPort(int32_t Value) { FPort = Value; }
    // "anonymous" while Anonymous is set.
    QString GetUser() const;
    void SetUser(const QString &Value) { FUser = Value; }
    // The e-mail address while Anonymous is set.
    QString GetPassword() const;
    void SetPassword(const QString &Value) { FPassword = Value; }
    // Empty while Anonymous is set.
    QString GetAccount() const;
    void SetAccount(const QString &Value) { FAccount = Value; }
    bool GetAnonymous() const { return FAnonymous; }
    void SetAnonymous(bool Value) { FAnonymous = Value; }
    const QString &GetEMail() const { return FEMail; }
    void SetEMail(const QString &Value) { FEMail = Value; }
    bool GetSavePassword() const { return FSavePassword; }
    void SetSavePassword(bool Value) { FSavePassword = Value; }
    const QString &GetInitialDir() const { return FInitialDir; }
    // A text that is not empty gets a leading and a trailing "/" when they are missing.
    void SetInitialDir(const QString &Value);
    const QString &GetDescription() const { return FDescription; }
    void SetDescription(const QString &Value) { FDescription = Value; }
    const QString &GetModifiedDate() const { return FModifiedDate; }
    void SetModifiedDate(const QString &Value) { FModifiedDate = Value; }

    QString GetASuitableName() const override { return GetCaption(); }
    int32_t GetImageNo() const override { return 36; }
    int32_t GetLevel() const override { return 10; }

protected:
    // Every stored field (flags, port and texts, as stored) and the base item.
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FServer;
    int32_t FPort = 0;
    QString FUser;
    QString FPassword;
    QString FAccount;
    bool FAnonymous = false;
    QString FEMail;
    bool FSavePassword = false;
    QString FInitialDir;
    QString FDescription;
    QString FModifiedDate;
};

class TFtpServer : public TFtpBaseServer
{
    BROWSE_ITEM_KIND(TFtpServer)

public:
    const QString &GetIniFileName() const { return FIniFileName; }
    void SetIniFileName(const QString &Value) { FIniFileName = Value; }

private:
    QString FIniFileName;
};

class TDefaultFtpServer : public TFtpBaseServer
{
    BROWSE_ITEM_KIND(TDefaultFtpServer)

public:
    int32_t GetLevel() const override { return 9; }
};

// Something on a server, named by FileName.
class TFTPServerItem : public TFtpBaseServer
{
    BROWSE_ITEM_KIND(TFTPServerItem)

public:
    const QString &GetFileName() const { return FFileName; }
    void SetFileName(const QString &Value) { FFileName = Value; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FFileName;
};

class TFtpServerFolder : public TFTPServerItem
{
    BROWSE_ITEM_KIND(TFtpServerFolder)

public:
    QString GetASuitableName() const override { return GetFileName(); }
    bool GetCanBeRenamed() const override { return true; }
    int32_t GetImageNo() const override { return 26; }
};

class TFtpServerFile : public TFTPServerItem
{
    BROWSE_ITEM_KIND(TFtpServerFile)

public:
    QString GetASuitableName() const override { return GetFileName(); }
    bool GetCanBeRenamed() const override { return true; }
    int32_t GetImageNo() const override { return 27; }
    int32_t GetLevel() const override { return 15; }
};

// Registers, in this order, the download and top folders, the web-page items, then the server
// kinds. A second call changes nothing.
void RegisterFtpBrowseItemClasses();
