// The command table is the one list of anketer-cli's commands: the bash
// completion and the man page are held to it here, so a command or an option
// added to the table and missing from either (or left there once removed)
// fails a test.

#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace anketer {
namespace {

const QString SourceDir = QStringLiteral(ANKETER_SOURCE_DIR);
const QString CompletionLibrary = QStringLiteral("/usr/share/bash-completion/bash_completion");

using Words = std::set<std::string>;

Words tableNames()
{
    Words names;
    for (const Command &command : commands())
        names.insert(command.name);
    return names;
}

Words optionsOf(const Command &command)
{
    Words options;
    for (const CommandOption &option : command.options)
        options.insert(option.name);
    return options;
}

Words wordsOf(const QStringList &list)
{
    Words words;
    for (const QString &word : list)
        words.insert(word.toStdString());
    return words;
}

class CompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (m_bash.isEmpty() || !QFileInfo::exists(CompletionLibrary))
            GTEST_SKIP() << "bash or bash-completion is not installed";
        ASSERT_TRUE(m_folder.isValid());
        // A folder is what every file operand offers, whatever ending it takes.
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    }

    // What completing the last of words (after "anketer-cli") offers, run in
    // a folder that holds one subfolder.
    Words complete(const QStringList &words) const
    {
        static const QString script = QStringLiteral(R"(source "$1"; source "$2"; shift 2
COMP_WORDS=(anketer-cli "$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
_anketer_cli anketer-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
exit 0)");
        QProcess bash;
        bash.setWorkingDirectory(m_folder.path());
        bash.start(m_bash,
                   QStringList{QStringLiteral("-c"), script, QStringLiteral("completion"),
                               CompletionLibrary,
                               SourceDir + QStringLiteral("/resources/desktop/anketer-cli.bash")} +
                       words);
        bash.waitForFinished(-1);
        EXPECT_EQ(bash.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        return wordsOf(
            QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    }

    QString m_bash;
    QTemporaryDir m_folder;
};

TEST_F(CompletionTest, OffersTheCommandsOfTheTable)
{
    Words expected = tableNames();
    expected.insert({"--help", "--version"});
    EXPECT_EQ(complete({QString()}), expected);
}

TEST_F(CompletionTest, OffersEachCommandsOptionsOfTheTable)
{
    for (const Command &command : commands()) {
        Words expected = optionsOf(command);
        expected.insert({"--help", "--"});
        EXPECT_EQ(complete({QString::fromLatin1(command.name), QStringLiteral("-")}), expected)
            << command.name;
    }
}

// A command's first operand is a file unless it takes texts.
TEST_F(CompletionTest, OffersFilesWhereACommandTakesAFile)
{
    for (const Command &command : commands()) {
        const Words expected = command.takesTexts ? Words{} : Words{"folder"};
        EXPECT_EQ(complete({QString::fromLatin1(command.name), QString()}), expected)
            << command.name;
    }
}

// The man page's sections, by their heading, as troff source.
std::map<QString, QString> manSections()
{
    QFile file(SourceDir + QStringLiteral("/cli/anketer-cli.1"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::map<QString, QString> sections;
    QString heading;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u".SH ")) {
            heading = line.mid(4).remove(u'"');
            continue;
        }
        sections[heading] += line + u'\n';
    }
    return sections;
}

QString unescaped(QString troff)
{
    return troff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// The synopsis: each form of a command line, by the word after the
// program's name, with the options its form shows.
std::map<std::string, Words> synopsisForms()
{
    std::map<std::string, Words> forms;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    std::string current;
    for (const QString &line : unescaped(manSections()[QStringLiteral("SYNOPSIS")]).split(u'\n')) {
        if (line.startsWith(u".B anketer-cli ")) {
            current = line.mid(15).trimmed().toStdString();
            forms[current];
        } else if (line == u".br") {
            current.clear();
        } else if (!current.empty()) {
            for (auto it = option.globalMatch(line); it.hasNext();)
                forms[current].insert(it.next().captured().toStdString());
        }
    }
    return forms;
}

TEST(ManPage, SynopsisShowsEveryCommandOfTheTableWithItsOptions)
{
    const std::map<std::string, Words> forms = synopsisForms();
    Words shown;
    for (const auto &[name, options] : forms)
        shown.insert(name);
    Words expected = tableNames();
    expected.insert({"--help", "--version"});
    EXPECT_EQ(shown, expected);
    for (const Command &command : commands())
        if (forms.count(command.name)) {
            EXPECT_EQ(forms.at(command.name), optionsOf(command)) << command.name;
        }
}

TEST(ManPage, CommandsSectionDescribesEveryCommandOfTheTable)
{
    static const QRegularExpression entry(QStringLiteral("^\\.TP\\n\\.B[IR]? ([a-z]+)\\b"),
                                          QRegularExpression::MultilineOption);
    const QString section = manSections()[QStringLiteral("COMMANDS")];
    Words described;
    for (auto it = entry.globalMatch(section); it.hasNext();)
        described.insert(it.next().captured(1).toStdString());
    EXPECT_EQ(described, tableNames());
}

} // namespace
} // namespace anketer
