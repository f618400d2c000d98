#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <vector>

// Answers the program's message boxes as a person does, with a key each (Y for "Yes", N for
// "No", Escape for "Cancel"), in the order given, and keeps what every box said and above which
// window it stood. A box that comes with no key left stays open.
class TMessageBoxKeys
{
public:
    TMessageBoxKeys()
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this] { AnswerOpenBox(); });
        FPoll.start(10);
    }
    void Queue(const std::vector<Qt::Key> &Keys) { FKeys.insert(FKeys.end(), Keys.begin(), Keys.end()); }
    bool AllAnswered() const { return FKeys.empty(); }
    // The keys no box took, and what the boxes said, forgotten.
    void Reset()
    {
        FKeys.clear();
        Texts.clear();
        Parents.clear();
    }

    // The text of each box, and the object name of the window it stood above.
    QStringList Texts;
    QStringList Parents;

private:
    void AnswerOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("keyed").toBool())
            return;
        if (FKeys.empty()) {
            // Said once, so that a test waiting behind it shows why.
            if (!box->property("unanswered").toBool())
                qWarning("A message box waits for a key: %s", qPrintable(box->text()));
            box->setProperty("unanswered", true);
            return;
        }
        box->setProperty("keyed", true);
        Texts << box->text();
        Parents << (box->parentWidget() ? box->parentWidget()->window()->objectName() : QString());
        const Qt::Key key = FKeys.front();
        FKeys.pop_front();
        QTest::keyClick(box, key);
    }

    QTimer FPoll;
    std::deque<Qt::Key> FKeys;
};
