#include "core/environment/regular_files.h"
#include "platform/base/whole_file_save.h"
#include "sources/readers/analyzer/analyzer_binary_values.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"

#include <QFile>
#include <QFileInfo>

// The name and ID fields at the front of the binary patient file: last name (21 bytes), first
// name (21 bytes) and ID (12 bytes) from offset 2.

namespace {

constexpr qint64 FieldsOffset = 2;
constexpr int NameFieldSize = 21;
constexpr int IDFieldSize = 12;

} // namespace

bool TReadQyv600QyxFiles::GetCurrentPersonalID(const QString &FullFileName, QString &PersonID, QString &FirstName,
                                               QString &LastName)
{
    PersonID.clear();
    FirstName.clear();
    LastName.clear();
    QFile file(FullFileName);
    if (!OpenRegularFileForReading(file) || !file.seek(FieldsOffset))
        return false;
    QByteArray fields = file.read(2 * NameFieldSize + IDFieldSize - 1);
    fields.append(2 * NameFieldSize + IDFieldSize - 1 - fields.size(), '\0');
    LastName = FixedFieldText(fields.constData(), NameFieldSize);
    FirstName = FixedFieldText(fields.constData() + NameFieldSize, NameFieldSize);
    PersonID = FixedFieldText(fields.constData() + 2 * NameFieldSize, IDFieldSize - 1);
    return true;
}

QString TReadQyv600QyxFiles::NormalizedPersonID(const QString &ID)
{
    const QString id = ID.trimmed();
    // An ID that already has its dash is kept, whatever its length: "123456-" is what an ID of six
    // characters is stored as, and must survive being written back.
    if (id.size() >= 7 && id[6] == u'-')
        return id;
    return id.size() >= 6 ? id.left(6) + u'-' + id.mid(6) : id;
}

bool TReadQyv600QyxFiles::ChangePersonalID(const QString &FullFileName, const QString &NewPersonID,
                                           const QString &NewFirstName, const QString &NewLastName)
{
    const QByteArray fields = StringToFixedField(NewLastName.trimmed(), NameFieldSize) +
                              StringToFixedField(NewFirstName.trimmed(), NameFieldSize) +
                              StringToFixedField(NormalizedPersonID(NewPersonID), IDFieldSize);
    // A file too short for its fields is damaged; writing would only lengthen it.
    const QFileInfo info(FullFileName);
    if (!info.isFile() || info.size() < FieldsOffset + fields.size())
        return false;
    // Changed in place by the program itself: never through a link out of its folder.
    if (IsLinkOutOfItsFolder(FullFileName))
        return false;
    // The "user" flags say what this process may do (everything, for root); setting them would
    // grant the owner what it lacked.
    const QFileDevice::Permissions permissions =
        QFile::permissions(FullFileName) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    const bool readOnly = !(permissions & QFileDevice::WriteOwner);
    if (readOnly)
        QFile::setPermissions(FullFileName, permissions | QFileDevice::WriteOwner);
    bool written = false;
    {
        QFile file(FullFileName);
        written = file.open(QIODevice::ReadWrite) && file.seek(FieldsOffset) && file.write(fields) == fields.size();
    }
    if (readOnly)
        QFile::setPermissions(FullFileName, permissions);
    return written;
}
