// The "binary" format: the records' bytes as they are, the viewer's file.

#include "formats/outputformat.h"

#include <QtGlobal>

namespace {

class BinaryWriter : public RecordWriter
{
public:
    // The record's own bytes, lent: nothing is copied but into the output.
    QByteArray record(qint32, QByteArrayView bytes) override { return QByteArray::fromRawData(bytes.constData(), bytes.size()); }
    // A run of records is written as it is, in one piece.
    void records(qint32, QByteArrayView run, qsizetype, int, const std::function<void(QByteArrayView)> &out) override
    {
        out(run);
    }
};

} // namespace

extern const OutputFormat kBinaryFormat{
    "binary", "bin", QT_TRANSLATE_NOOP("quorvane-font", "the records' bytes as they are (the default), a subset's codes beside them in OUTPUT.index"),
    true, {}, SubsetCodes::IndexFile, {},
    [](const FontDescription &) -> std::unique_ptr<RecordWriter> { return std::make_unique<BinaryWriter>(); }};
