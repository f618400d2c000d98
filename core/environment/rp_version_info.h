#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

enum TVersionType : uint8_t {
    vtCompanyName,
    vtFileDescription,
    vtFileVersion,
    vtInternalName,
    vtLegalCopyright,
    vtLegalTradeMark,
    vtOriginalFileName,
    vtProductName,
    vtProductVersion,
    vtComments
};

// The program's version texts, in TVersionType order. An ELF file has no version resource: the
// program sets its texts, fixed when it was built, once at start-up; until then all are empty.
using TVersionTexts = std::array<QString, 10>;
void SetProgramVersionTexts(const TVersionTexts &texts);
const TVersionTexts &ProgramVersionTexts();

// The version texts of the program, read when created.
class TrpVersionInfo : public QObject
{
public:
    explicit TrpVersionInfo(QObject *parent = nullptr);

    const QString &GetVersionText(TVersionType type) const { return FTexts[type]; }
    const QString &GetCompanyName() const { return FTexts[vtCompanyName]; }
    const QString &GetFileDescription() const { return FTexts[vtFileDescription]; }
    const QString &GetFileVersion() const { return FTexts[vtFileVersion]; }
    const QString &GetInternalName() const { return FTexts[vtInternalName]; }
    const QString &GetLegalCopyright() const { return FTexts[vtLegalCopyright]; }
    const QString &GetLegalTradeMark() const { return FTexts[vtLegalTradeMark]; }
    const QString &GetOriginalFileName() const { return FTexts[vtOriginalFileName]; }
    const QString &GetProductName() const { return FTexts[vtProductName]; }
    const QString &GetProductVersion() const { return FTexts[vtProductVersion]; }
    const QString &GetComments() const { return FTexts[vtComments]; }
    // "major.minor" of a FileVersion of exactly four parts; empty otherwise.
    QString GetVersionMajorMinor() const;

private:
    TVersionTexts FTexts;
};
