/*
 * Turns RTF bytes into the content of a QTextDocument in one forward pass. RtfToDocument checks
 * the head and runs the reader, whose loop hands braces, control words and text to their handlers
 * until the outermost group closes or the bytes end. A stack of groups carries the formatting and
 * the destination, which decides whether input reaches the builder, the font, colour or list
 * tables, or nothing. List styles are looked up when a paragraph names them, so the list tables
 * must precede the text. Malformed input sets a flag and reading goes on where it can.
 */
#include "platform/rtf/rtf_reader.h"

#include "platform/rtf/rtf_code_pages.h"
#include "platform/rtf/rtf_document_builder.h"
#include "platform/rtf/rtf_keywords.h"
#include "platform/rtf/rtf_lists.h"
#include "platform/rtf/rtf_tables.h"

#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Deeper groups are read as part of the group that holds them, so that no input can make the
// group stack grow without bound.
constexpr size_t kMaxGroupDepth = 1000;
// RTF names no control word longer than this.
constexpr int kMaxWordLength = 32;
// The rich edit's own limits: sizes up to 1638 points, indents up to 22 inches.
constexpr int kMaxHalfPoints = 3276;
// A twip is a twentieth of a point, so 22 inches * 72 points * 20 = 31680.
constexpr int kMaxIndentTwips = 31680;

// Where the content of a group goes. A group starts with its parent's destination and a
// destination word changes only the group it stands in, so the parent's is in force again after
// the closing brace.
enum class TDestination : uint8_t {
    Text,
    Skipped,
    FontTable,
    ColourTable,
    Numbering,
    ListTable,
    List,
    ListLevel,
    OverrideTable,
    Override,
    Object,
};

// What a rich edit's \pn group says of its paragraph.
struct TNumbering
{
    bool Bullet = false;
    bool Body = false;
    // -1 means that no level was given, which Style() and EndDestination tell apart from level 0.
    int8_t Level = -1; // \pnlvlN, from 0
    TRtfListStyle NumberStyle = TRtfListStyle::Decimal;

    // A bullet wins over a number style. The number style counts only when the group also asked
    // for body or outline numbering; a group with neither yields None and leaves its paragraph
    // alone.
    TRtfListStyle Style() const
    {
        if (Bullet)
            return TRtfListStyle::Bullet;
        return Body || Level >= 0 ? NumberStyle : TRtfListStyle::None;
    }
};

// The state that braces save and restore. OpenGroup copies the whole of it and CloseGroup drops
// the copy, so a change made inside a group ends with it, except for what EndDestination hands on.
struct TGroup
{
    TDestination Destination = TDestination::Text;
    TRtfCharProps Char;
    TRtfParaProps Para;
    int UnicodeSkip = 1;
    bool StarPending = false; // "\*": the next control word names a destination we may skip
    TNumbering Numbering;     // inside \pn
};

struct TControlWord
{
    // Points into the input bytes, so it is valid only while they are. Empty for a word that was
    // too long.
    std::string_view Name;
    // Tells "\b" from "\b0": in both of them Parameter is 0.
    bool HasParameter = false;
    int Parameter = 0;
};

// Compares ASCII ranges directly, so the locale has no say in where a control word ends.
bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
// The value of a hex digit in either case, so 'C' gives 12; -1 for a character that is none.
int HexValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// The bytes that end a stretch of a skipped group.
const std::array<bool, 256> kSkippedStops = [] {
    std::array<bool, 256> stops{};
    stops['{'] = stops['}'] = stops['\\'] = true;
    return stops;
}();

// The bytes that end a stretch of plain text.
const std::array<bool, 256> kTextStops = [] {
    std::array<bool, 256> stops{};
    // Control characters end a run so that ReadText can judge them one at a time: tabs are kept,
    // line ends dropped, the rest counted as damage.
    for (int c = 0; c < 0x20; ++c)
        stops[c] = true;
    stops['{'] = stops['}'] = stops['\\'] = true;
    return stops;
}();

class TRtfReader
{
public:
    TRtfReader(const char *Head, const char *BytesEnd, QTextDocument &Document)
        : Next(Head), End(BytesEnd), Builder(Document, Fonts, Colours, CodePages)
    {
    }

    // Next stands on the head's "{".
    TRtfReading Read();

private:
    // Needs a non-empty stack. Read() checks this before each step, and EndDestination, which runs
    // after the pop, checks it itself.
    TGroup &Group() { return Stack.back(); }

