#include "core/text/shared_texts.h"

QString TSharedTexts::FromUtf8(QByteArrayView Utf8)
{
    if (Utf8.isEmpty())
        return {};
    // A key over the caller's bytes: looking up copies nothing.
    const auto found = FTexts.constFind(QByteArray::fromRawData(Utf8.data(), Utf8.size()));
    if (found != FTexts.constEnd())
        return *found;
    QString text = QString::fromUtf8(Utf8);
    if (FTexts.size() < MaxTexts)
        FTexts.insert(Utf8.toByteArray(), text);
    return text;
}
