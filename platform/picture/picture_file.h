#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file only once all of Data is written, so a failure leaves the old file whole;
// raises EInOutError, with the platform's reason, on failure.
void SavePictureBytes(const QString &FileName, const QByteArray &Data);