    void ReadSkipped();
    void ReadText();
    void ReadControl();
    void ReadControlSymbol(char Symbol);
    void ReadHexByte();
    TControlWord LexControlWord();
    void HandleControlWord(const TControlWord &Word);
    void HandleDestination(TRtfKeyword Keyword);
    void HandleTableWord(TRtfKeyword Keyword, const TControlWord &Word);
    void HandleTextWord(TRtfKeyword Keyword, const TControlWord &Word);
    void HandleNumberingWord(TRtfKeyword Keyword, const TControlWord &Word);
    void HandleListWord(TRtfKeyword Keyword, const TControlWord &Word);
    void ResolveListItem(TRtfListItem &Item);
    void EndDestination(const TGroup &Closed);
    void SkipBinary(int Count);
    bool SkipsFallback();
    void OpenGroup();
    void CloseGroup();

    void AppendBytes(const char *Bytes, qsizetype Count);
    void AppendUnit(char16_t Unit);
    void AppendUnicode(const TControlWord &Word);

    const char *Next;
    const char *End;
    // Once set it stays set; it changes the result reported at the end, not the course of the
    // reading.
    bool Damaged = false;
    std::vector<TGroup> Stack;
    // Open groups beyond kMaxGroupDepth, which have no entry on the stack. Their closing braces
    // are counted off here first.
    size_t ExcessDepth = 0;
    int FallbackLeft = 0;

    TRtfCodePages CodePages;
    TRtfFontTable Fonts;
    TRtfColourTable Colours;
    TRtfListTables Lists;
    // Declared after the tables because its constructor is given them: members are built in the
    // order of their declaration.
    TRtfDocumentBuilder Builder;
};

TRtfReading TRtfReader::Read()
{
    // The head's brace is taken here and its group made by hand, because OpenGroup copies the
    // group on top of the stack and there is none yet.
    ++Next;
    Stack.emplace_back();
    while (!Stack.empty() && Next < End) {
        // Skipped groups take a path of their own that looks only for braces and backslashes, so
        // their text is never split into runs or handed to the builder.
        if (Group().Destination == TDestination::Skipped) {
            ReadSkipped();
            continue;
        }
        switch (*Next) {
        case '{':
            ++Next;
            OpenGroup();
            break;
        case '}':
            ++Next;
            CloseGroup();
            break;
        case '\\':
            ++Next;
            ReadControl();
            break;
        default:
            ReadText();
            break;
        }
    }
    // The bytes ran out before the head's group was closed.
    if (!Stack.empty())
        Damaged = true;
    // After the last group only white space and the zeros of a padded buffer may follow.
    for (; Next < End; ++Next)
        if (*Next != ' ' && *Next != '\r' && *Next != '\n' && *Next != '\t' && *Next != '\0')
            Damaged = true;
    Builder.Finish();
    return Damaged || Builder.FoundDamage() ? TRtfReading::Damaged : TRtfReading::Whole;
}

// The first of "{", "}" and "\\" from Begin on, eight bytes at a time: pictures and objects are
// most of the bytes of many documents, and all of them are skipped.
const char *NextSkippedStop(const char *Begin, const char *End)
{
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    const auto holds = [](uint64_t Word, char Byte) {
        // The XOR turns each byte equal to Byte into zero, which reduces the search to finding a
        // zero byte.
        const uint64_t x = Word ^ (kOnes * static_cast<uchar>(Byte));
        // Non-zero exactly when x holds a zero byte. A zero byte gives 0x00 - 1 = 0xFF, whose high
        // bit survives the mask; 0x1A gives 0x19 & 0xE5 = 0x01, whose high bit is clear. A borrow
        // may also mark a byte above a real match, so the result tells that there is a stop but
        // not where.
        return (x - kOnes) & ~x & kHighBits;
    };
    const char *p = Begin;
    for (; End - p >= 8; p += 8) {
        uint64_t word;
        // Copied and not read through a cast pointer, since p need not be aligned for a 64-bit
        // read.
        std::memcpy(&word, p, sizeof word);
        if (holds(word, '{') | holds(word, '}') | holds(word, '\\'))
            break;
    }
    // Finds the exact stop within the word that broke the loop, or walks the last bytes, fewer
    // than eight. The cast keeps bytes from 0x80 up from becoming negative indices.
    while (p < End && !kSkippedStops[static_cast<uchar>(*p)])
        ++p;
    return p;
}

