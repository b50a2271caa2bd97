#ifndef QUORVANE_CHARACTERCODES_H
#define QUORVANE_CHARACTERCODES_H

#include "model/charset.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>
#include <optional>

struct Encoding;

// A character's code in every iconv table of every encoding, and a code's
// character in every table of its encoding. Converters disagree at a few
// codes (glibc's SHIFT_JIS and Windows' CP932 at 8160, BIG5 and the Hong
// Kong table at A145), and a font made with one table and read with the
// other shows the wrong glyph there, so every table is asked and none is
// preferred silently.

// One table's answer: its iconv name and what it gives (nothing: it has
// no code, or no character, there).
template <typename Answer>
struct TableAnswer
{
    QByteArray table;
    std::optional<Answer> answer;
};
using TableCode = TableAnswer<quint16>;
using TableCharacter = TableAnswer<char32_t>;

// The tables of an encoding, its own first, then the others of the
// encodings table; none for UNICODE, whose codes are code points.
QList<QByteArray> tablesOf(const Encoding &encoding);

// A zone (区) and position (位, or JIS's 点) number, both from 1.
struct ZonePosition
{
    int zone;
    int position;
};

// The zone and position of a code, for the encodings that number their
// codes so (GB2312, and SJIS through JIS X 0208: those stored as two
// 7-bit bytes); nothing for the others, and for codes outside the 94 x 94
// zones.
std::optional<ZonePosition> zonePositionOf(const Encoding &encoding, quint16 code);

// Every table of every encoding, opened once: a whole encoding's codes are
// asked about in one go.
class CodeTables
{
public:
    CodeTables();
    ~CodeTables();

    // The code of `character` in each table of `encoding`, its own table
    // first. UNICODE's one answer is the code point, up to U+FFFF.
    QList<TableCode> codesOf(const Encoding &encoding, char32_t character);

    // The character of `code` in each table of `encoding`.
    QList<TableCharacter> charactersOf(const Encoding &encoding, quint16 code);

private:
    CodeConverter &converter(const QByteArray &table);
    std::vector<std::unique_ptr<CodeConverter>> m_converters;
};

// The distinct answers of some tables, each with the tables that give it,
// in the order first given: one group when all tables agree.
template <typename Answer>
struct AnswerGroup
{
    std::optional<Answer> answer;
    QList<QByteArray> tables;
};
template <typename Answer>
QList<AnswerGroup<Answer>> groupAnswers(const QList<TableAnswer<Answer>> &answers)
{
    QList<AnswerGroup<Answer>> groups;
    for (const TableAnswer<Answer> &one : answers) {
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [&](const AnswerGroup<Answer> &group) { return group.answer == one.answer; });
        if (same == groups.end())
            groups.append({one.answer, {one.table}});
        else
            same->tables.append(one.table);
    }
    return groups;
}

#endif
