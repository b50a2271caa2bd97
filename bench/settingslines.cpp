#include "settingslines.h"

#include "settingsfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void replace(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error("cannot replace " + path.toStdString());
}

} // namespace

Measurement measureSettingsSave(const BenchContext &context)
{
    const QString savedPath = QDir(context.scratchDir).filePath(QStringLiteral("saved.ini"));
    const QString floorPath = QDir(context.scratchDir).filePath(QStringLiteral("floor.ini"));

    // Two sets of values taken in turn, so that every save changes the
    // file; the floor writes the very texts they give.
    std::array<Settings, 2> values;
    values[1].width = values[1].height = 24;
    values[1].rad = 7;
    std::array<QByteArray, 2> texts;
    for (int i = 0; i < 2; ++i) {
        saveSettings(savedPath, values[i]);
        texts[i] = contents(savedPath);
    }

    const auto save = [&](int call) { saveSettings(savedPath, values[call % 2]); };
    const auto floor = [&](int call) { replace(floorPath, texts[call % 2]); };
    // A save costs milliseconds, not microseconds: fewer of them per run.
    BenchOptions options = context.options;
    options.count = std::max(1, options.count / 50);
    const Measurement microseconds = compareTimes(options, save, floor);
    return {microseconds.figure / 1000, microseconds.floor / 1000};
}
