#ifndef QUORVANE_TOOLERROR_H
#define QUORVANE_TOOLERROR_H

#include <QString>

#include <stdexcept>

// How quorvane-font ends: the exit codes its commands return.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the work could not be done
constexpr int kExitUsage = 2;    // the command line is wrong
constexpr int kExitFault = 70;   // a fault in the program itself (EX_SOFTWARE)

// The toolkit's error vocabulary, as the viewer's errors/ is the viewer's.
// A ToolError is a failure the user can do something about (a file that
// cannot be read, an output that would be refused, options that do not go
// together): its message is one line, thrown where the fault is found, and
// quorvane-font exits with it and its code (kExitFailure, or kExitUsage for
// a wrong command line). Anything else thrown is a fault of the program,
// which quorvane-font reports as one.
class ToolError : public std::runtime_error
{
public:
    explicit ToolError(const QString &message, int exitCode = kExitFailure)
        : std::runtime_error(message.toStdString()), m_message(message), m_exitCode(exitCode)
    {
    }
    // A command line that is wrong: exit code kExitUsage.
    static ToolError usage(const QString &message) { return ToolError(message, kExitUsage); }

    // The message as it was made: a file name in it that is not UTF-8
    // keeps its bytes, which what()'s UTF-8 cannot hold.
    QString message() const { return m_message; }
    int exitCode() const { return m_exitCode; }

private:
    QString m_message;
    int m_exitCode;
};

#endif
