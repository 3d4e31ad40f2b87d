/*
 * Runs a named program with arguments, through an installed runner or else as a real process. The
 * real path looks the name up on PATH, starts it without a shell, with empty input and separate
 * output channels, and waits up to fifteen seconds. The result holds whether it started, its exit
 * code and both outputs.
 */
#include "ProgramRunner.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <utility>

namespace pa::platform {

namespace {

// The tools answer at once; one that hangs must not hold the editor for long.
constexpr int kProgramTimeoutMs = 15000;

ProgramRunner& Runner() {
    static ProgramRunner runner;
    return runner;
}

ProgramResult RunForReal(const ProgramCall& call) {
    ProgramResult result;
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(call.program));
    // A program not found on PATH is returned as not started.
    if (program.isEmpty()) return result;
    QStringList arguments;
    for (const std::string& a : call.arguments) arguments << QString::fromStdString(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Input comes from the null device, so a tool that reads input sees its end at once instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted()) return result;
    result.started = true;
    // On timeout the process is killed and waited for, and exitCode stays -1.
    if (!process.waitForFinished(kProgramTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.errors = call.program + " did not finish in time";
        return result;
    }
    result.output = process.readAllStandardOutput().toStdString();
    result.errors = process.readAllStandardError().toStdString();
    // A crash gives -1 rather than an exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace

ProgramRunner SetProgramRunner(ProgramRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

ProgramResult RunProgram(const ProgramCall& call) {
    if (Runner()) return Runner()(call);
    return RunForReal(call);
}

}  // namespace pa::platform
