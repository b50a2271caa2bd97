// quorvane-iconsizes FOLDER SIZE...: writes the program's icon as
// FOLDER/<SIZE>x<SIZE>/apps/quorvane.png for each size, a multiple of 8,
// drawn as the viewer draws a glyph so that every size is sharp.

#include "appicon.h"
#include "glyphdisplay.h"

#include <QDir>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: quorvane-iconsizes FOLDER SIZE...\n", stderr);
        return 2;
    }
    for (const QString &sizeText : arguments.mid(2)) {
        const int size = sizeText.toInt();
        if (size < kAppIconDots || size % kAppIconDots != 0) {
            std::fprintf(stderr, "quorvane-iconsizes: %s is not a multiple of %d\n", qPrintable(sizeText),
                         kAppIconDots);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(1)).arg(size);
        const QImage icon = drawGlyph(appIconGlyph(), kAppIconDots, kAppIconDots, size / kAppIconDots);
        if (!QDir().mkpath(folder) || !icon.save(folder + QStringLiteral("/quorvane.png"))) {
            std::fprintf(stderr, "quorvane-iconsizes: cannot write %s/quorvane.png\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
