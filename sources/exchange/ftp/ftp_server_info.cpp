/*
 * Copies one FTP server's address and login onto another of its kind; other targets go to
 * TPersistent.
 */
#include "sources/exchange/ftp/ftp_server_info.h"

void TFTPServerInfo::AssignTo(TPersistent &Dest) const
{
    auto *dest = dynamic_cast<TFTPServerInfo *>(&Dest);
    if (!dest) {
        TPersistent::AssignTo(Dest);
        return;
    }
    dest->Server = Server;
    dest->ServerPort = ServerPort;
    dest->UserID = UserID;
    dest->Password = Password;
}
