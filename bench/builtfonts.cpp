/*
 * Builds a 16 x 16 font from the Unifont hex file on the first request for a directory and
 * encoding, then reuses it.
 */
#include "builtfonts.h"

#include "encodings.h"
#include "commands/build.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

QString unifontBuiltFont(const QString &dir, const QString &encodingName)
{
    const QString path = QDir(dir).filePath(QStringLiteral("unifont-%1-16x16.bin").arg(encodingName));
    if (QFile::exists(path))
        return path;

    BuildOptions options;
    options.hexPath = unifontHexPath;
    options.encoding = findEncoding(encodingName);
    // The lookup is case-sensitive, so "gbk" throws here, before runBuild() is given a null
    // encoding.
    if (!options.encoding)
        throw std::runtime_error("no encoding " + encodingName.toStdString());
    options.outputPath = path;
    runBuild(options);
    return path;
}
