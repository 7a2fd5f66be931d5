#pragma once
// A main window for a test: shown and active on the headless platform, with
// dialogs answered from a script and a fixed "today".

#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "gui/page_control.h"
#include "model/date_text.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace anketer::testing {

inline QDate testToday()
{
    return QDate(2024, 3, 15);
}

inline std::string str(const QString &text)
{
    return text.toStdString();
}

// Types text into widget key by key, as a keyboard would (Qt's keyClicks
// takes ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            character += text.at(++i);
        const int key = character.size() == 1 ? int(character.at(0).toUpper().unicode()) : 0;
        const Qt::Key code = key ? Qt::Key(key) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, code, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, code, character, Qt::NoModifier);
    }
}

// Dialogs for tests that expect no file dialog and no question: either fails
// the test. What the test expects (errors, the preview) it says itself.
class NoFileOrQuestionDialogs : public Dialogs {
public:
    std::optional<QString> chooseFile(const FileDialog &, QWidget *) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    bool askYesNo(const QString &text, const QString &, QWidget *) override
    {
        ADD_FAILURE() << "unexpected question " << str(text);
        return false;
    }
};

// Answers the window's dialogs from queues and records every request.
class ScriptedDialogs final : public Dialogs {
public:
    struct FileRequest {
        QString dialog;    // OpenDialog1 or SaveDialog1
        QString shownName; // the file name the dialog opened with
    };

    std::deque<std::optional<QString>> files; // nullopt: cancelled
    std::deque<bool> answers;
    std::vector<FileRequest> fileRequests;
    QStringList questions; // "text | caption"
    QStringList errors;    // "text | caption"
    QStringList abouts;    // what each question named as its subject, if anything

    std::optional<QString> chooseFile(const FileDialog &dialog, QWidget *) override
    {
        fileRequests.push_back({dialog.objectName(), dialog.startName()});
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog " << str(dialog.objectName());
            return std::nullopt;
        }
        // Copied out as a plain string: GCC's optimiser warns about copying an optional.
        const bool cancelled = !files.front().has_value();
        const QString chosen = cancelled ? QString() : *files.front();
        files.pop_front();
        if (cancelled)
            return std::nullopt;
        return chosen;
    }
    bool askYesNo(const QString &text, const QString &caption, QWidget *) override
    {
        questions.append(text + u" | "_qs + caption);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << str(text);
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool askYesNoAbout(const QString &text, const QString &caption, const QString &about,
                       QWidget *parent) override
    {
        abouts.append(about);
        return askYesNo(text, caption, parent);
    }
    void showError(const QString &text, const QString &caption, QWidget *) override
    {
        errors.append(text + u" | "_qs + caption);
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setNowSerialOverride([] { return serialFromDate(testToday()) + 0.5; });
        window = std::make_unique<MainWindow>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        setNowSerialOverride({});
    }

    template <typename T = QWidget> T *get(const char *name) const
    {
        T *object = window->component<T>(name);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    Field &field(const char *name) { return window->questionnaire().field(name); }

    static QString focusName()
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    // A key press and release where the focus is, as the keyboard sends it;
    // a letter key carries its character as the text.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = window.get();
        if (key > 0xff && key < 0x10000)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key),
                                QString(QChar(char16_t(key)).toLower()), modifiers);
        else
            QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    // The page a component lies on, or -1.
    int pageOf(const char *name) const
    {
        for (const QWidget *w = get(name); w; w = w->parentWidget())
            if (const int page = window->pages().indexOf(w); page >= 0)
                return page;
        return -1;
    }
    void showPage(int page)
    {
        window->setActivePage(page);
        ASSERT_EQ(window->activePageIndex(), page);
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

} // namespace anketer::testing
