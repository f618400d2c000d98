#pragma once

#include "disc_browser_fixture.h"
#include "sources/patients/new_patient_file.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/patient_display_file.h"
#include "sources/saved_files/save_it.h"
#include "support/core/stream_bytes.h"
#include "support/qstring_print.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

// A saved stream of version 1.1, which the file editor refuses to change.
inline QByteArray Version11SavedFile()
{
    return Hex("01 00 00 00 26 00 00 00 01 00 00 00") + QByteArray("Qyv Zivazazaravaz Save File Header 1.1") +
           Hex("05 00 00 00 04 00 00 00 01 00 00 00");
}

// A patient folder of the analyzer (123456-7890, "12345678.$90" in the analyzer's naming) in the
// data folder: the patient file made from the empty template, the text exports, the key file,
// own saved files (one read-only, one in a sub-folder), the folder's display name (the patient's
// own) and a file without identity.
class DeidentifyTest : public DiscBrowserTest
{
protected:
    struct TIdentity
    {
        QString ID;
        QString FirstName;
        QString LastName;
        bool operator==(const TIdentity &) const = default;
        friend void PrintTo(const TIdentity &I, std::ostream *os)
        {
            *os << (I.ID + " " + I.FirstName + " " + I.LastName).toStdString();
        }
    };

    void SetUp() override
    {
        DiscBrowserTest::SetUp();
        Browser->SetCompatibility(compQYV600);
        OldFolder = Root + "12345678.$90/";
        const QString old = "12345678.$90/";
        Put(old + "PATIENT", NewPatientFileBytes("Svensson", "Karin", "1234567890"));
        Put(old + "PATIENT.QYX", ReadFileBytes(FixturePath("analyzer/qyx_with_formats/PATIENT.QYX")));
        Put(old + "PATIENT.CSV", "Svensson;Karin;123456-7890\r\n");
        Put(old + "PatientKey.vrl", ReadFileBytes(FixturePath("saved_files/events.vrl")));
        Put(old + "series.vrl", ReadFileBytes(FixturePath("saved_files/series.vrl")));
        Put(old + "plot.vrl", ReadFileBytes(FixturePath("saved_files/plot.vrl")));
        Put(old + "sub/events.vrl", ReadFileBytes(FixturePath("saved_files/events.vrl")));
        Put(old + "notes.txt", "nothing about the patient");
        Put(old + "Patient.vrl", PatientDisplayFileBytes("Karin Svensson"));
        ASSERT_TRUE(
            QFile::setPermissions(OldFolder + "plot.vrl", QFile::permissions(OldFolder + "plot.vrl") &
                                                              ~(QFileDevice::WriteOwner | QFileDevice::WriteUser)));
    }

    QString Patient() const { return OldFolder + "PATIENT"; }

    // Every entry below Folder: its bytes and whether it is read-only ("<folder>" for a folder).
    static QMap<QString, QByteArray> Snapshot(const QString &Folder)
    {
        QMap<QString, QByteArray> entries;
        QDirIterator walk(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QFileInfo info(walk.next());
            const QString name = QDir(Folder).relativeFilePath(info.filePath());
            if (info.isDir())
                entries[name] = "<folder>";
            else
                entries[name] = ReadFileBytes(info.filePath()) +
                                (QFile::permissions(info.filePath()).testFlag(QFileDevice::WriteOwner) ? "" : " <ro>");
        }
        return entries;
    }

    static TIdentity AnalyzerIdentity(const QString &File)
    {
        TIdentity identity;
        TReadQyv600QyxFiles::GetCurrentPersonalID(File, identity.ID, identity.FirstName, identity.LastName);
        return identity;
    }
    // An own file holds no first name.
    static TIdentity SavedIdentity(const QString &File)
    {
        TSaveIt saveIt;
        saveIt.FileName = File;
        TIdentity identity;
        if (!saveIt.GetPatientInformation(identity.LastName, identity.ID))
            identity.ID = "<none>";
        return identity;
    }

    QString OldFolder;
};
