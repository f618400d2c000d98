#pragma once

#include "platform/rtf/rtf_code_pages.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

struct TRtfFont
{
    QString Name;
    int CodePage = 0; // 0: the document's code page
    QFont::StyleHint Hint = QFont::AnyStyle;
};

// The font table as its entries come: "\f<N>", family and charset words, the name up to ";".
class TRtfFontTable
{
public:
    void SetNumber(int Number) { EntryNumber = Number; }
    void SetCharset(int Charset) { EntryCharset = Charset; }
    void SetHint(QFont::StyleHint Hint) { EntryHint = Hint; }
    // Name bytes in the entry's code page; a ";" ends the entry.
    void AddNameBytes(const char *Bytes, qsizetype Count, int DocumentCodePage, TRtfCodePages &CodePages);
    void AddNameUnit(char16_t Unit, int DocumentCodePage, TRtfCodePages &CodePages);
    // An entry begun and not ended by its ";".
    bool EntryPending() const { return EntryNumber || !EntryName.isEmpty() || !EntryNameBytes.isEmpty(); }
    void EndEntry(int DocumentCodePage, TRtfCodePages &CodePages);

    const TRtfFont *Find(int Number) const;

private:
    int EntryCodePage(int DocumentCodePage) const;

    std::unordered_map<int, TRtfFont> Fonts;
    std::optional<int> EntryNumber;
    int EntryCharset = 0;
    QFont::StyleHint EntryHint = QFont::AnyStyle;
    QString EntryName;
    QByteArray EntryNameBytes;
};

// The colour table: "\red<N>\green<N>\blue<N>;" entries; an empty first entry is the automatic
// colour, index 0.
class TRtfColourTable
{
public:
    void SetRed(int Value) { Set(Red, Value); }
    void SetGreen(int Value) { Set(Green, Value); }
    void SetBlue(int Value) { Set(Blue, Value); }
    bool EntryPending() const { return Pending; }
    void EndEntry();

    // The colour of an index, none for the automatic colour and indexes without an entry.
    std::optional<QColor> Find(int Index) const;

private:
    void Set(int &Component, int Value);

    std::vector<std::optional<QColor>> Colours;
    bool Pending = false;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};
