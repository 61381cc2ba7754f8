// Qt's own messages in the command-line tools (see ToolMessages.h).
#include "platform/ToolMessages.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#include "platform/ControlCharacters.h"

namespace program {

namespace {

QByteArray& toolName() {
    // The message handler is a plain function that can carry no state, so the name lives here,
    // built on first use.
    static QByteArray name;
    return name;
}

void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    const QByteArray line = toolName() + ": " + controlchars::escaped(message).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

} // namespace

void keepQtMessagesOffTheTerminal(const QString& name) {
    // The name is stored before the handler goes in, so the first line kept already has its
    // prefix.
    toolName() = name.toUtf8();
    qInstallMessageHandler(&handle);
}

} // namespace program
