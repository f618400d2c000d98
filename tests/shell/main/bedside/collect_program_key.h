#pragma once

#include <QString>

// Where a collect program's registration stands, written out as an installer writes it.
inline const QString CollectKey =
    QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\Veltrascan\\External Collect\\1.0\\");
