#include "readmeexamples.h"

#include <QRegularExpression>

namespace {

const QString kPrompt = QStringLiteral("$ ");
const QString kFence = QStringLiteral("```");
const QString kAnyLines = QStringLiteral("...");

// The command of a marker comment <!-- example-KIND: COMMAND -->, or an
// empty text when `line` is no such marker.
QString markerCommand(const QString &line, const QString &kind)
{
    static const QRegularExpression marker(QStringLiteral("^<!-- example-(\\w+): (.*) -->$"));
    const QRegularExpressionMatch match = marker.match(line);
    return match.hasMatch() && match.captured(1) == kind ? match.captured(2) : QString();
}

// The examples of the console block whose first line after the fence is
// lines[first]; `end` is set to the closing fence's index.
QList<ReadmeExample> consoleBlock(const QStringList &lines, qsizetype first, qsizetype *end)
{
    QList<ReadmeExample> examples;
    qsizetype i = first;
    for (; i < lines.size() && lines[i] != kFence; ++i) {
        if (!lines[i].startsWith(kPrompt)) {
            if (!examples.isEmpty())
                examples.last().expected.append(lines[i]);
            continue;
        }
        ReadmeExample example;
        example.line = int(i + 1);
        example.command = lines[i].mid(kPrompt.size());
        while (example.command.endsWith(QLatin1Char('\\')) && i + 1 < lines.size())
            example.command += QLatin1Char('\n') + lines[++i];
        examples.append(example);
    }
    *end = i;
    return examples;
}

// The lines of the fenced block that starts at lines[fence], up to its
// closing fence, whose index is set to `end`.
QStringList fencedLines(const QStringList &lines, qsizetype fence, qsizetype *end)
{
    QStringList block;
    qsizetype i = fence + 1;
    for (; i < lines.size() && lines[i] != kFence; ++i)
        block.append(lines[i]);
    *end = i;
    return block;
}

} // namespace

QList<ReadmeExample> readmeExamples(const QString &markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QList<ReadmeExample> examples;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString setup = markerCommand(lines[i], QStringLiteral("setup"));
        const QString output = markerCommand(lines[i], QStringLiteral("output"));
        if (!setup.isEmpty()) {
            examples.append({int(i + 1), setup, false, {}});
        } else if (!output.isEmpty() && i + 1 < lines.size() && lines[i + 1].startsWith(kFence)) {
            const int line = int(i + 1);
            examples.append({line, output, true, fencedLines(lines, i + 1, &i)});
        } else if (lines[i] == QStringLiteral("```console")) {
            examples.append(consoleBlock(lines, i + 1, &i));
        }
    }
    return examples;
}

bool matchesExample(const QStringList &expected, const QStringList &actual)
{
    if (expected.isEmpty())
        return actual.isEmpty();
    if (expected.first() != kAnyLines) {
        return !actual.isEmpty() && actual.first() == expected.first()
            && matchesExample(expected.mid(1), actual.mid(1));
    }
    // "..." takes none, one, two... of the lines, whichever lets the rest match.
    for (qsizetype taken = 0; taken <= actual.size(); ++taken) {
        if (matchesExample(expected.mid(1), actual.mid(taken)))
            return true;
    }
    return false;
}
