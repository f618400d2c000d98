/*
 * Builds and parses a patient file's bytes, and recognises such a file on disk. Writing, checking
 * and reading share one header constant and one byte layout, so a change to either affects all
 * three.
 */
#include "sources/readers/disc/patient_display_file.h"

#include "core/environment/regular_files.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString HeaderText = QStringLiteral("Qyv Zivazazaravaz Save File Header");

// Splits each code unit by hand, low byte first, so the result does not depend on the machine's
// byte order.
QByteArray Utf16LE(const QString &Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size() * 2);
    for (const QChar ch : Text) {
        bytes += static_cast<char>(ch.unicode() & 0xFF);
        bytes += static_cast<char>(ch.unicode() >> 8);
    }
    return bytes;
}

// The code units of Bytes from byte From on; an odd last byte is no code unit.
QString FromUtf16LE(const QByteArray &Bytes, qsizetype From)
{
    QString text;
    text.reserve((Bytes.size() - From) / 2);
    // Without the uchar casts, a byte from 0x80 up could be sign-extended and spoil the high half
    // of the code unit.
    for (qsizetype i = From; i + 1 < Bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<uchar>(Bytes[i]) | static_cast<uchar>(Bytes[i + 1]) << 8));
    return text;
}

} // namespace

QByteArray PatientDisplayFileBytes(const QString &DisplayName) { return Utf16LE(HeaderText + DisplayName); }

bool PatientDisplayFileHeaderMatches(const QByteArray &Bytes) { return Bytes.startsWith(Utf16LE(HeaderText)); }

bool IsPatientDisplayFile(const QString &File)
{
    if (QFileInfo(File).fileName().compare(PatientDisplayFileName(), Qt::CaseInsensitive) != 0)
        return false;
    QFile file(File);
    // Only the header's 68 bytes are read (34 code units of two bytes); a shorter file fails the
    // match.
    return OpenRegularFileForReading(file) && PatientDisplayFileHeaderMatches(file.read(HeaderText.size() * 2));
}

std::optional<QString> PatientDisplayNameFromBytes(const QByteArray &Bytes)
{
    if (!PatientDisplayFileHeaderMatches(Bytes))
        return std::nullopt;
    // The match above guarantees at least 68 bytes. A file that ends there gives an empty name,
    // not nullopt.
    return FromUtf16LE(Bytes, HeaderText.size() * 2);
}
