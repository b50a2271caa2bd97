#include "sources/glyphrenderer.h"
#include "model/toolmessages.h"

#include "model/charset.h"
#include "model/nativecode.h"
#include "model/toolerror.h"
#include "readablefile.h"
#include "filename.h"

#include <QCoreApplication>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include <unistd.h>

struct GlyphRenderer::Library
{
    FT_Library handle = nullptr;
    ~Library()
    {
        if (handle)
            FT_Done_FreeType(handle);
    }
};

namespace {

FT_Face asFace(void *face)
{
    return static_cast<FT_Face>(face);
}

// FreeType's own words for its errors (FT_Error_String() has them only
// when FreeType was built to keep them, which Debian's is not).
QString freeTypeError(FT_Error error)
{
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
    static const struct
    {
        int code;
        const char *message;
    } messages[] =
#include FT_ERRORS_H
    for (const auto &entry : messages) {
        if (entry.message && entry.code == error)
            return QString::fromLatin1(entry.message).toLower();
    }
    return QCoreApplication::translate("quorvane-font", "FreeType error %1").arg(error);
}

// Why FreeType could not open face `faceIndex` of `path`, in words.
QString cannotOpenFace(FT_Library library, const QByteArray &nativePath, const QString &path,
                       int faceIndex, FT_Error status)
{
    const QString prefix = QCoreApplication::translate("quorvane-font", "cannot read %1 as a font: ").arg(path);
    if (status == FT_Err_Unknown_File_Format || status == FT_Err_Invalid_File_Format)
        return prefix + QCoreApplication::translate("quorvane-font", "it is not a font FreeType reads");
    FT_Face probe = nullptr;
    if (status == FT_Err_Invalid_Argument && FT_New_Face(library, nativePath.constData(), -1, &probe) == 0) {
        const long faces = probe->num_faces;
        FT_Done_Face(probe);
        if (faceIndex >= faces)
            return prefix + QCoreApplication::translate("quorvane-font", "it has no face %1, only %2 (numbered from 0)")
                                .arg(faceIndex).arg(faces);
    }
    return prefix + freeTypeError(status);
}

// Bitmap fonts come in fixed sizes: the strike closest to the cell height.
FT_Error selectStrike(FT_Face face, int height)
{
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs(face->available_sizes[i].height - height)
            < std::abs(face->available_sizes[best].height - height))
            best = i;
    }
    return FT_Select_Size(face, best);
}

// The cell row of the baseline. An outline font's cell is its em box, which
// its designer divides between ascent and descent in the OS/2 table (its
// line metrics add leading that a cell has no room for). A bitmap font's
// ascent and descent are centred in the cell when they fit, else the cell
// is shared between them in the same proportion. Glyphs that still reach
// outside are clipped.
int baselineRow(FT_Face face, int height)
{
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (FT_IS_SCALABLE(face) && os2 && os2->version != 0xFFFF
        && os2->sTypoAscender > 0 && os2->sTypoAscender - os2->sTypoDescender > 0)
        return int(std::lround(double(height) * os2->sTypoAscender
                               / (os2->sTypoAscender - os2->sTypoDescender)));
    const double ascent = std::max(0.0, face->size->metrics.ascender / 64.0);
    const double descent = std::max(0.0, -face->size->metrics.descender / 64.0);
    if (ascent + descent <= 0)
        return height;
    if (ascent + descent <= height)
        return int(std::lround(ascent + (height - ascent - descent) / 2.0 - 0.01));
    return int(std::lround(height * ascent / (ascent + descent)));
}

// CJK fonts draw their ideographs taller than the ascent their metrics
// give (WenQuanYi Zen Hei: up to 0.84 em over a 0.80 em ascent), so most
// hanzi would lose their top row. When the font has ideographs, the
// baseline moves down just far enough for the tallest of a sample of
// common ones to fit, as long as that one's bottom still fits too.
int fitIdeographs(FT_Face face, FT_CharMap unicode, int baseline, int height)
{
    static const char32_t sample[] = {U'国', U'中', U'啊', U'的', U'是', U'書', U'龍', U'鑫',
                                      U'蕾', U'爱', U'量', U'嘉', U'聲', U'田', U'重', U'壹'};
    if (!unicode || FT_Set_Charmap(face, unicode))
        return baseline;
    int above = 0;  // rows of the tallest above the cell
    for (char32_t character : sample) {
        const FT_UInt index = FT_Get_Char_Index(face, character);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
            continue;
        const int top = face->glyph->bitmap_top;
        const int bottom = top - int(face->glyph->bitmap.rows);  // rows above the baseline, negative below
        if (top - baseline > above && baseline + (top - baseline) - bottom <= height)
            above = top - baseline;
    }
    return baseline + above;
}

