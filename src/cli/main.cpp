// tessary-cli: the bulk jobs of Stamp Tessary from a script, without a window, through the program's own
// code. See UsageText() for the commands.
#include "Catalog.h"
#include "CommandLine.h"
#include "Commands.h"
#include "TerminalQuestions.h"

#include <cstdio>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Standard error is for the one line that says why a job failed: the platform's chatter (no runtime
// folder, font fallbacks) is left out; critical faults still come through.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "tessary-cli: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    // Pages are drawn and fonts measured without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const auto fail = [](const QString& message) {
        std::fprintf(stderr, "tessary-cli: %s\n", qPrintable(message));
        return 1;
    };
    try {
        const cli::CommandLine line = cli::ParseCommandLine(arguments);
        if (line.command.isEmpty()) {
            std::fputs(qPrintable(cli::UsageText()), stdout);
            return 0;
        }
        QTextStream out(stdout);
        cli::TerminalQuestions questions;
        cli::CommandContext context(line, store::LocateProgramFolders(QCoreApplication::applicationDirPath()),
                                    out, questions);
        cli::FindCommand(line.command)->run(context);
        return 0;
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "tessary-cli: %s\n%s", qPrintable(error.message), qPrintable(cli::UsageText()));
        return 2;
    } catch (const cli::JobError& error) {
        return fail(error.message);
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()));
    }
}
