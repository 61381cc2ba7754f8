// The standard error box's punctuation rule.
#include "platform/ui/Dialogs.h"

namespace ui {

QString withFullStop(const QString& message) {
    if (!message.isEmpty() && message.back().isLetterOrNumber())
        return message + QLatin1Char('.');
    return message;
}

} // namespace ui
