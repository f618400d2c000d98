#pragma once

#include "core/browse/browser_menu_items.h"

// The "New" entries of the disc browser beside the desktop's file types
// (TNewWindowsFileMenuItem).
class TNewFolderMenuItem : public TNewMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TNewFolderMenuItem"); }
};

class TNewCommentFileMenuItem : public TNewMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TNewCommentFileMenuItem"); }
};

class TNewPatientMenuItem : public TNewMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TNewPatientMenuItem"); }
};

// Opens the item's folder in the desktop's file manager.
class TWindowsExplorerMenuItem : public TItemActionMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TWindowsExplorerMenuItem"); }
};

// Changes the patient identity stored in a file, or with DeIdentifyEntireFolder in every file of
// the patient's folder.
class TDeidentifyFileMenuItem : public TItemActionMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TDeidentifyFileMenuItem"); }

    bool DeIdentifyEntireFolder = false;

protected:
    // To a TDeidentifyFileMenuItem: DeIdentifyEntireFolder, then what every action entry copies.
    void AssignTo(TPersistent &Dest) const override;
};

// The actions of the active-patients browser on a patient.
class TRegisterPatientMenuItem : public TItemActionMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TRegisterPatientMenuItem"); }
};

class TArchivePatientMenuItem : public TItemActionMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TArchivePatientMenuItem"); }
};

class TMovePatientToDatabaseMenuItem : public TItemActionMenuItem
{
public:
    QString ClassName() const override { return QStringLiteral("TMovePatientToDatabaseMenuItem"); }
};
