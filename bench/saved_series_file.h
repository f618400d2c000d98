#pragma once

#include "bench/day_curve_serie.h"
#include "sources/saved_files/save_it.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The day curve of Points points saved as a series file in Folder, written once per size: what
// the benchmarks that open a saved series open.
inline QString SavedDayCurveFile(const QTemporaryDir &Folder, int Points)
{
    const QString name = Folder.filePath(QStringLiteral("Series %1.vrl").arg(Points));
    if (QFile::exists(name))
        return name;
    const std::unique_ptr<TSerie> serie = MakeDayCurveSerie(Points, QStringLiteral("Saved"));
    TSaveIt saveIt;
    saveIt.FileName = name;
    saveIt.FileType = ftSingleSerie;
    saveIt.SaveObject = serie.get();
    saveIt.Save();
    return name;
}
