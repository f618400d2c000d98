#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <concepts>
#include <cstdint>
#include <vector>

// One argument of Format: an integer, a floating-point number or a text, as the original
// platform's "array of const" carried them. Integers remember whether they were 32 or 64 bits
// wide, so %u and %x show a negative value as its unsigned pattern of that width.
class TFormatArg
{
public:
    enum TKind : uint8_t { akInteger, akFloat, akString, akInvalid };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TFormatArg(T value)
        : FKind(akInteger), FInteger(static_cast<int64_t>(value)), FWide(sizeof(T) > 4)
    {
    }
    TFormatArg(bool) = delete; // a Boolean is no number to the original either
    TFormatArg(double value) : FKind(akFloat), FFloat(value) {}
    TFormatArg(float value) : FKind(akFloat), FFloat(value) {}
    TFormatArg(const QString &value) : FKind(akString), FString(value) {}
    TFormatArg(const char *value) : FKind(akString), FString(QString::fromUtf8(value)) {}
    TFormatArg(QChar value) : FKind(akString), FString(value) {}
    TFormatArg(char value) : FKind(akString), FString(QChar(QLatin1Char(value))) {}
    // Integers, floating-point numbers and texts; anything else is incompatible with every
    // conversion.
    TFormatArg(const QVariant &value);

    TKind Kind() const { return FKind; }
    int64_t Integer() const { return FInteger; }
    // The integer as an unsigned number of its own width.
    uint64_t Unsigned() const;
    double Float() const { return FFloat; }
    const QString &String() const { return FString; }

private:
    TKind FKind = akInvalid;
    int64_t FInteger = 0;
    bool FWide = false;
    double FFloat = 0.0;
    QString FString;
};

using TFormatArgs = std::vector<TFormatArg>;
