/*
 * Turns the program's arguments into a CommandLine and answers requests for help or version as
 * plain text. Both the early check on the raw arguments and the later parse use the same option
 * table, so they agree on what an option means. The files keep their order, because the note about
 * unopened ones takes the first as the opened one.
 */
#include "commandline.h"

#include "platform/consoletext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The help is in English, as the manual page that repeats it.
struct Parser
{
    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Selection and pricing of Kalvor cast-iron radiators."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            QStringLiteral("file"),
            QStringLiteral("A project file to open, whatever its name. Files named after it are "
                           "not opened; the status line names them."),
            QStringLiteral("[file...]"));
    }

    QCommandLineParser parser;
    // Members are initialised before the constructor's body runs, so both options exist when it
    // adds them to the parser.
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits.")};
};

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    Parser p;
    CommandLine line;
    // parse() only reports an unknown option, where process() would end the program. The options
    // it did recognise still count after an error.
    if (!p.parser.parse(arguments))
        line.error = p.parser.errorText();
    line.helpWanted = p.parser.isSet(p.help);
    line.versionWanted = p.parser.isSet(p.version);
    for (const QString &file : p.parser.positionalArguments()) {
        if (!file.isEmpty())
            line.files << file;
    }
    return line;
}

bool CommandLine::printIfAsked(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The error is not looked at here: the raw arguments may still hold the framework's own
    // options, which this parser does not know.
    const CommandLine line = parse(arguments);
    // Help wins when both are asked for.
    if (line.versionWanted && !line.helpWanted) {
        ConsoleText::show(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                        QCoreApplication::applicationVersion()));
        return true;
    }
    if (!line.helpWanted)
        return false;
    // The parser words its help from a core application's arguments: one made for this, under
    // the program's own name, and nothing of the GUI.
    QByteArray name =
        QFileInfo(arguments.value(0, QStringLiteral("kalvor"))).fileName().toLocal8Bit();
    // QCoreApplication keeps references to the count and the array, so these locals are declared
    // before it and outlive it.
    int count = 1;
    char *only[] = {name.data(), nullptr};
    QCoreApplication core(count, only);
    Parser p;
    ConsoleText::show(p.parser.helpText());
    return true;
}

QString CommandLine::notOpenedText() const
{
    if (files.size() < 2)
        return QString();
    QStringList names;
    const int shown = 3;
    for (int i = 1; i < files.size() && i <= shown; ++i)
        names << QFileInfo(files.at(i)).fileName();
    QString text =
        QCoreApplication::translate("CommandLine", "Открыт только первый файл; не открыты: %1")
            .arg(names.join(QStringLiteral(", ")));
    // With six files, five are not opened: three are named and 6 - 1 - 3 = 2 are counted.
    if (files.size() - 1 > shown)
        text +=
            QCoreApplication::translate("CommandLine", " и еще %1").arg(files.size() - 1 - shown);
    return text;
}
