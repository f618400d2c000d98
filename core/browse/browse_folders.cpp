/*
 * Supplies the displayed names of the folder-like browser items, and compares and copies the
 * monitor groups. TMonitorParameterDataGroup builds on TMonitorDataGroup, which builds on TGroup,
 * so each level handles its own fields and passes the call on.
 */
#include "core/browse/browse_folders.h"

#include "core/browse/file_system_facade.h"

#include <QCoreApplication>

QString TFolder::GetASuitableName() const
{
    QString folder = GetPath();
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // For a path without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is
    // the name.
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

// Asked of the file system at each call, so the answer can change while the item exists.
bool TFolder::GetCanBeDeleted() const { return FileSystem().ExistsAndIsNotReadOnly(GetPath()); }

QString TOnlinePatients::GetASuitableName() const
{
    return QCoreApplication::translate("TBrowseItem", "Qyv 600 Online");
}

QString TQyv600DataBase::GetASuitableName() const
{
    return QCoreApplication::translate("TBrowseItem", "Qyv 600 Database");
}

QString TArchiveDatabase::GetASuitableName() const { return QCoreApplication::translate("TBrowseItem", "Archive"); }

QString TMonitorDataGroup::GetASuitableName() const
{
    // Monitor "M" with identifier "7" reads "M (7)"; without one there are no empty brackets.
    if (FMonitorID.isEmpty())
        return FMonitor;
    return FMonitor + QStringLiteral(" (") + FMonitorID + QLatin1Char(')');
}

bool TMonitorDataGroup::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TMonitorDataGroup *>(&BrowseItem);
    return other && FMonitorFileName == other->FMonitorFileName && FMonitor == other->FMonitor &&
           FMonitorID == other->FMonitorID && TGroup::DoEquals(BrowseItem);
}

void TMonitorDataGroup::AssignTo(TPersistent &Dest) const
{
    // The cast also succeeds for derived classes, which is how TMonitorParameterDataGroup reuses
    // this for the inherited fields.
    if (auto *dest = dynamic_cast<TMonitorDataGroup *>(&Dest)) {
        dest->FMonitorFileName = FMonitorFileName;
        dest->FMonitor = FMonitor;
        dest->FMonitorID = FMonitorID;
    }
    TGroup::AssignTo(Dest);
}

bool TMonitorParameterDataGroup::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TMonitorParameterDataGroup *>(&BrowseItem);
    return other && FMeasurementPlace == other->FMeasurementPlace && TMonitorDataGroup::DoEquals(BrowseItem);
}

void TMonitorParameterDataGroup::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TMonitorParameterDataGroup *>(&Dest))
        dest->FMeasurementPlace = FMeasurementPlace;
    TMonitorDataGroup::AssignTo(Dest);
}
