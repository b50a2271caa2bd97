// Drawing glyphs from any file with any request. The input is a flags
// byte, the request's numbers and then the bytes of the font file, which
// are also drawn directly as one record.
//
// Invariants: a picture is zoom x width by zoom x height pixels, empty when
// any of them is below 1; every pixel is the one that the dot pattern of
// the record at the request's offset asks for, and so white, black or blue;
// nothing throws but "Out of system resources" for a picture too large.

#include "fuzzsupport.h"
#include "testfiles.h"

#include "fontfile.h"
#include "glyphdisplay.h"
#include "glyphposition.h"
#include "picturecheck.h"
#include "usererror.h"

#include <stdexcept>

namespace {

const char *const encodings[] = {"GB2312", "GBK", "BIG5", "SJIS", "UNICODE", "", "gb2312", "BIG5 "};

enum Flags : quint8 {
    IndexMode = 0x01,
    AnySize = 0x02,       // width, height and zoom are any 32-bit values
    AnyCode = 0x04,       // lead and trail are any 32-bit values, not bytes
    NearGlyph = 0x08,     // glyph number 0 to 15, inside a small file
    // bits 4 to 6: the encoding
};

// Kept small enough that a picture is checked pixel by pixel quickly.
constexpr qint64 maxCheckedPixels = 1 << 18;

enum class Size { Empty, TooLarge, Drawable };

Size expectedSize(qint32 width, qint32 height, qint32 zoom)
{
    if (width < 1 || height < 1 || zoom < 1)
        return Size::Empty;
    const qint64 wide = qint64(width) * zoom;
    const qint64 high = qint64(height) * zoom;
    if (wide > maxPictureSide || high > maxPictureSide || wide * high > maxPicturePixels)
        return Size::TooLarge;
    return Size::Drawable;
}

// Runs a drawing and checks its picture against the dots of `record`, or
// that it was refused when the picture would be too large.
template<typename Draw>
void checkDrawing(Draw draw, qint32 width, qint32 height, qint32 zoom, const QByteArray &record)
{
    const Size size = expectedSize(width, height, zoom);
    if (size == Size::Drawable && qint64(width) * height * zoom * zoom > maxCheckedPixels)
        return;
    std::optional<QImage> picture;
    try {
        picture = draw();
    } catch (const UserError &error) {
        FUZZ_CHECK(size == Size::TooLarge);
        FUZZ_CHECK(error.message() == UserError::outOfResources().message());
        return;
    }
    FUZZ_CHECK(size != Size::TooLarge);
    FUZZ_CHECK(picture.has_value());
    if (size == Size::Empty) {
        FUZZ_CHECK(picture->size().isEmpty());
        return;
    }
    FUZZ_CHECK(picture->size() == QSize(zoom * width, zoom * height));
    const QString wrong = firstWrongPixel(*picture, width, height, zoom, recordDots(record, width));
    if (!wrong.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(wrong));
    FUZZ_CHECK(wrong.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const quint8 flags = input.byte();
    DisplayRequest request;
    GlyphAddress &address = request.address;
    address.mode = flags & IndexMode ? AddressMode::Index : AddressMode::Code;
    address.encoding = QString::fromLatin1(encodings[(flags >> 4) & 7]);
    if (flags & AnySize) {
        request.width = input.int32();
        request.height = input.int32();
        request.zoom = input.int32();
    } else {
        request.width = input.inRange(-3, 72);
        request.height = input.inRange(-3, 24);
        request.zoom = input.inRange(-2, 7);
    }
    address.glyphNumber = flags & NearGlyph ? input.inRange(0, 15) : input.int32();
    address.lead = flags & AnyCode ? input.int32() : input.byte();
    address.trail = flags & AnyCode ? input.int32() : input.byte();
    const QByteArray content = input.rest();
    const qint32 width = request.width;
    const qint32 height = request.height;
    const qint32 zoom = request.zoom;

    // The bytes as one record, drawn directly.
    checkDrawing([&] { return std::optional<QImage>(drawGlyph(content, width, height, zoom)); },
                 width, height, zoom, content);

    // The bytes as a font file, read through the request.
    static const QString path = scratchDirectory() + QStringLiteral("/font.bin");
    FUZZ_CHECK(writeFile(path, content));
    static FontFile font;
    FUZZ_CHECK(font.open(path));
    const qint32 offset = recordOffset(address, width, height);
    QByteArray record;
    if (offset >= 0 && expectedSize(width, height, zoom) == Size::Drawable)
        record = content.mid(offset, glyphSize(width, height));
    checkDrawing([&] { return displayGlyph(font, request); }, width, height, zoom, record);

    font.close();
    FUZZ_CHECK(!displayGlyph(font, request).has_value());
    return 0;
}
