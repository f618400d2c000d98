#pragma once

#include "core/environment/compatibility.h"

#include <QString>
#include <QWidget>
#include <span>

class QLineEdit;

// The patient ID edit of the patient dialogs: upper case, up to six letters or digits, a fixed
// "-" and up to four more.
QLineEdit *CreatePatientIDEdit(QWidget *Parent);
// The ID as typed: the edit's text without the "-" that the edit shows.
QString PatientIDEditText(const QLineEdit *Edit);

// The date part of an ID: when its first six characters are digits they are a date YYMMDD
// (month 1 to 12, a day that month has in 19YY or 20YY); an ID that does not begin with six
// digits has no date part to check.
bool PatientIDDatePartValid(const QString &IDText);
// Why an ID cannot be used, in the words the indicator's tooltip gives.
QString PatientIDEmptyText();
QString PatientIDNoDayText(const QString &IDText);
QString PatientIDTakenText();

// Whether an ID is taken below BasePath: its patient folder (by the compatibility's naming or
// the other one's, as it was made before a switch) or BasePath + the ID text exists. An ID that
// names no folder at all counts as taken.
bool PatientIDFolderExists(const QString &BasePath, const QString &IDText, TCompatibility Mode);
// The existing folder of the ID below BasePath, in that order, without a trailing delimiter;
// empty when there is none (or the ID names no folder).
QString ExistingPatientIDFolder(const QString &BasePath, const QString &IDText, TCompatibility Mode);

// Puts every edit at the right of the widest visible label plus 1/80 of the screen's width.
void AlignEditsRightOfLabels(std::span<QWidget *const> Labels, std::span<QWidget *const> Edits);

// The round indicator beside the ID edit: green when the ID can be used, red when not; its
// tooltip says why.
class TPatientIDShape : public QWidget
{
public:
    explicit TPatientIDShape(QWidget *Parent);

    bool GetReady() const { return FReady; }
    void SetReady(bool Value, const QString &Why);
    QColor GetColor() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    bool FReady = false;
};
