#pragma once

#include "platform/base/tobject.h"
#include "sources/exchange/ftp/ftp_sessions.h"
#include "sources/exchange/ftp/ftp_status_form.h"

#include <QPointer>
#include <cstdint>
#include <memory>

// An active operation of the FTP client: its context, its transfer handle (learnt from the
// handle-created notification) and its session, which the tag owns; freeing the tag stops the
// session's thread and waits for it.
class TFTPSessionTag : public TPersistent
{
public:
    ~TFTPSessionTag() override
    {
        if (Thread) {
            Thread->Terminate();
            Thread->WaitFor();
        }
    }
    QString ClassName() const override { return QStringLiteral("TFTPSessionTag"); }

    uint32_t Context = 0;
    uintptr_t InternetHandle = 0;
    std::unique_ptr<TWinInetFTPSession> Thread;
};

// An operation with a status window, which closes when the tag goes.
class TFTPDialogSessionTag : public TFTPSessionTag
{
public:
    ~TFTPDialogSessionTag() override
    {
        if (StatusDialog)
            StatusDialog->close();
    }
    QString ClassName() const override { return QStringLiteral("TFTPDialogSessionTag"); }

    QPointer<TfrmFtpStatus> StatusDialog;
};