void TRtfReader::ReadSkipped()
{
    Next = NextSkippedStop(Next, End);
    if (Next == End)
        return;
    const char c = *Next++;
    if (c == '{') {
        // The new group inherits Skipped, so all that is nested in it is skipped as well, while
        // the stack still tracks which brace ends the skipping.
        OpenGroup();
    } else if (c == '}') {
        CloseGroup();
    } else if (Next < End && IsLetter(*Next)) {
        // Only \bin matters here: its bytes may hold braces.
        const TControlWord word = LexControlWord();
        if (word.Name == "bin")
            SkipBinary(word.Parameter);
    } else if (Next < End) {
        // Passes over the character after the backslash, so that an escaped "\{" or "\}" does not
        // count as a brace.
        ++Next;
    }
}

void TRtfReader::ReadText()
{
    const char *start = Next;
    // Takes the longest run without a stop and passes it on in one call. Bytes from 0x80 up are
    // part of the run.
    while (Next < End && !kTextStops[static_cast<uchar>(*Next)])
        ++Next;
    if (Next > start) {
        AppendBytes(start, Next - start);
        return;
    }
    // Read() has already dealt with braces and backslashes, so this is a control character. Taking
    // it here makes sure that each call moves forward. Raw line ends are only layout of the file;
    // paragraphs end at \par.
    const char c = *Next++;
    if (c == '\t')
        AppendBytes(&c, 1);
    else if (c != '\r' && c != '\n')
        Damaged = true; // a byte that is no text
}

void TRtfReader::ReadControl()
{
    if (Next == End) {
        Damaged = true;
        return;
    }
    if (IsLetter(*Next))
        HandleControlWord(LexControlWord());
    else
        ReadControlSymbol(*Next++);
}

// Expects Next on the first letter, behind the backslash. Takes the letters, an optional signed
// number and one space that ends the word, so "\b x" leaves "x" and a second space would be text.
// An overlong word gets no name, but its number and space are still taken.
TControlWord TRtfReader::LexControlWord()
{
    TControlWord word;
    const char *start = Next;
    while (Next < End && IsLetter(*Next))
        ++Next;
    if (Next - start > kMaxWordLength)
        Damaged = true;
    else
        word.Name = std::string_view(start, static_cast<size_t>(Next - start));
    // A minus sign belongs to the word only when a digit follows; otherwise it stays in the input
    // as text.
    const bool negative = Next < End && *Next == '-' && Next + 1 < End && IsDigit(Next[1]);
    if (negative || (Next < End && IsDigit(*Next))) {
        if (negative)
            ++Next;
        // Beyond 32 bits the number is clamped; reading on keeps the digits out of the text.
        constexpr int64_t kCeiling = int64_t(1) << 32;
        // The cap keeps the 64-bit sum from overflowing, as ten times 2^32 plus 9 still fits. It
        // also lies outside the int range, so "99999999999" stops at 4294967296, is clamped to
        // 2147483647 and is noted as damage.
        int64_t value = 0;
        while (Next < End && IsDigit(*Next))
            value = std::min(value * 10 + (*Next++ - '0'), kCeiling);
        if (negative)
            value = -value;
        const int64_t clamped = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
        if (clamped != value)
            Damaged = true;
        word.HasParameter = true;
        word.Parameter = static_cast<int>(clamped);
    }
    // Just one space is the delimiter.
    if (Next < End && *Next == ' ')
        ++Next;
    return word;
}

// The characters that follow a \u are its stand-in for older readers and are skipped.
bool TRtfReader::SkipsFallback()
{
    if (FallbackLeft == 0)
        return false;
    --FallbackLeft;
    return true;
}

void TRtfReader::ReadControlSymbol(char Symbol)
{
    if (Symbol == '\'') {
        ReadHexByte();
        return;
    }
    if (SkipsFallback())
        return;
    switch (Symbol) {
    case '\\':
    case '{':
    case '}':
        AppendBytes(&Symbol, 1);
        break;
    case '~':
        AppendUnit(0x00A0);
        break;
    case '-':
        AppendUnit(0x00AD);
        break;
    case '_':
        AppendUnit(0x2011);
        break;
    case '*':
        // Takes effect at the next control word of this group, which HandleControlWord uses up.
        Group().StarPending = true;
        break;
    case '\r':
    case '\n':
        // A backslash before a raw line end means the same as \par. The empty word passed on has
        // no parameter.
        if (Group().Destination == TDestination::Text)
            HandleTextWord(TRtfKeyword::Paragraph, {});
        break;
    default:
        break;
    }
}

