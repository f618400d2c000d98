#pragma once

#include "shell/main/frame/frame_part.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "support/shell/main_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextEdit>

// A main window with recording dialogs and a folder for the rich-text files a test writes.
class RichTextTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Nothing asks about unsaved text while the window goes.
        for (TRichEditMDIChild *child : RichTextWindows())
            child->Editor->document()->setModified(false);
        MainWindowTest::TearDown();
        SetDialogServices(nullptr);
    }

    QString PathOf(const QString &Name) const { return Folder.filePath(Name); }
    QString Write(const QString &Name, const QByteArray &Bytes) const
    {
        QFile file(PathOf(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return PathOf(Name);
    }
    static QByteArray Read(const QString &Path)
    {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<TRichEditMDIChild *> RichTextWindows() const
    {
        std::vector<TRichEditMDIChild *> found;
        if (Main)
            for (QMdiSubWindow *window : Main->Frame().Children())
                if (auto *child = dynamic_cast<TRichEditMDIChild *>(window))
                    found.push_back(child);
        return found;
    }

    // Places the cursor at Position (with Length characters selected).
    static void Select(TRichEditMDIChild &Child, int Position, int Length = 0)
    {
        QTextCursor cursor = Child.Editor->textCursor();
        cursor.setPosition(Position);
        if (Length > 0)
            cursor.setPosition(Position + Length, QTextCursor::KeepAnchor);
        Child.Editor->setTextCursor(cursor);
    }

    QTemporaryDir Temporary;
    QDir Folder{Temporary.path()};
    TRecordingDialogServices *Dialogs = nullptr;
};

// Rich text as a Windows rich edit writes it: a plain run, a red bold run, a centred paragraph.
inline const QByteArray kRedBoldRtf = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\pard\\f0\\fs24 plain \\cf1\\b red bold\\cf0\\b0  end\\par\r\n"
    "\\pard\\qc centred\\par\r\n"
    "}\r\n");
