// The Tab page advance in the real program, typed into through an X server of
// the test's own as a keyboard does it: a Tab whose Shift is let go first,
// keys rolled over the advancing Tab, Ctrl+Tab across the pages with the
// advance. What was typed is read from the draft the program keeps.

#include "model/draft_store.h"
#include "model/questionnaire.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/own_x_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <map>
#include <string>

namespace anketer::testing {
namespace {

using Texts = std::map<std::string, std::string>;

// The text fields of the draft in drafts that hold some text.
Texts typedIn(const QString &drafts)
{
    Texts texts;
    const std::vector<StoredCopy> copies = DraftStore(drafts).list(false);
    if (copies.empty())
        return texts;
    QFile draft(copies.front().path);
    if (!draft.open(QIODevice::ReadOnly))
        return texts;
    Questionnaire loaded;
    try {
        loaded.openBytes(draft.readAll());
    } catch (...) {
        return texts;
    }
    for (const char *name : {"lbedSurname", "lbedName", "lbedHomeIndex", "lbedHomeAddress",
                             "lbedJob", "lbedFatherName", "lbedMotherName"})
        if (const QString text = loaded.field(name).text(); !text.isEmpty())
            texts[name] = str(text);
    return texts;
}

std::string shown(const Texts &texts)
{
    std::string line;
    for (const auto &[name, text] : texts)
        line += name + "=\"" + text + "\" ";
    return line;
}

TEST(RealKeysTest, TheTabPageAdvanceAsAKeyboardTypesIt)
{
    if (!canRunTheProgram())
        GTEST_SKIP() << "needs the program, Xvfb and xdotool";
    OwnXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";

    // From the surname to page 1's last field, then the Tab that advances.
    const QString toLastField = u"key I v a n o v Tab Tab Tab Tab Tab Tab Tab"_qs;
    const struct {
        const char *what;
        QString keys; // xdotool's key commands, sent with toLastField in one go
        Texts typed;
    } cases[] = {
        {"keys rolled over the advancing Tab go to the page it shows",
         u"keydown Tab key 1 2 keyup Tab key 3"_qs,
         {{"lbedSurname", "Ivanov"}, {"lbedHomeIndex", "123"}}},
        {"Shift let go before Tab goes back without advancing",
         u"key Tab 1 Tab A keydown shift keydown Tab keyup shift keyup Tab key 9"_qs,
         {{"lbedSurname", "Ivanov"}, {"lbedHomeIndex", "9"}, {"lbedHomeAddress", "A"}}},
        {"xdotool's own Shift+Tab goes back without advancing",
         u"key Tab 1 Tab A shift+Tab 9"_qs,
         {{"lbedSurname", "Ivanov"}, {"lbedHomeIndex", "9"}, {"lbedHomeAddress", "A"}}},
        {"Ctrl+Tab and Ctrl+Shift+Tab step one page each",
         u"key Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab P ctrl+Tab ctrl+shift+Tab Q"_qs,
         {{"lbedSurname", "Ivanov"}, {"lbedFatherName", "Q"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir state;
        const QString drafts = state.filePath(u"anketer/drafts"_qs);
        const QProcessEnvironment environment = server.environment(state.path());
        QProcess program;
        ASSERT_FALSE(startFocused(program, environment).isEmpty());
        xdotool((toLastField + u' ' + c.keys).split(u' '), environment);
        // The draft follows the typing within about a second.
        Texts typed;
        const bool arrived =
            QTest::qWaitFor([&] { return (typed = typedIn(drafts)) == c.typed; }, 20000);
        EXPECT_TRUE(arrived) << shown(typed);
        EXPECT_EQ(typed, c.typed) << shown(typed);
        ::kill(pid_t(program.processId()), SIGTERM);
        program.waitForFinished(-1);
    }
}

} // namespace
} // namespace anketer::testing