void TRtfReader::ReadHexByte()
{
    // Each digit is looked at only if the one before it was valid and the input reaches that far;
    // low is -1 when either is missing.
    const int high = Next < End ? HexValue(*Next) : -1;
    const int low = high >= 0 && Next + 1 < End ? HexValue(Next[1]) : -1;
    if (low < 0) {
        // A cut or malformed escape stands for nothing; what follows it is read as usual.
        Damaged = true;
        // Drops a lone valid digit: of "\'eg" the "e" goes and the "g" is read as text.
        if (high >= 0)
            ++Next;
        return;
    }
    Next += 2;
    if (SkipsFallback())
        return;
    // For "\'e9" this is 14 * 16 + 9 = 233, a byte still to be decoded by a code page.
    const char byte = static_cast<char>(high * 16 + low);
    AppendBytes(&byte, 1);
}

void TRtfReader::SkipBinary(int Count)
{
    const int64_t left = End - Next;
    if (Count < 0 || Count > left) {
        Damaged = true;
        // A negative count moves nothing, while one past the end uses up the input, which then
        // also ends the main loop.
        Next = Count < 0 ? Next : End;
        return;
    }
    Next += Count;
}

void TRtfReader::HandleControlWord(const TControlWord &Word)
{
    if (Word.Name.empty())
        return; // too long to be a word of RTF
    const TRtfKeyword keyword = RtfKeywordOf(Word.Name);
    if (keyword == TRtfKeyword::Binary) {
        SkipBinary(Word.Parameter);
        return;
    }
    if (SkipsFallback())
        return;
    TGroup &group = Group();
    const bool starred = group.StarPending;
    // The mark applies to one word only, so it is cleared before that word is handled.
    group.StarPending = false;
    switch (keyword) {
    case TRtfKeyword::Numbering:
    case TRtfKeyword::ListTable:
    case TRtfKeyword::OverrideTable:
    case TRtfKeyword::Result:
        // These are obeyed with or without "\*", since writers put the mark before destinations
        // that this reader does know.
        HandleDestination(keyword);
        return;
    case TRtfKeyword::FontTable:
    case TRtfKeyword::ColourTable:
    case TRtfKeyword::List:
    case TRtfKeyword::ListLevel:
    case TRtfKeyword::Override:
    case TRtfKeyword::Object:
    case TRtfKeyword::SkippedGroup:
        // With the mark in front, these are skipped like unknown destinations.
        HandleDestination(starred ? TRtfKeyword::SkippedGroup : keyword);
        return;
    default:
        // "\*" before any other word opens a destination that may be ignored, so the whole group
        // is skipped and not just the word.
        if (starred) {
            HandleDestination(TRtfKeyword::SkippedGroup);
            return;
        }
        break;
    }
    switch (group.Destination) {
    case TDestination::Text:
        HandleTextWord(keyword, Word);
        break;
    case TDestination::FontTable:
    case TDestination::ColourTable:
        HandleTableWord(keyword, Word);
        break;
    case TDestination::Numbering:
        HandleNumberingWord(keyword, Word);
        break;
    case TDestination::List:
    case TDestination::ListLevel:
    case TDestination::Override:
        HandleListWord(keyword, Word);
        break;
    // Words directly in these groups have no effect; what matters there stands in nested groups
    // with a destination of their own.
    case TDestination::ListTable:
    case TDestination::OverrideTable:
    case TDestination::Object:
    case TDestination::Skipped:
        break;
    }
}

