/*
 * Gathers an RTF document's font and colour tables one entry at a time. Setters fill the state of
 * the entry being read, and EndEntry stores it and clears that state for the next one. Font name
 * bytes wait undecoded until a Unicode unit or the entry's end, and are then decoded in the
 * entry's code page.
 */
#include "platform/rtf/rtf_tables.h"

#include <algorithm>

int TRtfFontTable::EntryCodePage(int DocumentCodePage) const
{
    const int own = CodePageOfCharset(EntryCharset);
    return own != 0 ? own : DocumentCodePage;
}

void TRtfFontTable::AddNameBytes(const char *Bytes, qsizetype Count, int DocumentCodePage, TRtfCodePages &CodePages)
{
    for (qsizetype i = 0; i < Count; ++i) {
        if (Bytes[i] == ';')
            EndEntry(DocumentCodePage, CodePages);
        else if (Bytes[i] != ' ' || !EntryNameBytes.isEmpty() || !EntryName.isEmpty())
            EntryNameBytes += Bytes[i]; // blanks between the entries are no name
    }
}

void TRtfFontTable::AddNameUnit(char16_t Unit, int DocumentCodePage, TRtfCodePages &CodePages)
{
    // Bytes that came before the unit are decoded first, or the name's characters would change
    // order.
    CodePages.AppendDecoded(EntryCodePage(DocumentCodePage), EntryNameBytes, EntryName);
    EntryNameBytes.clear();
    EntryName += QChar(Unit);
}

void TRtfFontTable::EndEntry(int DocumentCodePage, TRtfCodePages &CodePages)
{
    CodePages.AppendDecoded(EntryCodePage(DocumentCodePage), EntryNameBytes, EntryName);
    // An entry without a number is dropped; a repeated number replaces the earlier font.
    if (EntryNumber)
        Fonts[*EntryNumber] = TRtfFont{EntryName.trimmed(), CodePageOfCharset(EntryCharset), EntryHint};
    EntryNumber.reset();
    EntryCharset = 0;
    EntryHint = QFont::AnyStyle;
    EntryName.clear();
    EntryNameBytes.clear();
}

const TRtfFont *TRtfFontTable::Find(int Number) const
{
    const auto found = Fonts.find(Number);
    return found == Fonts.end() ? nullptr : &found->second;
}

void TRtfColourTable::Set(int &Component, int Value)
{
    Component = std::clamp(Value, 0, 255);
    Pending = true;
}

void TRtfColourTable::EndEntry()
{
    // An entry with no component set still takes a place, so the indexes after it stay right.
    Colours.push_back(Pending ? std::optional<QColor>(QColor(Red, Green, Blue)) : std::nullopt);
    Pending = false;
    Red = Green = Blue = 0;
}

std::optional<QColor> TRtfColourTable::Find(int Index) const
{
    if (Index <= 0 || static_cast<size_t>(Index) >= Colours.size())
        return std::nullopt;
    return Colours[static_cast<size_t>(Index)];
}
