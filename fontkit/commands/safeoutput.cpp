#include "commands/safeoutput.h"

#include "model/toolerror.h"
#include "filename.h"
#include "readablefile.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Bytes held before they go to the file: large enough that records of a
// few bytes do not each cost a system call.
constexpr qsizetype kHeldBytes = 1 << 16;

[[noreturn]] void cannotWrite(const QString &output, const QString &reason)
{
    throw ToolError(QCoreApplication::translate("quorvane-font", "cannot write %1: %2").arg(output, reason));
}

bool statPath(const QString &path, struct stat *info, bool followLinks)
{
    const QByteArray name = nativeFileName(path);
    return (followLinks ? ::stat(name.constData(), info) : ::lstat(name.constData(), info)) == 0;
}

} // namespace

void checkOutputPath(const QString &output, const QStringList &inputs)
{
    if (output.isEmpty())
        throw ToolError(QCoreApplication::translate("quorvane-font", "no output file given"));
    struct stat link;
    if (!statPath(output, &link, false))
        return;  // a new file (a missing directory shows when writing)
    struct stat target;
    const bool targetExists = statPath(output, &target, true);
    if (S_ISLNK(link.st_mode) && !targetExists)
        return;  // a dangling link: writing creates its target
    if (!targetExists || !S_ISREG(target.st_mode))
        cannotWrite(output, QCoreApplication::translate("quorvane-font", "it exists and is not a regular file; "
                                                  "it is left as it is"));
    for (const QString &input : inputs) {
        struct stat in;
        if (statPath(input, &in, true) && in.st_dev == target.st_dev && in.st_ino == target.st_ino)
            cannotWrite(output, QCoreApplication::translate("quorvane-font", "it is the same file as the input %1").arg(input));
    }
}

OutputFile::OutputFile(const QString &path, const QStringList &inputs)
    : m_path(path), m_inputs(inputs)
{
}

OutputFile::~OutputFile()
{
    cancel();
}

void OutputFile::open()
{
    checkOutputPath(m_path, m_inputs);
    auto file = std::make_unique<ReplacingFile>();
    QString reason;
    if (!file->open(nativeFileName(m_path), &reason))
        cannotWrite(m_path, reason);
    m_file = std::move(file);
}

void OutputFile::write(QByteArrayView bytes)
{
    if (!m_file || bytes.isEmpty())
        return;
    if (m_hash)
        m_hash->addData(bytes);
    m_size += bytes.size();
    if (m_heldSize + bytes.size() > kHeldBytes)
        flushHeld();
    if (bytes.size() >= kHeldBytes) {
        writeOut(bytes.constData(), bytes.size());
        return;
    }
    // The held bytes are one buffer, made when a write is first held, that
    // records are copied into: a record costs a copy, not an allocation.
    if (!m_held)
        m_held = std::make_unique_for_overwrite<char[]>(size_t(kHeldBytes));
    std::memcpy(m_held.get() + m_heldSize, bytes.constData(), size_t(bytes.size()));
    m_heldSize += bytes.size();
}

void OutputFile::flushHeld()
{
    writeOut(m_held.get(), m_heldSize);
    m_heldSize = 0;
}

void OutputFile::writeOut(const char *bytes, qint64 count)
{
    QString reason;
    if (count > 0 && !m_file->write(bytes, count, &reason)) {
        cancel();
        cannotWrite(m_path, reason);
    }
}

void OutputFile::finish()
{
    if (!m_file)
        cannotWrite(m_path, QCoreApplication::translate("quorvane-font", "it was not opened"));
    flushHeld();
}

void OutputFile::commit()
{
    finish();
    QString reason;
    const bool committed = m_file->commit(&reason);
    m_file.reset();
    if (!committed)
        cannotWrite(m_path, reason);
}

void OutputFile::cancel()
{
    if (!m_file)
        return;
    m_file->cancel();  // removes the temporary file, keeps the old output
    m_file.reset();
}

void commitTogether(std::span<OutputFile *const> outputs)
{
    // One that fails drops the temporary files of all that are not yet in
    // place.
    try {
        for (OutputFile *output : outputs)
            output->finish();
        for (OutputFile *output : outputs)
            output->commit();
    } catch (const ToolError &) {
        for (OutputFile *output : outputs)
            output->cancel();
        throw;
    }
}

void writeOutputFile(const QString &output, const QByteArray &bytes, const QStringList &inputs)
{
    OutputFile file(output, inputs);
    file.open();
    file.write(bytes);
    file.commit();
}