void TRtfReader::HandleDestination(TRtfKeyword Keyword)
{
    TGroup &group = Group();
    // The groups of the list tables and objects are read only where they belong; elsewhere
    // they are skipped like any destination the reader does not know.
    const auto within = [&](TDestination Outer, TDestination Inner) {
        // Moves to Inner only from Outer, and tells the caller whether it did, so that a pending
        // list or override is begun only in its place. A \list outside \listtable turns to
        // Skipped.
        group.Destination = group.Destination == Outer ? Inner : TDestination::Skipped;
        return group.Destination == Inner;
    };
    switch (Keyword) {
    case TRtfKeyword::FontTable:
        group.Destination = TDestination::FontTable;
        break;
    case TRtfKeyword::ColourTable:
        group.Destination = TDestination::ColourTable;
        break;
    case TRtfKeyword::Numbering:
        group.Destination = TDestination::Numbering;
        break;
    case TRtfKeyword::ListTable:
        group.Destination = TDestination::ListTable;
        break;
    case TRtfKeyword::OverrideTable:
        group.Destination = TDestination::OverrideTable;
        break;
    case TRtfKeyword::List:
        if (within(TDestination::ListTable, TDestination::List))
            Lists.BeginList();
        break;
    case TRtfKeyword::ListLevel:
        if (within(TDestination::List, TDestination::ListLevel))
            Lists.BeginLevel();
        break;
    case TRtfKeyword::Override:
        if (within(TDestination::OverrideTable, TDestination::Override))
            Lists.BeginOverride();
        break;
    case TRtfKeyword::Object:
        within(TDestination::Text, TDestination::Object);
        break;
    case TRtfKeyword::Result:
        // The text or picture an object's writer left for readers that cannot run the object.
        if (group.Destination == TDestination::Object)
            group.Destination = TDestination::Text;
        break;
    default:
        group.Destination = TDestination::Skipped;
        break;
    }
}

void TRtfReader::HandleNumberingWord(TRtfKeyword Keyword, const TControlWord &Word)
{
    TNumbering &numbering = Group().Numbering;
    switch (Keyword) {
    case TRtfKeyword::BulletLevel:
        numbering.Bullet = true;
        break;
    case TRtfKeyword::BodyLevel:
        numbering.Body = true;
        break;
    case TRtfKeyword::OutlineLevel:
        // RTF counts these levels from 1 and the reader from 0: 1 becomes 0, a missing number also
        // ends at 0, and 12 is held at 8.
        numbering.Level = static_cast<int8_t>(std::clamp(Word.Parameter - 1, 0, kRtfMaxListLevel));
        break;
    case TRtfKeyword::NumberDecimal:
        numbering.NumberStyle = TRtfListStyle::Decimal;
        break;
    case TRtfKeyword::NumberLowerLetter:
        numbering.NumberStyle = TRtfListStyle::LowerLetter;
        break;
    case TRtfKeyword::NumberUpperLetter:
        numbering.NumberStyle = TRtfListStyle::UpperLetter;
        break;
    case TRtfKeyword::NumberLowerRoman:
        numbering.NumberStyle = TRtfListStyle::LowerRoman;
        break;
    case TRtfKeyword::NumberUpperRoman:
        numbering.NumberStyle = TRtfListStyle::UpperRoman;
        break;
    default:
        break;
    }
}

void TRtfReader::HandleListWord(TRtfKeyword Keyword, const TControlWord &Word)
{
    // The same word means different things by place: \listid names the list inside \list, but the
    // list referred to inside \listoverride.
    const TDestination destination = Group().Destination;
    if (Keyword == TRtfKeyword::ListId && destination == TDestination::List)
        Lists.SetListId(Word.Parameter);
    else if (Keyword == TRtfKeyword::ListId && destination == TDestination::Override)
        Lists.SetOverrideList(Word.Parameter);
    else if (Keyword == TRtfKeyword::ListOverride && destination == TDestination::Override)
        Lists.SetOverrideNumber(Word.Parameter);
    else if (Keyword == TRtfKeyword::LevelNumber && destination == TDestination::ListLevel)
        Lists.SetLevelNumber(Word.Parameter);
}

// An item of the list tables' form takes its style from the level of the list its \ls names;
// a name of no list leaves a plain paragraph.
void TRtfReader::ResolveListItem(TRtfListItem &Item)
{
    // No list is named, so the item is cleared together with its level.
    if (Item.Override <= 0) {
        Item = {};
        return;
    }
    const std::optional<TRtfListStyle> style = Lists.StyleOf(Item.Override, Item.Level);
    if (!style) {
        Damaged = true;
        Item = {};
        return;
    }
    Item.Style = *style;
}

