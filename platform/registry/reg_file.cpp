/*
 * Reads and writes the text form of registry files. Reading decodes the bytes, checks the header
 * and goes through the lines: a bracketed line opens or deletes a key, and a value line changes
 * the section open at that moment, both through ApplyChange on the caller's root. Lines it cannot
 * use are counted and passed over, while the changes made before them stay. Writing walks the tree
 * depth first and picks the quoted, dword or hex form for a value.
 */
#include "platform/registry/reg_file.h"

#include <QStringDecoder>
#include <optional>

namespace {

const QString Header5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString Header4 = QStringLiteral("REGEDIT4");
const QLatin1String LineEnd("\r\n");

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

QStringList SplitLines(QString text)
{
    // The pair goes first: a \r turned into a line break by itself would leave an empty line after
    // each line, and a hex value continued over lines would be joined to that blank.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// Digits are checked here because toUInt would also take a prefix such as 0x, and maxCount keeps
// the number within its type: 2 digits for a byte, 8 for 32 bits.
bool IsHexDigits(QStringView digits, qsizetype maxCount)
{
    if (digits.isEmpty() || digits.size() > maxCount)
        return false;
    for (QChar c : digits)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

struct TQuoted
{
    QString Text;
    qsizetype End; // index after the closing quote
};

// A quoted text from the opening quote at start; \\ and \" stand for \ and ", any other
// backslash stands for itself.
std::optional<TQuoted> ParseQuoted(const QString &line, qsizetype start)
{
    QString text;
    for (qsizetype i = start + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"')
            return TQuoted{text, i + 1};
        // Steps over the backslash, so the append below takes the escaped character and an escaped
        // quote does not end the text.
        if (c == u'\\' && i + 1 < line.size() && (line[i + 1] == u'\\' || line[i + 1] == u'"'))
            ++i;
        text.append(line[i]);
    }
    return std::nullopt;
}

QString Quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes first: the other order would double the backslash just put before a quote, and
    // a"b would read back cut off at its quote.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Takes one or two hex digits per item: "0a,ff," gives two bytes and an empty list none, but
// "01,,02" is refused.
std::optional<QByteArray> ParseHexBytes(QStringView list)
{
    QByteArray bytes;
    const auto items = list.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringView item = items[i].trimmed();
        if (item.isEmpty() && i == items.size() - 1)
            break; // "hex:" and a trailing comma
        if (!IsHexDigits(item, 2))
            return std::nullopt;
        bytes.append(static_cast<char>(item.toUInt(nullptr, 16)));
    }
    return bytes;
}

// The value of the data part of a value line; nullopt when it is not understood.
std::optional<TRegistryValue> ParseData(const QString &data)
{
    if (data.startsWith(u'"')) {
        const auto quoted = ParseQuoted(data, 0);
        if (!quoted || !QStringView(data).mid(quoted->End).trimmed().isEmpty())
            return std::nullopt;
        return TRegistryValue::FromString(quoted->Text);
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView digits = QStringView(data).mid(6).trimmed();
        if (!IsHexDigits(digits, 8))
            return std::nullopt;
        return TRegistryValue::FromInteger(static_cast<int32_t>(digits.toUInt(nullptr, 16)));
    }
    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        uint32_t type = REG_BINARY;
        qsizetype colon = 3;
        // For "hex(2):" the bracket is at 3 and closes at 5, so the type is 2 and the colon is
        // looked for at 6; plain "hex:" keeps REG_BINARY and 3.
        if (data.mid(3, 1) == QLatin1String("(")) {
            const qsizetype close = data.indexOf(u')', 4);
            if (close < 0 || !IsHexDigits(QStringView(data).mid(4, close - 4), 8))
                return std::nullopt;
            type = QStringView(data).mid(4, close - 4).toUInt(nullptr, 16);
            colon = close + 1;
        }
        if (data.mid(colon, 1) != QLatin1String(":"))
            return std::nullopt;
        const auto bytes = ParseHexBytes(QStringView(data).mid(colon + 1));
        if (!bytes)
            return std::nullopt;
        return TRegistryValue{type, *bytes};
    }
    return std::nullopt;
}

struct TValueLine
{
    QString Name;
    QString Data;
};

// The name is read before the = is looked for, so a quoted name may itself contain one. @ leaves
// Name empty, the same empty name that WriteSection writes as @.
std::optional<TValueLine> SplitValueLine(const QString &line)
{
    TValueLine result;
    qsizetype pos;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else if (line.startsWith(u'"')) {
        const auto quoted = ParseQuoted(line, 0);
        if (!quoted)
            return std::nullopt;
        result.Name = quoted->Text;
        pos = quoted->End;
    } else {
        return std::nullopt;
    }
    const QStringView rest = QStringView(line).mid(pos).trimmed();
    if (!rest.startsWith(u'='))
        return std::nullopt;
    result.Data = rest.mid(1).trimmed().toString();
    return result;
}

QString DataText(const TRegistryValue &value)
{
    if (value.Type == REG_SZ) {
        const auto text = value.Text();
        // Quoted only when reading gives back the very same value: the bytes must be just what
        // FromString makes of the text, line breaks would split the line, and a lone surrogate
        // does not survive UTF-8. Otherwise the value falls through to the forms below.
        if (text && TRegistryValue::FromString(*text) == value && !text->contains(u'\r') && !text->contains(u'\n') &&
            QString::fromUtf8(text->toUtf8()) == *text)
            return Quoted(*text);
    }
    if (const auto number = value.Integer())
        return QStringLiteral("dword:%1").arg(static_cast<uint32_t>(*number), 8, 16, QLatin1Char('0'));
    QString text =
        value.Type == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(value.Type, 0, 16);
    for (qsizetype i = 0; i < value.Data.size(); ++i) {
        if (i > 0)
            text.append(QLatin1Char(','));
        text.append(QStringLiteral("%1").arg(static_cast<uint8_t>(value.Data[i]), 2, 16, QLatin1Char('0')));
    }
    return text;
}

void WriteSection(QString &out, const QString &path, const TRegistryKey &key)
{
    out += QLatin1Char('[') + path + QLatin1Char(']') + LineEnd;
    for (const auto &v : key.Values())
        out +=
            (v.Name.isEmpty() ? QStringLiteral("@") : Quoted(v.Name)) + QLatin1Char('=') + DataText(v.Value) + LineEnd;
    out += LineEnd;
}

// Depth is bounded by MaxKeyDepth.
void WriteTree(QString &out, const QString &path, const TRegistryKey &key)
{
    WriteSection(out, path, key);
    for (const TRegistryKey *sub : key.SubKeys())
        WriteTree(out, path + QLatin1Char('\\') + sub->Name(), *sub);
}

} // namespace

