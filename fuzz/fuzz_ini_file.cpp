// Reading and saving the settings file, whatever it holds. The input is
// five values to save (width, height, rad as 32-bit integers, HW as a
// byte, BM) followed by the file's bytes.
//
// Invariants: the file reads the same from disk as from memory; a save
// into it succeeds and reads back as the values saved; saving the same
// values again changes no byte.

#include "fuzzsupport.h"
#include "settingsfile.h"
#include "testfiles.h"

#include <QFile>

#include <stdexcept>

namespace {

bool same(const Settings &a, const Settings &b)
{
    return a.width == b.width && a.height == b.height && a.rad == b.rad && a.hw == b.hw
        && a.bm == b.bm;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void save(const QString &path, const Settings &values)
{
    try {
        saveSettings(path, values);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "save failed: %s\n", error.what());
        FUZZ_CHECK(!"a save into a writable regular file failed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    Settings values;
    values.width = input.int32();
    values.height = input.int32();
    values.rad = input.int32();
    values.hw = input.byte() & 1;
    values.bm = input.int32();
    const QByteArray content = input.rest();

    static const QString path = scratchDirectory() + QStringLiteral("/DSET.ini");
    FUZZ_CHECK(writeFile(path, content));

    FUZZ_CHECK(same(readSettings(path), readSettingsText(content)));

    save(path, values);
    FUZZ_CHECK(same(readSettings(path), values));
    const QByteArray saved = contentOf(path);
    FUZZ_CHECK(same(readSettingsText(saved), values));

    save(path, values);
    FUZZ_CHECK(contentOf(path) == saved);
    return 0;
}
