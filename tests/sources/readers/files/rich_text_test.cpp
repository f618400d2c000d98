#include "files_fixture.h"

#include "platform/base/exception.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/readers/files/rich_text_reader.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// An RTF document with a byte above 127 and an odd length, as a file holds it.
constexpr char DocumentBytes[] = "{\\rtf1\\ansi K\xe4ra\\par}\r\n\x00\xff";
const QByteArray Document(DocumentBytes, sizeof DocumentBytes - 1);

TEST(RichTextObject, ItsStringHasOneElementPerByteWithTheBytesFirstAndZerosAfter)
{
    ASSERT_EQ(Document.size() % 2, 1);
    TRichTextObject comment;
    comment.SetRichTextCommentStream(Document);
    QString text = QStringLiteral("old");
    comment.GetAsString(text);
    ASSERT_EQ(text.size(), Document.size());
    const auto *bytes = reinterpret_cast<const char *>(text.constData());
    EXPECT_EQ(QByteArray(bytes, Document.size()), Document);
    EXPECT_EQ(QByteArray(bytes + Document.size(), Document.size()), QByteArray(Document.size(), '\0'));

    TRichTextObject empty;
    empty.GetAsString(text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(RichTextObject, NamingAFileLoadsItsBytesAndAssignCopiesNameAndBytes)
{
    TTempFiles files;
    const QString name = files.Add(QStringLiteral("comment.rtf"), Document);
    TRichTextObject comment;
    comment.SetFullFileName(name);
    EXPECT_EQ(comment.GetFullFileName(), name);
    EXPECT_EQ(comment.GetRichTextCommentStream(), Document);
    comment.SetFullFileName(QString());
    EXPECT_EQ(comment.GetRichTextCommentStream(), Document) << "an empty name loads nothing";
    comment.SetFullFileName(name);

    TRichTextObject copy;
    copy.SetRichTextCommentStream("other");
    copy.Assign(comment);
    EXPECT_EQ(copy.GetFullFileName(), name);
    EXPECT_EQ(copy.GetRichTextCommentStream(), Document);

    TPersistent stranger;
    EXPECT_THROW(stranger.Assign(comment), Exception);
    EXPECT_THROW(comment.SetFullFileName(files.Path() + "gone.rtf"), EInOutError);
    EXPECT_EQ(comment.GetFullFileName(), name) << "a failed load leaves the object as it was";
    EXPECT_EQ(comment.GetRichTextCommentStream(), Document);
}

TEST(RichTextReader, ATextFileIsAnItemAndItsDataAreItsExactBytesAsAComment)
{
    TTempFiles files;
    const QString name = files.Add(QStringLiteral("Day notes.TXT"), Document);
    TRichTextReader reader;
    bool raised = false;
    reader.OnOpenRichTextFile = [&raised](const QString &) { raised = true; };
    TBrowseItemList items;
    ASSERT_TRUE(reader.BrowseFile(nullptr, name, items));
    auto *item = dynamic_cast<TRichTextFile *>(items[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCaption(), QStringLiteral("Day notes"));
    EXPECT_EQ(item->GetFileName(), QStringLiteral("Day notes.TXT"));
    EXPECT_EQ(item->GetPath(), files.Path());
    EXPECT_EQ(item->GetFileTypeIdentifier(), QStringLiteral("RTFReader"));
    TBrowseItemList sons;
    EXPECT_FALSE(reader.Browse(item, sons));

    TGetDataResultList data;
    TGetDataResultType type = gdrtSeries;
    ASSERT_TRUE(reader.GetData(item, data, type));
    EXPECT_EQ(type, gdrtComment);
    ASSERT_EQ(data.size(), 1u);
    auto *comment = dynamic_cast<TRichTextObject *>(data[0].get());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetFullFileName(), name);
    EXPECT_EQ(comment->GetRichTextCommentStream(), Document);
    EXPECT_FALSE(raised);
}

// A file that cannot be read gives no comment and says which file and why.
TEST(RichTextReader, AnUnreadableFileGivesNoCommentAndAMessage)
{
    TTempFiles files;
    files.Add(QStringLiteral("blocker"));
    files.Add(QStringLiteral("folder.rtf/inside"));
    for (const char *name : {"gone.rtf", "blocker/under.rtf", "folder.rtf"}) {
        TRecordedUI recorded;
        TRichTextReader reader;
        TRichTextFile item;
        item.SetPath(files.Path());
        item.SetFileName(QString::fromLatin1(name));
        item.SetFileTypeIdentifier(QStringLiteral("RTFReader"));
        TGetDataResultList data;
        TGetDataResultType type = gdrtSeries;
        EXPECT_FALSE(reader.GetData(&item, data, type)) << name;
        EXPECT_TRUE(data.empty()) << name;
        ASSERT_EQ(recorded.UI->Entries.size(), 1) << name;
        const QString text = recorded.UI->Entries[0].Text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(files.Path() + name)) ||
                    text.startsWith(QStringLiteral("Cannot read file \"%1\". ").arg(files.Path() + name)))
            << text.toStdString();
        EXPECT_GT(text.size(), QStringLiteral("Cannot open file \"%1\". ").arg(files.Path() + name).size())
            << "the reason follows";
        EXPECT_EQ(recorded.UI->Entries[0].Type, mtError);
    }
}

} // namespace
