/*
 * Sorts a QVariant by its stored type into an integer, float or text argument, and reads integers
 * back as unsigned at their recorded width.
 */
#include "core/format/format_args.h"

TFormatArg::TFormatArg(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
        *this = TFormatArg(value.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        *this = TFormatArg(value.toUInt());
        break;
    // Goes through a 64-bit value, so a Long counts as wide even where long has 32 bits.
    case QMetaType::Long:
    case QMetaType::LongLong:
        *this = TFormatArg(value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        *this = TFormatArg(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        *this = TFormatArg(value.toDouble());
        break;
    case QMetaType::QString:
    case QMetaType::QChar:
        *this = TFormatArg(value.toString());
        break;
    default:
        break; // stays akInvalid
    }
}

uint64_t TFormatArg::Unsigned() const
{
    // Narrowing first drops the sign extension: an int -1 gives 4294967295, a 64-bit -1 gives
    // 18446744073709551615.
    return FWide ? static_cast<uint64_t>(FInteger) : static_cast<uint64_t>(static_cast<uint32_t>(FInteger));
}
