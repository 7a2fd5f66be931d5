#pragma once
// Runs anketer-cli and collects what it says: in this process through the
// library's entry (most cases), or the built program as a separate process
// (its exit codes and its real streams).

#include "cli/run.h"
#include "store/console.h"
#include "store/errors.h"
#include "tests/support/scratch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace anketer::testing {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline std::ostream &operator<<(std::ostream &os, const CliRun &run)
{
    return os << "exit " << run.exitCode << ", stdout [" << run.out.toStdString() << "], stderr ["
              << run.err.toStdString() << "]";
}

// An output kept in memory.
class MemoryOutput final : public Output {
public:
    void write(QByteArrayView bytes) override { m_bytes.append(bytes); }
    void finish() override {}
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Runs the tool's command line in this process. The suite runs in the C
// locale, so that date texts in messages use the day.month.year pattern.
inline CliRun runCli(const QStringList &arguments)
{
    MemoryOutput out;
    MemoryOutput err;
    CliRun run;
    run.exitCode = runCommandLine(arguments, out, err);
    run.out = out.bytes();
    run.err = err.bytes();
    return run;
}

// Runs the built tool with arguments in the C locale. With stdoutFile set,
// standard output goes there instead of being collected.
inline CliRun runCliProcess(const QStringList &arguments, const QString &stdoutFile = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(QStringLiteral(ANKETER_CLI), arguments);
    CliRun run;
    if (!process.waitForStarted(-1)) {
        ADD_FAILURE() << "anketer-cli did not start: " << process.errorString().toStdString();
        return run;
    }
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "anketer-cli crashed";
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The text of an error as the tool prints it: a line on standard error.
inline QByteArray errorLine(const QString &message)
{
    return message.toUtf8() + '\n';
}

} // namespace anketer::testing
