/*
 * Times drawing one glyph against a floor that only reads its record and fills a blank picture.
 * measureDrawing() opens one font of random dots twice, as a FontFile and as a plain descriptor,
 * and gives compareTimes() two calls that pick the same record for the same call number.
 */
#include "drawinglines.h"

#include "benchfonts.h"
#include "fontfile.h"
#include "glyphdisplay.h"
#include "glyphposition.h"

#include <QFile>

#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps the compiler from dropping a picture nobody looks at.
volatile quint32 sink = 0;

void keep(const QImage &picture)
{
    sink = sink + picture.constBits()[picture.sizeInBytes() / 2];
}

} // namespace

QImage readAndFillFloor(int fd, qint64 offset, qint32 recordBytes, const QSize &size)
{
    std::vector<char> record(static_cast<size_t>(recordBytes));
    // pread() takes its offset as an argument, so no seek is timed; a record cut off by the end of
    // the file counts as a failure.
    if (::pread(fd, record.data(), record.size(), off_t(offset)) != ssize_t(record.size()))
        throw std::runtime_error("short read in the floor");
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(backgroundColor);
    sink = sink + quint8(record[0]);
    return picture;
}

Measurement measureDrawing(const BenchContext &context, int side, int zoom)
{
    const QString path = randomDotFont(context.scratchDir, side);
    FontFile font;
    if (!font.open(path))
        throw std::runtime_error(font.errorString().toStdString());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString());

    DisplayRequest request;
    request.address.mode = AddressMode::Index;
    request.width = request.height = side;
    request.zoom = zoom;
    const qint32 recordBytes = glyphSize(side, side);
    const QSize size = pictureSize(side, side, zoom);

    // Both step through the same records, one per call.
    const auto drawn = [&](int call) {
        // The remainder wraps the call number, so a count above benchFontRecords starts again at
        // record 0.
        request.address.glyphNumber = call % benchFontRecords;
        keep(*displayGlyph(font, request));
    };
    const auto floor = [&](int call) {
        // The cast comes before the multiplication so that the offset is computed in 64 bits.
        keep(readAndFillFloor(fd, qint64(call % benchFontRecords) * recordBytes, recordBytes, size));
    };
    const Measurement result = compareTimes(context.options, drawn, floor);
    ::close(fd);
    return result;
}
