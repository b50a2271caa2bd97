#ifndef QUORVANE_SAFEOUTPUT_H
#define QUORVANE_SAFEOUTPUT_H

#include "replacingfile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

// Writing a subcommand's output files without harming anything else.
//
// Refused: an existing output that is not a regular file (a named pipe, a
// device such as /dev/null, a directory) or a symbolic link to one, and an
// output that is the same file as one of the inputs. Each file is written
// beside itself as it is made and renamed into place at the end
// (ReplacingFile), so a failed write leaves the old file as it was and no
// temporary file behind. Each failure is a ToolError, its message with
// the system's reason ("No space left on device").

// Throws when `output` may not be written, saying why in one line.
void checkOutputPath(const QString &output, const QStringList &inputs);

// One output being written: bytes go to a temporary file beside it as they
// come (a few records are held, whatever the output's size); nothing
// replaces the output until it is committed.
class OutputFile
{
public:
    OutputFile(const QString &path, const QStringList &inputs);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Checks the path and starts the temporary file; throws, saying why,
    // when nothing can be written.
    void open();
    // Appends bytes; throws when the temporary file cannot take them (the
    // output is then left as it was).
    void write(QByteArrayView bytes);
    // Writes what is still held; throws as write() does.
    void finish();
    // Renames the written file into place; throws when it cannot.
    void commit();
    // Drops the temporary file; the output stays as it was.
    void cancel();

    QString path() const { return m_path; }
    qint64 size() const { return m_size; }
    // Keeps the SHA-256 of what is written from now on (for a manifest):
    // hashing costs as much as writing, so only outputs that need it do.
    void hashWrites() { m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256); }
    // The SHA-256 of everything written since hashWrites(), in hex.
    QByteArray sha256() const { return m_hash ? m_hash->result().toHex() : QByteArray(); }

private:
    void flushHeld();
    void writeOut(const char *bytes, qint64 count);

    QString m_path;
    QStringList m_inputs;
    std::unique_ptr<ReplacingFile> m_file;
    std::unique_ptr<char[]> m_held;  // bytes not yet written, the first m_heldSize
    qsizetype m_heldSize = 0;
    qint64 m_size = 0;
    std::unique_ptr<QCryptographicHash> m_hash;
};

// Finishes every output, then, only when all of them are written in full,
// renames them into place one after another; otherwise none replaces its
// old file. Throws the first failure.
void commitTogether(std::span<OutputFile *const> outputs);

// Checks, then writes `bytes` to `output`; throws, saying why, when
// nothing was written.
void writeOutputFile(const QString &output, const QByteArray &bytes, const QStringList &inputs);

#endif