FT_CharMap unicodeCharMap(FT_Face face)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE)
            return face->charmaps[i];
    }
    return nullptr;
}

// The iconv name of a TrueType code table of a CJK character set.
QByteArray charsetOfTable(FT_Encoding encoding)
{
    switch (encoding) {
    case FT_ENCODING_PRC: return "GBK";
    case FT_ENCODING_BIG5: return "BIG5";
    case FT_ENCODING_SJIS: return "CP932";
    case FT_ENCODING_WANSUNG: return "CP949";
    default: return {};
    }
}

// The iconv name for an X11 font's CHARSET_REGISTRY ("GB2312.1980",
// "gb2312.80&gb8565.88", "JISX0208.1990", "big5.eten"): for 7-bit tables
// the EUC form, whose codes are the 7-bit ones with both high bits set.
QByteArray charsetOfRegistry(QByteArray registry)
{
    registry = registry.toLower();
    if (registry.startsWith("gb2312"))
        return "GB2312";
    if (registry.startsWith("jisx0208"))
        return "EUC-JP";
    if (registry.startsWith("big5"))
        return "BIG5";
    if (registry.startsWith("ksc5601"))
        return "EUC-KR";
    return {};
}

// An X11 font's CHARSET_REGISTRY, or the next to last field of its FONT
// name when it has no such property.
QByteArray x11Registry(FT_Face face)
{
    const char *encodingName = nullptr;
    const char *registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encodingName, &registry) == 0 && registry)
        return registry;
    BDF_PropertyRec name;
    if (FT_Get_BDF_Property(face, "FONT", &name) == 0 && name.type == BDF_PROPERTY_TYPE_ATOM
        && name.u.atom) {
        const QList<QByteArray> fields = QByteArray(name.u.atom).split('-');
        if (fields.size() >= 2)
            return fields.at(fields.size() - 2);
    }
    return {};
}

// The font's own code table: a CJK TrueType table, else any that is not
// Unicode (an X11 font's), else the Unicode one.
FT_CharMap nativeCharMap(FT_Face face, QByteArray *charset)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        *charset = charsetOfTable(face->charmaps[i]->encoding);
        if (!charset->isEmpty())
            return face->charmaps[i];
    }
    *charset = charsetOfRegistry(x11Registry(face));
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_NONE)
            return face->charmaps[i];
    }
    charset->clear();
    return unicodeCharMap(face);
}

bool codesAreSevenBit(FT_Face face, FT_CharMap table)
{
    if (!table || FT_Set_Charmap(face, table))
        return false;
    FT_UInt index = 0;
    FT_ULong highest = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
         code = FT_Get_Next_Char(face, code, &index))
        highest = std::max(highest, code);
    return highest >= 0x2121 && highest < 0x8000;
}

} // namespace

GlyphRenderer::GlyphRenderer() = default;

GlyphRenderer::~GlyphRenderer()
{
    if (m_face)
        FT_Done_Face(asFace(m_face));
}

std::unique_ptr<GlyphRenderer> GlyphRenderer::open(const QString &path, int width, int height, int faceIndex)
{
    std::unique_ptr<GlyphRenderer> renderer(new GlyphRenderer);
    renderer->m_library = std::make_shared<Library>();
    renderer->m_width = width;
    renderer->m_height = height;
    FT_Error status = FT_Init_FreeType(&renderer->m_library->handle);
    if (status)
        throw ToolError(QCoreApplication::translate("quorvane-font", "cannot start FreeType: %1").arg(freeTypeError(status)));
    // FreeType opens the file itself and would wait on a named pipe:
    // whatever is no file is refused first, in the toolkit's words.
    const QByteArray nativePath = nativeFileName(path);
    QString reason;
    const int fd = openReadable(nativePath, Devices::AreRefused, &reason);
    if (fd < 0)
        throw ToolError(toolMessage(ToolMessage::CannotRead).arg(path, reason));
    ::close(fd);
    FT_Face face = nullptr;
    status = FT_New_Face(renderer->m_library->handle, nativePath.constData(), faceIndex, &face);
    if (status)
        throw ToolError(cannotOpenFace(renderer->m_library->handle, nativePath, path, faceIndex, status));
    renderer->m_face = face;
    status = FT_IS_SCALABLE(face) ? FT_Set_Pixel_Sizes(face, 0, FT_UInt(height))
                                  : selectStrike(face, height);
    if (status)
        throw ToolError(QCoreApplication::translate("quorvane-font", "cannot size %1 to %2 dots: %3")
                            .arg(path).arg(height).arg(freeTypeError(status)));
    renderer->m_unicodeMap = unicodeCharMap(face);
    renderer->m_baseline = fitIdeographs(face, static_cast<FT_CharMap>(renderer->m_unicodeMap),
                                                 baselineRow(face, height), height);
    renderer->m_nativeMap = nativeCharMap(face, &renderer->m_nativeCharset);
    renderer->m_sevenBit = codesAreSevenBit(face, static_cast<FT_CharMap>(renderer->m_nativeMap));
    if (!renderer->m_unicodeMap && !renderer->m_nativeCharset.isEmpty()) {
        renderer->m_nativeConverter = std::make_unique<CodeConverter>(renderer->m_nativeCharset);
        if (!renderer->m_nativeConverter->isValid())
            renderer->m_nativeConverter.reset();
    }
    return renderer;
}

