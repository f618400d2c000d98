#pragma once

#include <QAction>
#include <QString>
#include <cstdint>

// A menu entry of the export menu: a plug-in's (RegistrationNo 0, FullFileName its library) or
// the built-in one (RegistrationNo 1).
class TExportMenuItem : public QAction
{
    Q_OBJECT

public:
    explicit TExportMenuItem(QObject *Owner) : QAction(Owner) {}

    const QString &GetFullFileName() const { return FFullFileName; }
    void SetFullFileName(const QString &Value) { FFullFileName = Value; }
    int32_t GetRegistrationNo() const { return FRegistrationNo; }
    void SetRegistrationNo(int32_t Value) { FRegistrationNo = Value; }

private:
    QString FFullFileName;
    int32_t FRegistrationNo = 0;
};
