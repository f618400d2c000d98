#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/rtf/rtf_reader.h"

#include <QByteArray>
#include <QTextDocument>

// Rich text as a plot's comment or a document from a word processor carries it, read into a
// text document.
VOREL_FUZZ_TARGET(rtf)
{
    TFuzzEnvironment::Begin(kName);
    QTextDocument document;
    RtfToDocument(QByteArray(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size)), document);
}
