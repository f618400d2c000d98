#pragma once

#include "platform/picture/metafile_svg.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The child process that turns a metafile into SVG: Program is started with Arguments, then
// "wmf" or "emf" and the file's name, and writes the SVG to its standard output. It runs under a
// time limit and a limit of its address space, so a file that crashes, hangs or floods the
// converting libraries harms only the child.
struct TMetafileConverter
{
    QString Program;
    QStringList Arguments;
    int32_t TimeLimitMs = 10000;
    int64_t MemoryLimitBytes = int64_t{512} * 1024 * 1024;
};

// The program's converter: juxvorel-metafile-svg beside the running program.
TMetafileConverter DefaultMetafileConverter();
const TMetafileConverter &MetafileConverter();
void SetMetafileConverter(TMetafileConverter Converter);

// The file's SVG; empty when the converter failed in any way (did not start, crashed, ran past a
// limit, exited with an error, or answered more than a picture's bound).
QByteArray ConvertMetafileToSvg(TMetafileKind Kind, const QString &FileName);

// The converter program's arguments for a kind.
QString MetafileKindArgument(TMetafileKind Kind);
