#ifndef QUORVANE_SAFEOUTPUT_H
#define QUORVANE_SAFEOUTPUT_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>

// Writing a subcommand's output files without harming anything else.
//
// Refused: an existing output that is not a regular file (a named pipe, a
// device such as /dev/null, a directory) or a symbolic link to one, and an
// output that is the same file as one of the inputs. Each file is written
// beside itself as it is made and renamed into place at the end
// (QSaveFile), so a failed write leaves the old file as it was and no
// temporary file behind. Messages carry the system's reason ("No space
// left on device").

// Empty when `output` may be written; otherwise why not, in one line.
QString checkOutputPath(const QString &output, const QStringList &inputs);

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

    // Checks the path and starts the temporary file. Empty on success;
    // otherwise one line saying why nothing can be written.
    QString open();
    // Appends bytes. After a failure the rest is ignored and finish() says why.
    void write(QByteArrayView bytes);
    // Writes what is still held. Empty when every byte is in the temporary
    // file; otherwise why not (the output is then left as it was).
    QString finish();
    // Renames the written file into place. Empty on success.
    QString commit();
    // Drops the temporary file; the output stays as it was.
    void cancel();

    QString path() const { return m_path; }
    qint64 size() const { return m_size; }
    // The SHA-256 of everything written, in hex.
    QByteArray sha256() const { return m_hash.result().toHex(); }

private:
    void flushHeld();

    QString m_path;
    QStringList m_inputs;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_held;
    QString m_error;
    qint64 m_size = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// Finishes every output, then, only when all of them are written in full,
// renames them into place one after another; otherwise none replaces its
// old file. Empty on success; otherwise the first failure.
QString commitTogether(std::span<OutputFile *const> outputs);

// Checks, then writes `bytes` to `output`. Empty on success; otherwise
// one line saying why nothing was written.
QString writeOutputFile(const QString &output, const QByteArray &bytes,
                        const QStringList &inputs);

#endif
