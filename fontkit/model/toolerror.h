#ifndef QUORVANE_TOOLERROR_H
#define QUORVANE_TOOLERROR_H

#include <QString>

#include <stdexcept>

// The toolkit's error vocabulary, as the viewer's errors/ is the viewer's.
// A ToolError is a failure the user can do something about (a file that
// cannot be read, an output that would be refused): its message is one
// line, and quorvane-font exits 1 with it. Anything else thrown is a fault
// of the program, which quorvane-font reports as one.
class ToolError : public std::runtime_error
{
public:
    explicit ToolError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

#endif
