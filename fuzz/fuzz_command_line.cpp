// Feeds arbitrary argument vectors to the command lines of both programs:
// anketer-cli's commands run in-process (cli/run.h) and the program's own
// reading of its command line (app/command_line.h). The bytes are split at NUL
// into arguments; the first byte picks the program.
//
// anketer-cli really reads and writes files, so it runs in a folder of its own
// that holds a questionnaire and a JSON file to work on, with its state folder
// inside it too, and every argument is kept to a plain name in that folder: a
// "/" becomes "_", and "." and ".." get a "_" in front. Nothing can then be
// written outside the folder, which is emptied after each input.
//
// Beyond "no crash": the exit status is 0, 1 or 2; a failure says why on
// standard error; a wrong command line writes no file.
#include "app/command_line.h"
#include "cli/run.h"
#include "gui_application.h"
#include "model/file_name.h"
#include "model/questionnaire.h"
#include "store/console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class Buffer : public anketer::Output {
public:
    void write(QByteArrayView bytes) override { text.append(bytes); }
    void finish() override {}
    QByteArray text;
};

[[noreturn]] void fail(const char *what, const QStringList &arguments)
{
    std::fprintf(stderr, "property violated: %s [%s]\n", what,
                 arguments.join(u" | ").toUtf8().constData());
    std::abort();
}

QString sandboxed(QString argument)
{
    argument.replace(u'/', u'_');
    if (argument == u"." || argument == u"..")
        argument.prepend(u'_');
    return argument;
}

struct Sandbox {
    QTemporaryDir dir;
    QByteArray questionnaire;
    QByteArray json = R"({"lbedSurname": "Иванов", "lvFriends": [["Петров", "01.02.1990"]]})";

    Sandbox()
    {
        if (!dir.isValid() || ::chdir(QFile::encodeName(dir.path()).constData()) != 0) {
            std::fprintf(stderr, "cannot make the fuzzer's folder\n");
            std::abort();
        }
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".state"))));
        qputenv("HOME", QFile::encodeName(dir.path()));
        anketer::Questionnaire q;
        q.newQuestionnaire();
        q.field("lbedSurname").setText(QStringLiteral("Иванов"));
        questionnaire = q.saveBytes();
    }

    void refill() const
    {
        // The folder stays (it is the working folder); what is in it goes.
        const QDir folder(dir.path());
        for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::NoDotAndDotDot | QDir::System)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        write(QStringLiteral("a.sha"), questionnaire);
        write(QStringLiteral("a.json"), json);
    }

    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                       QDir::Name);
    }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
};

void runCli(const QStringList &arguments)
{
    static Sandbox sandbox;
    sandbox.refill();
    const QStringList before = sandbox.entries();
    Buffer out;
    Buffer err;
    const int status = anketer::runCommandLine(arguments, out, err);
    if (status < 0 || status > 2)
        fail("an exit status other than 0, 1 and 2", arguments);
    if (status != 0 && err.text.isEmpty())
        fail("a failure that says nothing on standard error", arguments);
    if (status == 2 && sandbox.entries() != before)
        fail("a wrong command line wrote a file", arguments);
}

void runProgram(const QStringList &arguments)
{
    const anketer::CommandLine line =
        anketer::readCommandLine(QStringList{u"anketer"_qs} + arguments);
    using Action = anketer::CommandLine::Action;
    if (line.action == Action::Error && line.problem.isEmpty())
        fail("a wrong command line with no word of what is wrong", arguments);
    if (line.action == Action::Run && !line.file.isEmpty() && !arguments.contains(line.file))
        fail("a file to open that is not one of the arguments", arguments);
    if (line.action != Action::Run && !line.file.isEmpty())
        fail("a file to open beside help, version or an error", arguments);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeGuiApplication("fuzz_command_line");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool cli = data[0] % 2 == 0;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\0');
    if (parts.size() > 8)
        return 0;
    QStringList arguments;
    for (const QByteArray &part : parts) {
        // As main() takes them: a file name's bytes pass through whatever they are.
        const QString argument = anketer::fileNameFromNative(part.constData());
        arguments.append(cli ? sandboxed(argument) : argument);
    }
    if (cli)
        runCli(arguments);
    else
        runProgram(arguments);
    return 0;
}
