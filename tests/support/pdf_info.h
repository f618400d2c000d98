/*
 * Runs pdfinfo on a file and picks the page count and page size out of its text output.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

// What poppler's pdfinfo, a reader independent of Qt's writer, finds in a PDF file; Pages is 0
// when it cannot read the file.
struct TPdfInfo
{
    int Pages = 0;
    // Stays an invalid QSizeF (-1 × -1) when no size was read.
    QSizeF PageSizeInPoints;
};

inline TPdfInfo ReadPdfInfo(const QString &FileName)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {FileName});
    TPdfInfo info;
    // Also taken when the program cannot be started or needs over 30 seconds.
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitStatus() != QProcess::NormalExit || pdfinfo.exitCode() != 0)
        return info;
    const QString text = QString::fromLocal8Bit(pdfinfo.readAllStandardOutput());
    // MultilineOption lets ^ match at each line's start, not just at the start of the output.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(text);
    // "Page size: 595 x 842 pts" gives QSizeF(595, 842).
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                                            QRegularExpression::MultilineOption)
                                             .match(text);
    if (pages.hasMatch())
        info.Pages = pages.captured(1).toInt();
    if (size.hasMatch())
        info.PageSizeInPoints = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}
