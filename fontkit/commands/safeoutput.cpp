#include "commands/safeoutput.h"

#include "readablefile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Bytes held before they go to the file: large enough that records of a
// few bytes do not each cost a system call.
constexpr qsizetype kHeldBytes = 1 << 16;

QString cannotWrite(const QString &output, const QString &reason)
{
    return QCoreApplication::translate("quorvane-font", "cannot write %1: %2").arg(output, reason);
}

bool statPath(const QString &path, struct stat *info, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLinks ? ::stat(name.constData(), info) : ::lstat(name.constData(), info)) == 0;
}

} // namespace

QString checkOutputPath(const QString &output, const QStringList &inputs)
{
    if (output.isEmpty())
        return QCoreApplication::translate("quorvane-font", "no output file given");
    struct stat link;
    if (!statPath(output, &link, false))
        return {};  // a new file (a missing directory shows when writing)
    struct stat target;
    const bool targetExists = statPath(output, &target, true);
    if (S_ISLNK(link.st_mode) && !targetExists)
        return {};  // a dangling link: writing creates its target
    if (!targetExists || !S_ISREG(target.st_mode))
        return cannotWrite(output, QCoreApplication::translate("quorvane-font", "it exists and is not a regular file; "
                                                  "it is left as it is"));
    for (const QString &input : inputs) {
        struct stat in;
        if (statPath(input, &in, true) && in.st_dev == target.st_dev && in.st_ino == target.st_ino)
            return cannotWrite(output, QCoreApplication::translate("quorvane-font", "it is the same file as the input %1").arg(input));
    }
    return {};
}

OutputFile::OutputFile(const QString &path, const QStringList &inputs)
    : m_path(path), m_inputs(inputs)
{
}

OutputFile::~OutputFile()
{
    cancel();
}

QString OutputFile::open()
{
    m_error = checkOutputPath(m_path, m_inputs);
    if (!m_error.isEmpty())
        return m_error;
    // Unbuffered, so that a failed write fails here, with errno still the
    // system's reason, not later inside commit() where Qt has lost it.
    m_file = std::make_unique<QSaveFile>(m_path);
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = cannotWrite(m_path, errno ? systemReason(errno) : m_file->errorString());
        m_file.reset();
    }
    return m_error;
}

void OutputFile::write(QByteArrayView bytes)
{
    if (!m_error.isEmpty() || !m_file)
        return;
    if (m_hash)
        m_hash->addData(bytes);
    m_size += bytes.size();
    m_held.append(bytes);
    if (m_held.size() >= kHeldBytes)
        flushHeld();
}

void OutputFile::flushHeld()
{
    qsizetype written = 0;
    while (m_error.isEmpty() && written < m_held.size()) {
        errno = 0;
        const qint64 step = m_file->write(m_held.constData() + written, m_held.size() - written);
        if (step <= 0) {
            m_error = cannotWrite(m_path, errno ? systemReason(errno) : m_file->errorString());
            cancel();
        }
        written += qMax<qint64>(step, 0);
    }
    m_held.resize(0);  // keeps its room for the next bytes, where clear() would free it
}

QString OutputFile::finish()
{
    if (m_file && m_error.isEmpty())
        flushHeld();
    if (!m_file && m_error.isEmpty())
        m_error = cannotWrite(m_path, QCoreApplication::translate("quorvane-font", "it was not opened"));
    return m_error;
}

QString OutputFile::commit()
{
    if (!finish().isEmpty())
        return m_error;
    errno = 0;
    if (!m_file->commit())
        m_error = cannotWrite(m_path, errno ? systemReason(errno) : m_file->errorString());
    m_file.reset();
    return m_error;
}

void OutputFile::cancel()
{
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file->commit();  // removes the temporary file, keeps the old output
    m_file.reset();
}

QString commitTogether(std::span<OutputFile *const> outputs)
{
    QString error;
    for (OutputFile *output : outputs) {
        if (error.isEmpty())
            error = output->finish();
    }
    for (OutputFile *output : outputs) {
        if (error.isEmpty())
            error = output->commit();
        else
            output->cancel();
    }
    return error;
}

QString writeOutputFile(const QString &output, const QByteArray &bytes, const QStringList &inputs)
{
    OutputFile file(output, inputs);
    QString error = file.open();
    if (!error.isEmpty())
        return error;
    file.write(bytes);
    return file.commit();
}