bool GlyphRenderer::hasUnicodeTable() const
{
    return m_unicodeMap != nullptr || m_nativeConverter != nullptr;
}

bool GlyphRenderer::nativeCodesAreSevenBit() const
{
    return m_sevenBit;
}

std::optional<SourceGlyph> GlyphRenderer::draw(char32_t codePoint)
{
    FT_Face face = asFace(m_face);
    if (m_unicodeMap) {
        if (face->charmap != m_unicodeMap)
            FT_Set_Charmap(face, static_cast<FT_CharMap>(m_unicodeMap));
        return drawIndex(FT_Get_Char_Index(face, codePoint));
    }
    const std::optional<quint16> code =
        m_nativeConverter ? m_nativeConverter->fromCodePoint(codePoint) : std::nullopt;
    if (!code)
        return std::nullopt;
    return drawNative(m_sevenBit ? *code & 0x7F7F : *code);
}

std::optional<SourceGlyph> GlyphRenderer::drawNative(quint32 code)
{
    FT_Face face = asFace(m_face);
    if (m_nativeMap && face->charmap != m_nativeMap)
        FT_Set_Charmap(face, static_cast<FT_CharMap>(m_nativeMap));
    return drawIndex(m_nativeMap ? FT_Get_Char_Index(face, code) : 0);
}

GlyphBitmap GlyphRenderer::render(char32_t codePoint)
{
    std::optional<SourceGlyph> glyph = draw(codePoint);
    return glyph ? std::move(glyph->dots) : GlyphBitmap(m_width, m_height);
}

GlyphBitmap GlyphRenderer::renderNative(quint32 code)
{
    std::optional<SourceGlyph> glyph = drawNative(code);
    return glyph ? std::move(glyph->dots) : GlyphBitmap(m_width, m_height);
}

std::optional<SourceGlyph> GlyphRenderer::drawIndex(unsigned glyphIndex)
{
    FT_Face face = asFace(m_face);
    if (glyphIndex == 0
        || FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        return std::nullopt;
    GlyphBitmap cell(m_width, m_height);
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bitmap = slot->bitmap;
    const int left = slot->bitmap_left;
    const int top = m_baseline - slot->bitmap_top;
    int clipped = 0;  // inked dots outside the cell
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char *bits = bitmap.buffer + qsizetype(row) * bitmap.pitch;
        const int y = top + int(row);
        const bool rowInside = y >= 0 && y < m_height;
        char *dots = rowInside ? cell.rowData(y) : nullptr;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            if (mono && (column & 7) == 0 && bits[column >> 3] == 0) {
                column += 7;  // eight blank dots at once
                continue;
            }
            const bool inked = mono ? bits[column >> 3] & (0x80 >> (column & 7)) : bits[column] >= 128;
            if (!inked)
                continue;
            const int x = left + int(column);
            if (rowInside && x >= 0 && x < m_width)
                dots[x] = 1;
            else
                ++clipped;
        }
    }
    return SourceGlyph{std::move(cell), clipped > 0, clipped};
}

FreeTypeSource::FreeTypeSource(std::unique_ptr<GlyphRenderer> renderer, const Encoding *nativeEncoding)
    : m_renderer(std::move(renderer)), m_nativeEncoding(nativeEncoding),
      m_sevenBit(m_renderer->nativeCodesAreSevenBit())
{
}

std::optional<SourceGlyph> FreeTypeSource::glyph(const WantedGlyph &wanted)
{
    if (m_nativeEncoding)
        return m_renderer->drawNative(nativeCode(*m_nativeEncoding, wanted.code, m_sevenBit));
    return wanted.character ? m_renderer->draw(*wanted.character) : std::nullopt;
}

QString GlyphRenderer::fontName() const
{
    FT_Face face = asFace(m_face);
    QString name = QString::fromUtf8(face->family_name ? face->family_name : "");
    if (face->style_name && *face->style_name)
        name += QLatin1Char(' ') + QString::fromUtf8(face->style_name);
    return name;
}

QString GlyphRenderer::freeTypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return QStringLiteral("unknown");
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}
