#pragma once

#include <string_view>

// The control words the reader acts on; any other is ignored.
enum class TRtfKeyword {
    Unknown,
    // destinations
    FontTable,
    ColourTable,
    Numbering, // \pn: a Windows rich edit's paragraph numbering
    ListTable, // \listtable, and in it \list and \listlevel
    List,
    ListLevel,
    OverrideTable, // \listoverridetable, and in it \listoverride
    Override,
    Object, // \object: only its \result shows
    Result,
    SkippedGroup, // a destination whose content never shows
    Binary,       // \bin: raw bytes follow
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    // in the font and colour tables
    FontCharset,
    FamilyNil,
    FamilyRoman,
    FamilySwiss,
    FamilyModern,
    FamilyScript,
    FamilyDecor,
    FamilyTech,
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Font,
    FontSize,
    Colour,
    // paragraphs
    ParagraphDefault,
    Paragraph,
    AlignLeft,
    AlignRight,
    AlignCentre,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    ListOverride, // \ls of the list tables
    ListLevelOf,  // \ilvl: the paragraph's level in its list
    // the list tables
    ListId,
    LevelNumber, // \levelnfc: how a level numbers its items
    // a rich edit's numbering
    BulletLevel,  // \pnlvlblt
    BodyLevel,    // \pnlvlbody
    OutlineLevel, // \pnlvlN
    NumberDecimal,
    NumberLowerLetter,
    NumberUpperLetter,
    NumberLowerRoman,
    NumberUpperRoman,
    // special characters
    Tab,
    Line,
    Cell,
    Row,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
};

TRtfKeyword RtfKeywordOf(std::string_view Word);