// Serves the font and the colour table alike. The words only fill in the current entry; in the
// colour table AppendBytes ends it at the ";".
void TRtfReader::HandleTableWord(TRtfKeyword Keyword, const TControlWord &Word)
{
    const int value = Word.Parameter;
    switch (Keyword) {
    case TRtfKeyword::Font:
        Fonts.SetNumber(value);
        break;
    case TRtfKeyword::FontCharset:
        Fonts.SetCharset(value);
        break;
    case TRtfKeyword::FamilyNil:
    case TRtfKeyword::FamilyTech:
        Fonts.SetHint(QFont::AnyStyle);
        break;
    case TRtfKeyword::FamilyRoman:
        Fonts.SetHint(QFont::Serif);
        break;
    case TRtfKeyword::FamilySwiss:
        Fonts.SetHint(QFont::SansSerif);
        break;
    case TRtfKeyword::FamilyModern:
        Fonts.SetHint(QFont::TypeWriter);
        break;
    case TRtfKeyword::FamilyScript:
        Fonts.SetHint(QFont::Cursive);
        break;
    case TRtfKeyword::FamilyDecor:
        Fonts.SetHint(QFont::Decorative);
        break;
    case TRtfKeyword::Red:
        Colours.SetRed(value);
        break;
    case TRtfKeyword::Green:
        Colours.SetGreen(value);
        break;
    case TRtfKeyword::Blue:
        Colours.SetBlue(value);
        break;
    case TRtfKeyword::Unicode:
        if (Group().Destination == TDestination::FontTable && Word.HasParameter)
            Fonts.AddNameUnit(static_cast<char16_t>(value), Builder.DocumentCodePage(), CodePages);
        FallbackLeft = Group().UnicodeSkip;
        break;
    case TRtfKeyword::UnicodeSkip:
        Group().UnicodeSkip = std::max(value, 0);
        break;
    default:
        break;
    }
}

void TRtfReader::HandleTextWord(TRtfKeyword Keyword, const TControlWord &Word)
{
    TGroup &group = Group();
    TRtfCharProps &chars = group.Char;
    TRtfParaProps &para = group.Para;
    const int value = Word.Parameter;
    // A switch without a number or with any number but 0 turns on: "\b" and "\b1" set bold, "\b0"
    // clears it.
    const bool on = !Word.HasParameter || value != 0;
    switch (Keyword) {
    case TRtfKeyword::Ansi:
        Builder.SetDocumentCodePage(1252);
        break;
    case TRtfKeyword::Mac:
        Builder.SetDocumentCodePage(10000);
        break;
    case TRtfKeyword::Pc:
        Builder.SetDocumentCodePage(437);
        break;
    case TRtfKeyword::Pca:
        Builder.SetDocumentCodePage(850);
        break;
    case TRtfKeyword::AnsiCodePage:
        if (value > 0)
            Builder.SetDocumentCodePage(value);
        break;
    case TRtfKeyword::DefaultFont:
        Builder.SetDefaultFont(value);
        break;
    case TRtfKeyword::UnicodeSkip:
        group.UnicodeSkip = std::max(value, 0);
        break;
    case TRtfKeyword::Unicode:
        AppendUnicode(Word);
        break;
    case TRtfKeyword::Plain:
        chars = TRtfCharProps();
        break;
    case TRtfKeyword::Bold:
        chars.Bold = on;
        break;
    case TRtfKeyword::Italic:
        chars.Italic = on;
        break;
    case TRtfKeyword::Underline:
        chars.Underline = on;
        break;
    case TRtfKeyword::UnderlineNone:
        chars.Underline = false;
        break;
    case TRtfKeyword::Font:
        chars.Font = value;
        break;
    case TRtfKeyword::FontSize:
        // Sizes count half points, so \fs24 is 12 points. A size of zero, below zero or without a
        // number falls back to the default.
        chars.HalfPoints = value > 0 ? std::min(value, kMaxHalfPoints) : kRtfDefaultHalfPoints;
        break;
    case TRtfKeyword::Colour:
        chars.Colour = std::max(value, 0);
        break;
    case TRtfKeyword::ParagraphDefault:
        // Resets the list item along with alignment and indents, as all of them are part of the
        // paragraph's properties.
        para = TRtfParaProps();
        break;
    case TRtfKeyword::Paragraph:
    // The end of a table row ends a paragraph and a cell below becomes a tab, so a table shows as
    // lines of tab-separated text.
    case TRtfKeyword::Row:
        Builder.EndParagraph(chars, para);
        break;
    case TRtfKeyword::AlignLeft:
        para.Alignment = Qt::AlignLeft;
        break;
    case TRtfKeyword::AlignRight:
        para.Alignment = Qt::AlignRight;
        break;
    case TRtfKeyword::AlignCentre:
        para.Alignment = Qt::AlignHCenter;
        break;
    case TRtfKeyword::AlignJustify:
        para.Alignment = Qt::AlignJustify;
        break;
    case TRtfKeyword::LeftIndent:
        para.Indents.Left = std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips);
        break;
    case TRtfKeyword::RightIndent:
        para.Indents.Right = std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips);
        break;
    case TRtfKeyword::FirstIndent:
        para.Indents.FirstLine = std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips);
        break;
    case TRtfKeyword::ListOverride:
        // Resolved at once with the level known so far. Since \ilvl resolves again when an
        // override is set, the two words may come in either order.
        para.List.Override = std::max(value, 0);
        ResolveListItem(para.List);
        break;
    case TRtfKeyword::ListLevelOf:
        para.List.Level = static_cast<uint8_t>(std::clamp(value, 0, kRtfMaxListLevel));
        // With no override yet, the level is only stored and waits for \ls.
        if (para.List.Override > 0)
            ResolveListItem(para.List);
        break;
    case TRtfKeyword::Tab:
    case TRtfKeyword::Cell:
        AppendUnit(u'\t');
        break;
    case TRtfKeyword::Line:
        // The Unicode line separator breaks the line without ending the paragraph.
        AppendUnit(0x2028);
        break;
    case TRtfKeyword::EmDash:
        AppendUnit(0x2014);
        break;
    case TRtfKeyword::EnDash:
        AppendUnit(0x2013);
        break;
    case TRtfKeyword::Bullet:
        AppendUnit(0x2022);
        break;
    case TRtfKeyword::LeftQuote:
        AppendUnit(0x2018);
        break;
    case TRtfKeyword::RightQuote:
        AppendUnit(0x2019);
        break;
    case TRtfKeyword::LeftDoubleQuote:
        AppendUnit(0x201C);
        break;
    case TRtfKeyword::RightDoubleQuote:
        AppendUnit(0x201D);
        break;
    default:
        // Words with no meaning here leave before the builder is told of the paragraph's
        // properties.
        return;
    }
    Builder.NoteParagraph(Group().Para);
}