TRegFileReadResult ReadRegFile(const QByteArray &bytes, const QString &rootName, TRegistryKey &root)
{
    TRegFileReadResult result;
    const QStringList lines = SplitLines(DecodeText(bytes));
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i == lines.size())
        return result;
    const QString header = lines[i].trimmed();
    if (header != Header5 && header != Header4) {
        result.IsRegFile = false;
        return result;
    }

    std::optional<QStringList> section; // nullopt: outside a section of this root
    for (++i; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // Closed before the line is judged: values under a refused or deleting section are
            // then counted as skipped instead of landing in the section above.
            section.reset();
            // The last bracket closes, so a key name may contain ] itself. With none, close is -1
            // and the line is refused below.
            const qsizetype close = line.lastIndexOf(u']');
            QString inner = line.mid(1, close - 1);
            const bool deleting = inner.startsWith(u'-');
            if (deleting)
                inner.remove(0, 1);
            QStringList parts = SplitKeyPath(inner);
            if (close < 0 || parts.isEmpty() || parts.first().compare(rootName, Qt::CaseInsensitive) != 0 ||
                parts.size() - 1 > MaxKeyDepth)
            {
                ++result.SkippedLines;
                continue;
            }
            parts.removeFirst();
            if (deleting) {
                ApplyChange(root, {TRegistryChange::DeleteKey, parts, {}, {}});
                continue;
            }
            ApplyChange(root, {TRegistryChange::CreateKey, parts, {}, {}});
            section = parts;
            continue;
        }
        auto valueLine = SplitValueLine(line);
        // Joined before section is tested, so that the further lines of a skipped value go with it
        // and count as one. "hex:01,\" followed by "  02" becomes "hex:01,02".
        if (valueLine)
            while (valueLine->Data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive) &&
                   valueLine->Data.endsWith(u'\\') && i + 1 < lines.size())
            {
                valueLine->Data.chop(1);
                valueLine->Data += lines[++i].trimmed();
            }
        if (!valueLine || !section) {
            ++result.SkippedLines;
            continue;
        }
        // Tested before ParseData, which does not know this form and would refuse it.
        if (valueLine->Data == QLatin1String("-")) {
            ApplyChange(root, {TRegistryChange::DeleteValue, *section, valueLine->Name, {}});
            continue;
        }
        const auto value = ParseData(valueLine->Data);
        if (!value) {
            ++result.SkippedLines;
            continue;
        }
        ApplyChange(root, {TRegistryChange::SetValue, *section, valueLine->Name, *value});
    }
    return result;
}

QByteArray WriteRegFile(const TRegistryKey &root, const QString &rootName)
{
    QString out = Header5 + LineEnd + LineEnd;
    // The root gets a section only for values of its own, while a key below it is written even
    // when empty, so that reading creates it again.
    if (!root.Values().empty())
        WriteSection(out, rootName, root);
    for (const TRegistryKey *sub : root.SubKeys())
        WriteTree(out, rootName + QLatin1Char('\\') + sub->Name(), *sub);
    return out.toUtf8();
}