void TRtfReader::OpenGroup()
{
    if (FallbackLeft > 0) {
        Damaged = true; // \uc promised more stand-ins than there are
        FallbackLeft = 0;
    }
    if (Stack.size() >= kMaxGroupDepth) {
        Damaged = true;
        // Only counted, so that the matching closing brace does not pop a group that is really on
        // the stack. With 1002 groups open the count is 2, and the first two closing braces bring
        // it back to 0.
        ++ExcessDepth;
        return;
    }
    TGroup inner = Stack.back();
    // A "\*" belongs to the group it was read in and must not mark the first word of a nested one.
    inner.StarPending = false;
    Stack.push_back(inner);
}

void TRtfReader::CloseGroup()
{
    if (FallbackLeft > 0) {
        Damaged = true;
        FallbackLeft = 0;
    }
    if (ExcessDepth > 0) {
        --ExcessDepth;
        return;
    }
    // Copied because the pop destroys the entry, and EndDestination needs the closed group while
    // Group() already gives the one around it.
    const TGroup closed = Stack.back();
    Stack.pop_back();
    EndDestination(closed);
}

// Finishes what the closed group was collecting. Nested groups share its destination, so lists,
// overrides and numbering are completed only when the group around them has a different one.
void TRtfReader::EndDestination(const TGroup &Closed)
{
    // Skipped stands in for the missing outer group once the head's own group has closed.
    const TDestination outer = Stack.empty() ? TDestination::Skipped : Group().Destination;
    switch (Closed.Destination) {
    case TDestination::FontTable:
        if (Fonts.EntryPending()) {
            Damaged = true; // an entry without its ";"
            Fonts.EndEntry(Builder.DocumentCodePage(), CodePages);
            Builder.ForgetFormats();
        }
        break;
    case TDestination::ColourTable:
        if (Colours.EntryPending()) {
            Damaged = true;
            Colours.EndEntry();
            Builder.ForgetFormats();
        }
        break;
    case TDestination::Numbering:
        if (outer == TDestination::Numbering) {
            // A group nested in \pn worked on a copy, so its findings are handed back to the outer
            // one, and the last of them to close sets the paragraph.
            Group().Numbering = Closed.Numbering;
        } else if (!Stack.empty() && Closed.Numbering.Style() != TRtfListStyle::None) {
            TRtfParaProps &para = Group().Para;
            // Sets the list on the surrounding group's paragraph. The level is the one \pn gave or
            // else the one already there; override 0 keeps a later \ilvl from looking this item up
            // in the list tables.
            para.List = {Closed.Numbering.Style(),
                         Closed.Numbering.Level >= 0 ? static_cast<uint8_t>(Closed.Numbering.Level) : para.List.Level,
                         0};
            Builder.NoteParagraph(para);
        }
        break;
    case TDestination::List:
        if (outer == TDestination::ListTable && !Lists.EndList())
            Damaged = true; // a list that names itself by no \listid
        break;
    case TDestination::Override:
        if (outer == TDestination::OverrideTable && !Lists.EndOverride())
            Damaged = true;
        break;
    default:
        break;
    }
}

void TRtfReader::AppendBytes(const char *Bytes, qsizetype Count)
{
    switch (Group().Destination) {
    case TDestination::FontTable:
        for (qsizetype i = 0; i < Count; ++i)
            if (!SkipsFallback())
                Fonts.AddNameBytes(Bytes + i, 1, Builder.DocumentCodePage(), CodePages);
        Builder.ForgetFormats();
        return;
    case TDestination::ColourTable:
        // Colour values arrive as control words, so of the plain bytes only the ";" that ends an
        // entry counts.
        for (qsizetype i = 0; i < Count; ++i)
            if (Bytes[i] == ';' && !SkipsFallback())
                Colours.EndEntry();
        Builder.ForgetFormats();
        return;
    case TDestination::Text:
        break;
    default:
        return;
    }
    if (FallbackLeft > 0) {
        const qsizetype skipped = std::min<qsizetype>(FallbackLeft, Count);
        FallbackLeft -= static_cast<int>(skipped);
        Bytes += skipped;
        Count -= skipped;
        if (Count == 0)
            return;
    }
    Builder.AppendBytes(Bytes, Count, Group().Char, Group().Para);
}

// Does not look at FallbackLeft: AppendUnicode sets the count for the bytes that follow before it
// calls this, and a check here would swallow the character itself.
void TRtfReader::AppendUnit(char16_t Unit)
{
    if (Group().Destination == TDestination::Text)
        Builder.AppendUnit(Unit, Group().Char, Group().Para);
}

// \u: a UTF-16 unit as a signed 16-bit number, followed by its stand-ins.
void TRtfReader::AppendUnicode(const TControlWord &Word)
{
    if (!Word.HasParameter) {
        Damaged = true;
        return;
    }
    const int value = Word.Parameter;
    FallbackLeft = Group().UnicodeSkip;
    if (value < -32768 || value > 65535) {
        Damaged = true;
        AppendUnit(0xFFFD);
        return;
    }
    const auto unit = static_cast<char16_t>(value & 0xFFFF);
    if (unit < 0x20 && unit != u'\t') {
        Damaged = true; // no text
        return;
    }
    AppendUnit(unit);
}

} // namespace

// Clears the document before looking at the bytes, so it is empty when NotRtf is returned. The
// reader works on pointers into Bytes, which must stay unchanged during the call.
TRtfReading RtfToDocument(const QByteArray &Bytes, QTextDocument &Document)
{
    Document.clear();
    qsizetype head = 0;
    while (head < Bytes.size() &&
           (Bytes[head] == ' ' || Bytes[head] == '\t' || Bytes[head] == '\r' || Bytes[head] == '\n'))
        ++head;
    // This test also gives the reader its precondition, that its first byte is the head's brace.
    if (QByteArrayView(Bytes).sliced(head).startsWith("{\\rtf") == false)
        return TRtfReading::NotRtf;
    const bool undo = Document.isUndoRedoEnabled();
    // Keeps the many edits of building the document off the undo stack. Qt drops the existing
    // history when undo is turned off; the setting itself is restored after the reading.
    Document.setUndoRedoEnabled(false);
    TRtfReader reader(Bytes.constData() + head, Bytes.constData() + Bytes.size(), Document);
    const TRtfReading reading = reader.Read();
    Document.setUndoRedoEnabled(undo);
    return reading;
}
